/*
 * Holds decoded pictures in a fixed ring, where mFront is the oldest slot and mCount the number in
 * use. The decoder side locks inside each call, while front() and popFront() rely on the caller
 * holding lock(). The mutex is not recursive, so count(), isEmpty() and hasRoom() must not be
 * called under that lock.
 */
#include "movie/ImageQueue.h"

namespace {
// Pictures the view may still hold while the decoder fills the rest.
constexpr unsigned kReservedForView = 3;
const std::shared_ptr<MImage> kNoImage;
} // namespace

std::unique_ptr<ImageQueue> ImageQueue::create(unsigned capacity)
{
    if (capacity <= kReservedForView)
        return nullptr;
    return std::unique_ptr<ImageQueue>(new ImageQueue(capacity));
}

ImageQueue::ImageQueue(unsigned capacity)
    : mCapacity(capacity), mRing(capacity)
{
}

unsigned ImageQueue::count() const
{
    std::lock_guard guard(mMutex);
    return mCount;
}

bool ImageQueue::isEmpty() const
{
    return count() == 0;
}

bool ImageQueue::hasRoom() const
{
    // Cannot wrap below zero, as create() refuses capacities up to 3. With capacity 8, a fifth
    // picture still fits the limit and a sixth does not.
    return count() < mCapacity - kReservedForView;
}

void ImageQueue::enqueue(std::shared_ptr<MImage> image, int serial)
{
    std::lock_guard guard(mMutex);
    if (serial != mSerial || mCount == mCapacity)
        return;
    // With capacity 8, front 6 and 3 queued, the new picture goes to slot 9 % 8 = 1.
    mRing[(mFront + mCount) % mCapacity] = std::move(image);
    ++mCount;
}

void ImageQueue::clear(int serial)
{
    std::lock_guard guard(mMutex);
    for (; mCount > 0; --mCount) {
        mRing[mFront].reset();
        mFront = (mFront + 1) % mCapacity;
    }
    mSerial = serial;
}

const std::shared_ptr<MImage>& ImageQueue::front() const
{
    return mCount == 0 ? kNoImage : mRing[mFront];
}

std::shared_ptr<MImage> ImageQueue::popFront()
{
    if (mCount == 0)
        return nullptr;
    std::shared_ptr<MImage> image = std::move(mRing[mFront]);
    mFront = (mFront + 1) % mCapacity;
    --mCount;
    return image;
}
