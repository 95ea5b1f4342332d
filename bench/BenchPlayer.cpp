/*
 * Ties a movie to a display and a sound probe; close() stops the display before it cleans up the
 * movie that supplies the pictures.
 */
#include "BenchPlayer.h"

#include "BenchMovie.h"

std::unique_ptr<BenchPlayer> BenchPlayer::open(const std::string& path, const FFDecodingOptions& options)
{
    float fps = 0;
    std::unique_ptr<MMovie> movie = openBenchMovie(path, fps, options);
    if (!movie)
        return nullptr;
    return std::make_unique<BenchPlayer>(std::move(movie), benchFrameDuration(fps));
}

// The movie is declared first in the struct, so it is already in place when the display and the
// probe are built from it.
BenchPlayer::BenchPlayer(std::unique_ptr<MMovie> opened, double frame)
    : movie(std::move(opened)), display(*movie), probe(*movie), frameDuration(frame)
{
    display.start();
}

void BenchPlayer::close()
{
    display.stop();
    movie->cleanup();
}
