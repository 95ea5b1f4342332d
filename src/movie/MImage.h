#pragma once

#include <cstdint>
#include <memory>

// One decoded picture in packed UYVY 4:2:2 (bytes Cb Y0 Cr Y1), two bytes per pixel.
// Handed out by MMovie::nextImage() as a shared reference; the memory is a slot of the
// engine's image pool and goes back to it when the last reference is dropped.
class MImage {
public:
    MImage(int width, int height);
    ~MImage();
    MImage(const MImage&) = delete;
    MImage& operator=(const MImage&) = delete;

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    // Bytes per line: the width rounded up to 32 pixels, times two.
    int stride() const { return mStride; }
    const uint8_t* bytes() const { return mBytes; }
    uint8_t* bytes() { return mBytes; }
    bool isValid() const { return mBytes != nullptr; }
    // Presentation time in seconds from the start of the stream.
    double time() const { return mTime; }
    void setTime(double time) { mTime = time; }

    static int strideForWidth(int width);

private:
    int mWidth;
    int mHeight;
    int mStride;
    uint8_t* mBytes = nullptr;
    double mTime = 0;
};

using MImageRef = std::shared_ptr<const MImage>;
