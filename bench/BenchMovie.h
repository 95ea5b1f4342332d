#pragma once

#include "movie/FFDecodingOptions.h"
#include "movie/MMovie.h"

#include <memory>
#include <string>

// The movie at `path` played by the engine, or null after a line on stderr; `fps` gets the
// probe's frame rate.
std::unique_ptr<MMovie> openBenchMovie(const std::string& path, float& fps, const FFDecodingOptions& options = {});
// Seconds per picture at the probe's frame rate (1/30 s without one).
double benchFrameDuration(float fps);

// Wall milliseconds the ffmpeg tool takes, as a new process, to decode the first picture at
// `time` of the file's first video stream: the baseline of the seek and step benchmarks.
double ffmpegPictureAtMs(const std::string& path, double time);
