/*
 * Turns a Qt video frame into a packed UYVY 4:2:2 picture of the same size. A frame whose pixel
 * format has an FFmpeg counterpart is mapped and its planes go straight to swscale; one without a
 * counterpart, or one that cannot be mapped, is first rendered to a 32-bit QImage. Both paths end
 * in convert(), which allocates the result and sets its time. No state is kept between calls.
 */
#include "qtmultimedia/VideoFrameImage.h"

#include <QImage>
#include <QVideoFrame>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <array>
#include <memory>

namespace {

// AV_PIX_FMT_NONE makes the caller go through QImage. YV12 can share the entry of YUV420P only
// because imageFromVideoFrame() swaps its two chroma planes afterwards.
AVPixelFormat avFormatOf(QVideoFrameFormat::PixelFormat format)
{
    switch (format) {
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YV12: return AV_PIX_FMT_YUV420P;
    case QVideoFrameFormat::Format_YUV422P: return AV_PIX_FMT_YUV422P;
    case QVideoFrameFormat::Format_NV12: return AV_PIX_FMT_NV12;
    case QVideoFrameFormat::Format_NV21: return AV_PIX_FMT_NV21;
    case QVideoFrameFormat::Format_UYVY: return AV_PIX_FMT_UYVY422;
    case QVideoFrameFormat::Format_YUYV: return AV_PIX_FMT_YUYV422;
    case QVideoFrameFormat::Format_Y8: return AV_PIX_FMT_GRAY8;
    case QVideoFrameFormat::Format_Y16: return AV_PIX_FMT_GRAY16LE;
    case QVideoFrameFormat::Format_P010: return AV_PIX_FMT_P010LE;
    case QVideoFrameFormat::Format_P016: return AV_PIX_FMT_P016LE;
    case QVideoFrameFormat::Format_BGRA8888: return AV_PIX_FMT_BGRA;
    case QVideoFrameFormat::Format_BGRX8888: return AV_PIX_FMT_BGR0;
    case QVideoFrameFormat::Format_RGBA8888: return AV_PIX_FMT_RGBA;
    case QVideoFrameFormat::Format_RGBX8888: return AV_PIX_FMT_RGB0;
    case QVideoFrameFormat::Format_ABGR8888: return AV_PIX_FMT_ABGR;
    case QVideoFrameFormat::Format_XBGR8888: return AV_PIX_FMT_0BGR;
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied: return AV_PIX_FMT_ARGB;
    case QVideoFrameFormat::Format_XRGB8888: return AV_PIX_FMT_0RGB;
    default: return AV_PIX_FMT_NONE;
    }
}

struct ScalerCloser {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

// The planes of a picture in a pixel format the scaler reads.
struct SourcePlanes {
    AVPixelFormat format = AV_PIX_FMT_NONE;
    std::array<const uint8_t*, 4> data{};
    std::array<int, 4> lineSize{};
};

// Width and height are the same on both sides, so only the pixel format changes. The source planes
// are borrowed and must stay readable until this returns; the result has its own memory.
MImageRef convert(const SourcePlanes& source, int width, int height, double time)
{
    auto image = std::make_shared<MImage>(width, height, AV_PIX_FMT_UYVY422);
    if (!image->isValid())
        return {};
    std::unique_ptr<SwsContext, ScalerCloser> scaler(
        sws_getContext(width, height, source.format, width, height, AV_PIX_FMT_UYVY422, SWS_POINT, nullptr, nullptr, nullptr));
    if (!scaler)
        return {};
    // UYVY is a packed format: all its samples are in plane 0, so the other three stay unused.
    uint8_t* destination[4] = {image->plane(0), nullptr, nullptr, nullptr};
    const int destinationLines[4] = {image->lineSize(0), 0, 0, 0};
    sws_scale(scaler.get(), source.data.data(), source.lineSize.data(), 0, height, destination, destinationLines);
    image->setTime(time);
    return image;
}

// Formats without a plane layout of their own (textures, rare YUV variants) through QImage.
MImageRef convertThroughImage(const QVideoFrame& frame, double time)
{
    const QImage picture = frame.toImage().convertToFormat(QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    SourcePlanes source;
    // Format_RGB32 is a 32-bit word 0xffRRGGBB, which a little-endian machine stores as blue,
    // green, red and a filler byte: the order of BGR0.
    source.format = AV_PIX_FMT_BGR0;
    // The pixels belong to the local picture, which outlives the call to convert().
    source.data[0] = picture.constBits();
    source.lineSize[0] = static_cast<int>(picture.bytesPerLine());
    return convert(source, picture.width(), picture.height(), time);
}

} // namespace

MImageRef imageFromVideoFrame(const QVideoFrame& frame, double fallbackTime)
{
    if (!frame.isValid() || frame.width() <= 0 || frame.height() <= 0)
        return {};
    // Qt gives the start in microseconds and a negative number when it is unknown: 2500000 becomes
    // 2.5 seconds.
    const double time = frame.startTime() >= 0 ? static_cast<double>(frame.startTime()) / 1e6 : fallbackTime;
    const AVPixelFormat format = avFormatOf(frame.pixelFormat());
    if (format == AV_PIX_FMT_NONE)
        return convertThroughImage(frame, time);
    // Mapping needs a frame that is not const; the copy shares the original's buffer, so no pixels
    // are copied.
    QVideoFrame mapped = frame;
    if (!mapped.map(QVideoFrame::ReadOnly))
        return convertThroughImage(frame, time);
    SourcePlanes source;
    source.format = format;
    // Planes the format does not have keep the null pointer and zero line size they started with.
    for (int plane = 0; plane < mapped.planeCount() && plane < 4; ++plane) {
        source.data[plane] = mapped.bits(plane);
        source.lineSize[plane] = mapped.bytesPerLine(plane);
    }
    // The same planes as I420 with the chroma ones the other way round.
    if (frame.pixelFormat() == QVideoFrameFormat::Format_YV12) {
        std::swap(source.data[1], source.data[2]);
        std::swap(source.lineSize[1], source.lineSize[2]);
    }
    // Has to finish before unmap(), after which the plane pointers are no longer valid.
    MImageRef image = convert(source, frame.width(), frame.height(), time);
    mapped.unmap();
    return image;
}
