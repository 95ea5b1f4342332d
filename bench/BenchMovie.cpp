#include "BenchMovie.h"

#include "MovieBenchUsage.h"

#include "movie/MMovie_FFmpeg.h"

#include <cstdio>

std::unique_ptr<MMovie> openBenchMovie(const std::string& path, float& fps)
{
    MovieInfo info;
    Error error;
    if (!MMovie::getMovieInfo(info, path, error)) {
        std::fprintf(stderr, "cannot open %s: %s %d\n", path.c_str(), error.domain.c_str(), error.code);
        return nullptr;
    }
    fps = info.fps;
    std::unique_ptr<MMovie> movie = MMovie_FFmpeg::create(path, std::move(info), false, error);
    if (!movie)
        std::fprintf(stderr, "cannot play %s: %s %d\n", path.c_str(), error.domain.c_str(), error.code);
    return movie;
}

double ffmpegPictureAtMs(const std::string& path, double time)
{
    const MovieBenchUsage tool = MovieBenchUsage::ofCommand("ffmpeg -nostdin -v error -ss " + std::to_string(time) + " -i '" + path +
                                                            "' -map 0:0 -frames:v 1 -f null -");
    return tool.wallSeconds * 1000;
}
