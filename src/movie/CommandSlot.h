#pragma once

#include "movie/CommandRequest.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

// The one waiting request between the application and the command thread. A later request
// replaces an earlier one not yet taken, except that a play or pause behind a waiting seek
// is kept for after the seek, and seeks merge into the latest target. Frame steps count up
// instead, so that no press is lost: a step forward and one backward cancel out, and the
// command thread takes all waiting steps at once when it could not keep up with them.
class CommandSlot {
public:
    void requestPlay();
    // A pause behind waiting steps adds nothing: steps pause.
    void requestPause();
    // One picture forward (+1) or backward (-1); the step pauses the movie and replaces a
    // waiting play; a seek or play requested later replaces the waiting steps.
    void requestStep(int direction);
    // A seek from gotoTime(): while a seek runs, a target in the same whole second as the
    // running or the requested target is ignored (false).
    bool requestSeek(double target);
    // A seek that is never ignored (beginning, end, track switch).
    void requestSeekAt(double target, bool backward);

    bool hasRequest(Interrupt by = Interrupt::AnyRequest) const;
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
    // Sleeps up to `timeout`, waking early when such a request arrives or on cancel().
    void waitForRequest(std::chrono::milliseconds timeout, Interrupt by = Interrupt::AnyRequest) const;
    // Wakes every wait for good (teardown).
    void cancel();

private:
    bool hasRequestLocked(Interrupt by) const;
    // Applies a change under the mutex and wakes the waiting threads.
    template <class Change>
    void change(Change&& apply)
    {
        {
            std::lock_guard guard(mMutex);
            apply();
        }
        mChanged.notify_all();
    }

    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    bool mCancelled = false;
    bool mSeekPending = false;
    bool mSeekBackward = false;
    double mRequestedSeekTime = 0;
    Command mIntent = Command::None;
    // Waiting frame steps: forward ones count up, backward ones down.
    int mSteps = 0;
    bool mExecutingSeek = false;
    double mExecutingSeekTime = 0;
};
