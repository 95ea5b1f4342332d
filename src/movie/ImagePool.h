#pragma once

#include "movie/MImage.h"

#include <memory>
#include <mutex>
#include <vector>

// The picture memory of one video track, allocated once when the track opens. An image
// handed out keeps the pool alive and returns to it when its last reference is dropped, so
// the view may hold a picture after the movie is gone.
class ImagePool : public std::enable_shared_from_this<ImagePool> {
public:
    // Null when any picture cannot be allocated.
    static std::shared_ptr<ImagePool> create(unsigned count, int width, int height);

    // A free picture, or null when all are in use.
    std::shared_ptr<MImage> acquire();
    unsigned freeCount() const;

private:
    ImagePool() = default;
    void release(MImage* image);

    mutable std::mutex mMutex;
    std::vector<std::unique_ptr<MImage>> mFree;
};
