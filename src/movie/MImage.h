#pragma once

#include <cstdint>
#include <memory>

struct AVFrame;

// One decoded picture as the decoder gave it: its planes, pixel format and colour
// description. A picture from the decoder shares the decoder's buffers by reference, so
// handing it out copies nothing; each output converts it the way that costs it least.
// Handed out by MMovie::nextImage() as a shared reference; the buffers go back to the
// decoder's pool when the last reference is dropped, even after the movie is gone.
class MImage {
public:
    // A picture of its own memory in an AVPixelFormat; invalid when that cannot be had.
    MImage(int width, int height, int pixelFormat);
    ~MImage();
    MImage(const MImage&) = delete;
    MImage& operator=(const MImage&) = delete;

    // A new reference to the frame's buffers; null when the frame holds none.
    static std::shared_ptr<MImage> referencing(const AVFrame& frame);

    int width() const;
    int height() const;
    int pixelFormat() const;
    bool isValid() const;
    const AVFrame& frame() const { return *mFrame; }
    uint8_t* plane(int index);
    int lineSize(int index) const;
    // How the samples are to be read (AVColorSpace, AVColorRange), for a picture made by a
    // conversion.
    void setColorDescription(int colorSpace, int colorRange);

    // Presentation time in seconds from the start of the stream.
    double time() const { return mTime; }
    void setTime(double time) { mTime = time; }
    // Quarter turns clockwise that show the picture upright (a phone's display matrix).
    int rotation() const { return mRotation; }
    void setRotation(int quarterTurns) { mRotation = quarterTurns & 3; }

private:
    MImage();

    AVFrame* mFrame;
    double mTime = 0;
    int mRotation = 0;
};

using MImageRef = std::shared_ptr<const MImage>;
