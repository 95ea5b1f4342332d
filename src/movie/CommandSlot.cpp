/*
 * Holds what waits for the command thread in three pieces under one mutex: a seek with its target,
 * a play or pause intent, and a signed step count. The request methods rewrite these pieces and
 * wake the waiters. take() turns them into one CommandRequest, a seek first, then steps, then the
 * intent, and clears what it hands out. A seek it hands out counts as running until finishedSeek()
 * is called, and requestSeek() measures new targets against it until then.
 */
#include "movie/CommandSlot.h"

#include <cmath>
#include <cstdlib>

void CommandSlot::requestPlay()
{
    change([this] {
        mIntent = Command::Play;
        mSteps = 0;
    });
}

void CommandSlot::requestPause()
{
    change([this] {
        if (mSteps == 0)
            mIntent = Command::Pause;
    });
}

void CommandSlot::requestStep(int direction)
{
    change([&] {
        mSteps += direction > 0 ? 1 : -1;
        // Steps that cancel out still pause.
        mIntent = mSteps == 0 ? Command::Pause : Command::None;
    });
}

bool CommandSlot::requestSeek(double target)
{
    {
        std::lock_guard guard(mMutex);
        const double second = std::trunc(target);
        // While a seek to 12.3 runs, a request for 12.9 also truncates to 12 and is refused, but
        // 13.0 is accepted. With no seek running, even an equal target goes through.
        if (mExecutingSeek && (second == std::trunc(mRequestedSeekTime) || second == std::trunc(mExecutingSeekTime)))
            return false;
        mSeekPending = true;
        mSeekBackward = false;
        mRequestedSeekTime = target;
        // mIntent is left alone, so a play or pause already waiting becomes the seek's afterSeek.
        mSteps = 0;
    }
    mChanged.notify_all();
    return true;
}

void CommandSlot::requestSeekAt(double target, bool backward)
{
    change([&] {
        mSeekPending = true;
        mSeekBackward = backward;
        mRequestedSeekTime = target;
        mSteps = 0;
    });
}

bool CommandSlot::hasRequestLocked(Interrupt by) const
{
    if (by == Interrupt::Seek)
        return mSeekPending;
    if (by == Interrupt::SeekOrPlay)
        return mSeekPending || mIntent == Command::Play;
    return mSeekPending || mIntent != Command::None || mSteps != 0;
}

bool CommandSlot::hasRequest(Interrupt by) const
{
    std::lock_guard guard(mMutex);
    return hasRequestLocked(by);
}

bool CommandSlot::pauseWaiting() const
{
    std::lock_guard guard(mMutex);
    return mIntent == Command::Pause;
}

double CommandSlot::requestedSeekTime() const
{
    std::lock_guard guard(mMutex);
    return mRequestedSeekTime;
}

std::optional<CommandRequest> CommandSlot::take()
{
    std::unique_lock guard(mMutex);
    mChanged.wait(guard, [this] { return mCancelled || hasRequestLocked(Interrupt::AnyRequest); });
    // Cancelling wins over a request that still waits, which is then never handed out.
    if (mCancelled)
        return std::nullopt;
    CommandRequest request;
    if (mSeekPending) {
        request.command = Command::Seek;
        request.seekTime = mRequestedSeekTime;
        request.backward = mSeekBackward;
        request.afterSeek = mIntent;
        // Steps pressed behind the seek stay in mSteps and go out with the next take().
        mSeekPending = false;
        mExecutingSeek = true;
        mExecutingSeekTime = mRequestedSeekTime;
    } else if (mSteps != 0) {
        request.command = mSteps > 0 ? Command::StepForward : Command::StepBackward;
        request.steps = std::abs(mSteps);
        mSteps = 0;
    } else {
        request.command = mIntent;
    }
    mIntent = Command::None;
    return request;
}

void CommandSlot::keepIntent(Command intent)
{
    std::lock_guard guard(mMutex);
    // A waiting seek does not stand in the way: it picks the intent up as its own afterSeek.
    if (mIntent == Command::None && mSteps == 0)
        mIntent = intent;
}

void CommandSlot::finishedSeek()
{
    std::lock_guard guard(mMutex);
    mExecutingSeek = false;
}

void CommandSlot::waitForRequest(std::chrono::milliseconds timeout, Interrupt by) const
{
    std::unique_lock guard(mMutex);
    mChanged.wait_for(guard, timeout, [&] { return mCancelled || hasRequestLocked(by); });
}

void CommandSlot::cancel()
{
    change([this] { mCancelled = true; });
}
