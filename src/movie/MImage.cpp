#include "movie/MImage.h"

extern "C" {
#include <libavutil/mem.h>
}

#include <cstddef>

MImage::MImage(int width, int height)
    : mWidth(width), mHeight(height), mStride(strideForWidth(width))
{
    if (width <= 0 || height <= 0)
        return;
    mBytes = static_cast<uint8_t*>(av_malloc(static_cast<size_t>(mStride) * static_cast<size_t>(height)));
}

MImage::~MImage()
{
    av_free(mBytes);
}

int MImage::strideForWidth(int width)
{
    const int pixels = (width + 31) / 32 * 32;
    return pixels * 2;
}
