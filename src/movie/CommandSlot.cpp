#include "movie/CommandSlot.h"

#include <cmath>

void CommandSlot::store(Command intent)
{
    {
        std::lock_guard guard(mMutex);
        mIntent = intent;
    }
    mChanged.notify_all();
}

void CommandSlot::requestPlay()
{
    store(Command::Play);
}

void CommandSlot::requestPause()
{
    store(Command::Pause);
}

bool CommandSlot::requestSeek(double target)
{
    {
        std::lock_guard guard(mMutex);
        const double second = std::trunc(target);
        if (mExecutingSeek && (second == std::trunc(mRequestedSeekTime) || second == std::trunc(mExecutingSeekTime)))
            return false;
        mSeekPending = true;
        mSeekBackward = false;
        mRequestedSeekTime = target;
    }
    mChanged.notify_all();
    return true;
}

void CommandSlot::requestSeekAt(double target, bool backward)
{
    {
        std::lock_guard guard(mMutex);
        mSeekPending = true;
        mSeekBackward = backward;
        mRequestedSeekTime = target;
    }
    mChanged.notify_all();
}

bool CommandSlot::hasRequest() const
{
    std::lock_guard guard(mMutex);
    return hasRequestLocked();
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
    mChanged.wait(guard, [this] { return mCancelled || hasRequestLocked(); });
    if (mCancelled)
        return std::nullopt;
    CommandRequest request;
    if (mSeekPending) {
        request.command = Command::Seek;
        request.seekTime = mRequestedSeekTime;
        request.backward = mSeekBackward;
        request.afterSeek = mIntent;
        mSeekPending = false;
        mExecutingSeek = true;
        mExecutingSeekTime = mRequestedSeekTime;
    } else {
        request.command = mIntent;
    }
    mIntent = Command::None;
    return request;
}

void CommandSlot::keepIntent(Command intent)
{
    std::lock_guard guard(mMutex);
    if (mIntent == Command::None)
        mIntent = intent;
}

void CommandSlot::finishedSeek()
{
    std::lock_guard guard(mMutex);
    mExecutingSeek = false;
}

void CommandSlot::waitForRequest(std::chrono::milliseconds timeout) const
{
    std::unique_lock guard(mMutex);
    mChanged.wait_for(guard, timeout, [this] { return mCancelled || hasRequestLocked(); });
}

void CommandSlot::cancel()
{
    {
        std::lock_guard guard(mMutex);
        mCancelled = true;
    }
    mChanged.notify_all();
}
