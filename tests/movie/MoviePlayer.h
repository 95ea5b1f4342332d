#pragma once

#include "NotificationRecorder.h"

#include "movie/HeadlessDisplay.h"
#include "movie/MMovie_FFmpeg.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

// An open movie with a recorder and a display asking for pictures (60 Hz by default).
struct MoviePlayer {
    using Shown = HeadlessDisplay::Shown;
    // Waits are generous: the sanitizer builds run several times slower.
    static constexpr double kWait = 20;

    explicit MoviePlayer(const std::string& path, double refreshRate = 60, const FFDecodingOptions& options = {},
        bool digitalAudioOut = false)
    {
        MovieInfo info;
        Error error;
        if (!MMovie::getMovieInfo(info, path, error))
            throw std::runtime_error("probe failed: " + path);
        movie = MMovie_FFmpeg::create(path, std::move(info), digitalAudioOut, error, options);
        if (!movie)
            throw std::runtime_error("movie failed: " + path);
        movie->addObserver(&recorder);
        display = std::make_unique<HeadlessDisplay>(*movie, refreshRate);
        display->start();
    }

    ~MoviePlayer()
    {
        display->stop();
        movie->cleanup();
    }

    // While playing a seek lands on a key frame: the one before the target going back, the
    // one after it going forward (key frames are a second apart in the test media); paused,
    // on the target.
    bool waitForSeekPicture(double target, size_t after) const { return waitForPicture(target - 1.05, target + 1.05, after); }

    bool waitForPicture(double from, double to, size_t after = 0) const
    {
        return display->waitFor([&](const Shown& s) { return s.pictureTime >= from && s.pictureTime <= to; }, kWait, after);
    }

    // Until the background indexer has read the whole file (at once without one).
    bool waitUntilIndexed() const
    {
        for (int i = 0; i < kWait * 100; ++i) {
            if (movie->indexedDuration() == movie->duration())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Until no picture came for a while: a paused movie shows nothing more.
    void waitUntilStill() const
    {
        const auto quiet = std::chrono::milliseconds(300);
        size_t count = display->count();
        for (int i = 0; i < 60; ++i) {
            std::this_thread::sleep_for(quiet);
            const size_t now = display->count();
            if (now == count)
                return;
            count = now;
        }
    }

    std::unique_ptr<MMovie> movie;
    NotificationRecorder recorder;
    std::unique_ptr<HeadlessDisplay> display;
};
