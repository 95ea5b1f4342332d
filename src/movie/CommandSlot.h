#pragma once

#include "movie/CommandRequest.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

// The one waiting request between the application and the command thread. A later request
// replaces an earlier one not yet taken, except that a play or pause behind a waiting seek
// is kept for after the seek, and seeks merge into the latest target.
class CommandSlot {
public:
    void requestPlay();
    void requestPause();
    // A seek from gotoTime(): while a seek runs, a target in the same whole second as the
    // running or the requested target is ignored (false).
    bool requestSeek(double target);
    // A seek that is never ignored (beginning, end, track switch).
    void requestSeekAt(double target, bool backward);

    bool hasRequest() const;
    double requestedSeekTime() const;
    // A pause waits, alone or behind a seek.
    bool pauseWaiting() const;

    // Waits for a request; empty once cancel() was called.
    std::optional<CommandRequest> take();
    // A play or pause that came with a seek, kept behind a newer request unless that
    // request brings its own.
    void keepIntent(Command intent);
    // The command thread ends the seek it took.
    void finishedSeek();
    // Sleeps up to `timeout`, waking early when a request arrives or on cancel().
    void waitForRequest(std::chrono::milliseconds timeout) const;
    // Wakes every wait for good (teardown).
    void cancel();

private:
    bool hasRequestLocked() const { return mSeekPending || mIntent != Command::None; }
    void store(Command intent);

    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    bool mCancelled = false;
    bool mSeekPending = false;
    bool mSeekBackward = false;
    double mRequestedSeekTime = 0;
    Command mIntent = Command::None;
    bool mExecutingSeek = false;
    double mExecutingSeekTime = 0;
};
