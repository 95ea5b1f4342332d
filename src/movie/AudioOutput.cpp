/*
 * Supplies SDL as the default output and a shutdown that retries stop() before closing.
 */
#include "movie/AudioOutput.h"

#include "movie/AudioOutput_SDL.h"
#include "movie/MovieLog.h"

#include <thread>

std::unique_ptr<AudioOutput> AudioOutput::createDefault()
{
    return std::make_unique<AudioOutput_SDL>();
}

bool AudioOutput::stopAndClose(int attempts, std::chrono::milliseconds interval)
{
    bool stopped = false;
    for (int attempt = 0; attempt < attempts && !stopped; ++attempt) {
        // The pause falls only between tries, so three attempts sleep at most twice.
        if (attempt > 0)
            std::this_thread::sleep_for(interval);
        stopped = stop();
    }
    if (!stopped)
        movieLog("audio output would not stop after %d attempts; closing it anyway", attempts);
    close();
    return stopped;
}
