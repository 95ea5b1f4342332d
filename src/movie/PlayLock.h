#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

// Lets the command thread empty the queues while no worker is inside a step. Workers
// (decode steps, picture hand-out, audio callbacks) enter around real work only and do
// nothing while the lock is held; lock() waits until the last worker has left.
class PlayLock {
public:
    // False while locked: the worker skips its step.
    bool tryEnter();
    void leave();
    // Raises the lock and waits for the workers; gives up (false, lock lowered) on quit.
    bool lock(const std::atomic<bool>& quit);
    void unlock();
    bool isLocked() const { return mLocked; }

    // A worker's step: entered when the lock allows.
    class Step {
    public:
        explicit Step(PlayLock& lock) : mLock(lock), mEntered(lock.tryEnter()) {}
        ~Step()
        {
            if (mEntered)
                mLock.leave();
        }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
        bool entered() const { return mEntered; }

    private:
        PlayLock& mLock;
        bool mEntered;
    };

private:
    std::mutex mMutex;
    std::condition_variable mIdle;
    std::atomic<bool> mLocked = false;
    int mBusy = 0;
};
