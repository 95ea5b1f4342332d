/*
 * Counts the begins and ends of subtitle loads, keeps their progress values, and lets a test block
 * until the two counts agree. Notifications may come in on loader threads while the test reads, so
 * one mutex guards the counters and the list, and each notification wakes the waiter.
 */
#pragma once

#include "subtitle/SubtitleLoadingObserver.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

// Records the loading notifications of background subtitle loads and waits for their ends.
class LoadingRecorder : public SubtitleLoadingObserver {
public:
    void subtitleTrackWillLoad(const void*) override { record([&] { ++_will; }); }
    void subtitleTrackIsLoading(const void*, float progress) override { record([&] { _progress.push_back(progress); }); }
    void subtitleTrackDidLoad(const void*) override { record([&] { ++_did; }); }

    // True when every load that began has ended within the time.
    bool waitUntilBalanced(std::chrono::seconds limit = std::chrono::seconds(20))
    {
        std::unique_lock lock(_lock);
        // Equal counts include none at all: a wait started before the first begin is recorded
        // returns true at once.
        return _changed.wait_for(lock, limit, [&] { return _will == _did; });
    }
    int willLoad() const { std::lock_guard lock(_lock); return _will; }
    int didLoad() const { std::lock_guard lock(_lock); return _did; }
    std::vector<float> progress() const { std::lock_guard lock(_lock); return _progress; }

private:
    template <typename Change>
    void record(Change change)
    {
        {
            std::lock_guard lock(_lock);
            change();
        }
        _changed.notify_all();
    }

    mutable std::mutex _lock;
    std::condition_variable _changed;
    int _will = 0;
    int _did = 0;
    std::vector<float> _progress;
};
