#pragma once

#include "movie/MImage.h"

#include <memory>
#include <mutex>
#include <vector>

// Decoded pictures of one video track waiting for the view, oldest first. The decoder keeps
// at most capacity - 3 queued, which bounds the decoder buffers held with the ones the view
// still holds.
class ImageQueue {
public:
    // Null when the capacity leaves no room beside the pictures the view holds.
    static std::unique_ptr<ImageQueue> create(unsigned capacity);

    unsigned capacity() const { return mCapacity; }
    unsigned count() const;
    bool isEmpty() const;
    // The decoder may add a picture: fewer than capacity - 3 queued.
    bool hasRoom() const;
    // Appends a picture of the given serial; a picture of an older serial is dropped.
    void enqueue(std::shared_ptr<MImage> image, int serial);
    // Empties the queue; only pictures of `serial` are accepted from now on.
    void clear(int serial);

    // The hand-out side: lock() around front() / popFront().
    std::unique_lock<std::mutex> lock() const { return std::unique_lock(mMutex); }
    // With the lock held: the oldest picture, or null.
    const std::shared_ptr<MImage>& front() const;
    std::shared_ptr<MImage> popFront();

private:
    explicit ImageQueue(unsigned capacity);

    const unsigned mCapacity;
    std::vector<std::shared_ptr<MImage>> mRing;
    unsigned mFront = 0;
    unsigned mCount = 0;
    int mSerial = 0;
    mutable std::mutex mMutex;
};
