#pragma once

#include "movie/MImage.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class MMovie;

// A display without a window: a thread asks the movie for the due picture at a fixed
// refresh rate and records what it got. For tests and benchmarks.
class HeadlessDisplay {
public:
    struct Shown {
        double hostTime;    // when it was handed out (MMovie::hostTime())
        double pictureTime; // the picture's time
        double luma;        // mean luma of a sparse grid, 0..255
    };

    explicit HeadlessDisplay(MMovie& movie, double refreshRate = 60);
    ~HeadlessDisplay();
    HeadlessDisplay(const HeadlessDisplay&) = delete;
    HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

    void start();
    void stop();

    std::vector<Shown> shown() const;
    size_t count() const;
    // Waits until a picture from position `from` on satisfies the test; false on timeout.
    bool waitFor(const std::function<bool(const Shown&)>& test, double timeoutSeconds, size_t from = 0) const;

    static double meanLuma(const MImage& image);

private:
    void run();

    MMovie& mMovie;
    const double mInterval;
    std::thread mThread;
    std::atomic<bool> mStop = false;
    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    std::vector<Shown> mShown;
};
