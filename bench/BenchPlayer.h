#pragma once

#include "AvOffsetProbe.h"

#include "movie/FFDecodingOptions.h"
#include "movie/HeadlessDisplay.h"
#include "movie/MMovie.h"

#include <memory>
#include <string>

// A movie of the engine with a display asking for its pictures at 60 Hz (started) and a
// probe on its sound.
struct BenchPlayer {
    // Null after a line on stderr.
    static std::unique_ptr<BenchPlayer> open(const std::string& path, const FFDecodingOptions& options = {});
    explicit BenchPlayer(std::unique_ptr<MMovie> opened, double frame);
    // Stops the display and closes the movie.
    void close();

    std::unique_ptr<MMovie> movie;
    HeadlessDisplay display;
    AvOffsetProbe probe;
    const double frameDuration;
};
