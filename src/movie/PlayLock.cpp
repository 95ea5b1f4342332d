#include "movie/PlayLock.h"

#include <chrono>

bool PlayLock::tryEnter()
{
    std::lock_guard guard(mMutex);
    if (mLocked)
        return false;
    ++mBusy;
    return true;
}

void PlayLock::leave()
{
    {
        std::lock_guard guard(mMutex);
        --mBusy;
        if (mBusy > 0)
            return;
    }
    mIdle.notify_all();
}

bool PlayLock::lock(const std::atomic<bool>& quit)
{
    std::unique_lock guard(mMutex);
    mLocked = true;
    // Quit is raised without this mutex, so the wait looks at it every few milliseconds.
    while (mBusy > 0) {
        if (quit) {
            mLocked = false;
            return false;
        }
        mIdle.wait_for(guard, std::chrono::milliseconds(5));
    }
    return true;
}

void PlayLock::unlock()
{
    std::lock_guard guard(mMutex);
    mLocked = false;
}
