#pragma once

#include "movie/ImagePool.h"
#include "movie/MImage.h"

#include <memory>
#include <mutex>
#include <vector>

// Decoded pictures of one video track waiting for the view, oldest first. The decoder keeps
// at most capacity - 3 queued, so the view can hold the pictures it showed last.
class ImageQueue {
public:
    // Null when the picture memory cannot be allocated.
    static std::unique_ptr<ImageQueue> create(unsigned capacity, int width, int height);

    unsigned capacity() const { return mCapacity; }
    unsigned count() const;
    bool isEmpty() const;
    // The decoder may add a picture: fewer than capacity - 3 queued and a free slot.
    bool hasRoom() const;
    // A free picture to decode into; null when none is free.
    std::shared_ptr<MImage> acquireImage();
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
    ImageQueue(unsigned capacity, std::shared_ptr<ImagePool> pool);

    const unsigned mCapacity;
    std::shared_ptr<ImagePool> mPool;
    std::vector<std::shared_ptr<MImage>> mRing;
    unsigned mFront = 0;
    unsigned mCount = 0;
    int mSerial = 0;
    mutable std::mutex mMutex;
};
