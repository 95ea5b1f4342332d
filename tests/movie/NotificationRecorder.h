/*
 * Collects a movie's notifications so that a test can wait for them or look through them later.
 * The observer callbacks all go through record(), which stores the movie's state under a mutex and
 * then wakes the waiting threads.
 */
#pragma once

#include "movie/MMovie.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

// Records the notifications of a movie in order, with the movie's times at each.
class NotificationRecorder : public MMovieObserver {
public:
    struct Entry {
        MMovieNotification kind;
        float currentTime;
        float rate;
        float duration;
    };

    void movieIndexedDurationChanged(MMovie& movie) override { record(MMovieNotification::IndexedDuration, movie); }
    void movieRateChanged(MMovie& movie) override { record(MMovieNotification::RateChange, movie); }
    void movieCurrentTimeChanged(MMovie& movie) override { record(MMovieNotification::CurrentTime, movie); }
    void movieEnded(MMovie& movie) override { record(MMovieNotification::End, movie); }

    // Returns a copy, so the caller can walk it while new entries arrive.
    std::vector<Entry> entries() const
    {
        std::lock_guard guard(mMutex);
        return mEntries;
    }

    size_t count(MMovieNotification kind) const
    {
        std::lock_guard guard(mMutex);
        size_t n = 0;
        for (const Entry& entry : mEntries)
            n += entry.kind == kind;
        return n;
    }

    // Counts from the first entry on, so earlier notifications satisfy it too. To wait for a new
    // one, pass count() + 1. False means the time ran out.
    bool waitFor(MMovieNotification kind, size_t atLeast, double seconds) const
    {
        std::unique_lock guard(mMutex);
        return mChanged.wait_for(guard, std::chrono::duration<double>(seconds), [&] {
            size_t n = 0;
            for (const Entry& entry : mEntries)
                n += entry.kind == kind;
            return n >= atLeast;
        });
    }

private:
    void record(MMovieNotification kind, MMovie& movie)
    {
        {
            std::lock_guard guard(mMutex);
            mEntries.push_back({kind, movie.currentTime(), movie.rate(), movie.duration()});
        }
        // Called after the lock is released, so a woken thread can take the mutex at once.
        mChanged.notify_all();
    }

    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    std::vector<Entry> mEntries;
};
