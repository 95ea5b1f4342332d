/*
 * Opens movies for the benchmarks and explains failures on stderr. openBenchMovie() probes the
 * file first and hands the probe's result to the player, so a file that cannot be probed is never
 * played. The ffmpeg timing at the end stands apart from this and runs the command-line tool.
 */
#include "BenchMovie.h"

#include "MovieBenchUsage.h"

#include "movie/MMovie_FFmpeg.h"

#include "app/MovieFactory.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstdio>

namespace {
// What FFmpeg itself says when it opens the file; empty when it opens it and reads its streams.
std::string ffmpegOpenMessage(const std::string& path)
{
    AVFormatContext* context = nullptr;
    int result = avformat_open_input(&context, path.c_str(), nullptr, nullptr);
    if (result >= 0) {
        result = avformat_find_stream_info(context, nullptr);
        // Closing belongs to the success branch alone: avformat_open_input frees the context
        // itself when it fails.
        avformat_close_input(&context);
    }
    if (result >= 0)
        return {};
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, text, sizeof text);
    return text;
}

// The engine reports some failures by code only; FFmpeg's own words say more.
std::string reason(const std::string& path, const Error& error)
{
    // The file is opened a second time only when the engine gave no message. If FFmpeg then finds
    // nothing wrong, the engine's error code is described instead.
    const std::string ffmpeg = error.message.empty() ? ffmpegOpenMessage(path) : std::string();
    return ffmpeg.empty() ? describeMovieError(error).toStdString() : ffmpeg;
}
} // namespace

std::unique_ptr<MMovie> openBenchMovie(const std::string& path, float& fps, const FFDecodingOptions& options)
{
    MovieInfo info;
    Error error;
    if (!MMovie::getMovieInfo(info, path, error)) {
        std::fprintf(stderr, "cannot open %s: %s\n", path.c_str(), reason(path, error).c_str());
        return nullptr;
    }
    // Taken before the info is moved into the player below.
    fps = info.fps;
    std::unique_ptr<MMovie> movie = MMovie_FFmpeg::create(path, std::move(info), false, error, options);
    if (!movie)
        std::fprintf(stderr, "cannot play %s: %s\n", path.c_str(), reason(path, error).c_str());
    return movie;
}

double benchFrameDuration(float fps)
{
    return fps > 0 ? 1.0 / fps : 1.0 / 30;
}

double ffmpegPictureAtMs(const std::string& path, double time)
{
    // With -ss before -i, ffmpeg seeks in the input instead of decoding up to the time, and the
    // null output leaves no file to write. A command that fails gives 0 ms.
    const MovieBenchUsage tool = MovieBenchUsage::ofCommand("ffmpeg -nostdin -v error -ss " + std::to_string(time) + " -i '" + path +
                                                            "' -map 0:0 -frames:v 1 -f null -");
    return tool.wallSeconds * 1000;
}
