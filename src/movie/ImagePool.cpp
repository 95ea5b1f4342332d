/*
 * Allocates a fixed set of pictures up front and lends them out as shared references. The deleter
 * of each reference puts the picture back in the free list under the mutex that acquire() also
 * takes.
 */
#include "movie/ImagePool.h"

std::shared_ptr<ImagePool> ImagePool::create(unsigned count, int width, int height)
{
    std::shared_ptr<ImagePool> pool(new ImagePool);
    pool->mFree.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        auto image = std::make_unique<MImage>(width, height);
        if (!image->isValid())
            return nullptr;
        pool->mFree.push_back(std::move(image));
    }
    return pool;
}

std::shared_ptr<MImage> ImagePool::acquire()
{
    std::lock_guard lock(mMutex);
    if (mFree.empty())
        return nullptr;
    // Ownership leaves the slot first; pop_back() on a slot still holding it would destroy the
    // picture.
    MImage* image = mFree.back().release();
    mFree.pop_back();
    std::shared_ptr<ImagePool> self = shared_from_this();
    return std::shared_ptr<MImage>(image, [self](MImage* returned) { self->release(returned); });
}

unsigned ImagePool::freeCount() const
{
    std::lock_guard lock(mMutex);
    return static_cast<unsigned>(mFree.size());
}

void ImagePool::release(MImage* image)
{
    std::lock_guard lock(mMutex);
    mFree.emplace_back(image);
}
