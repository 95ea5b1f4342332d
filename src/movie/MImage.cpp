/*
 * Wraps one AVFrame that either owns freshly allocated buffers or holds a reference to the
 * decoder's. Construction reports failure through isValid(), whereas referencing() returns null.
 */
#include "movie/MImage.h"

extern "C" {
#include <libavutil/frame.h>
}

MImage::MImage()
    : mFrame(av_frame_alloc())
{
}

MImage::MImage(int width, int height, int pixelFormat)
    : MImage()
{
    if (!mFrame || width <= 0 || height <= 0)
        return;
    mFrame->width = width;
    mFrame->height = height;
    mFrame->format = pixelFormat;
    // On failure the unref also resets the size and format, so the picture reads as 0 by 0 and
    // invalid while the frame itself stays allocated.
    if (av_frame_get_buffer(mFrame, 0) < 0)
        av_frame_unref(mFrame);
}

MImage::~MImage()
{
    av_frame_free(&mFrame);
}

std::shared_ptr<MImage> MImage::referencing(const AVFrame& frame)
{
    std::shared_ptr<MImage> image(new MImage);
    if (!image->mFrame || av_frame_ref(image->mFrame, &frame) < 0)
        return nullptr;
    return image;
}

int MImage::width() const
{
    return mFrame ? mFrame->width : 0;
}

int MImage::height() const
{
    return mFrame ? mFrame->height : 0;
}

int MImage::pixelFormat() const
{
    return mFrame ? mFrame->format : -1;
}

bool MImage::isValid() const
{
    return mFrame && mFrame->buf[0] != nullptr;
}

// Unlike the size getters this does not check for a missing frame, so call it on valid pictures
// only.
uint8_t* MImage::plane(int index)
{
    return mFrame->data[index];
}

int MImage::lineSize(int index) const
{
    return mFrame->linesize[index];
}

void MImage::setColorDescription(int colorSpace, int colorRange)
{
    mFrame->colorspace = static_cast<AVColorSpace>(colorSpace);
    mFrame->color_range = static_cast<AVColorRange>(colorRange);
}
