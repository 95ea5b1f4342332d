#include "view/PictureScaler.h"

#include "QuartersMovie.h"

#include <QImage>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace {
QImage scaled(PictureScaler& scaler, const MImage& picture, QSize size, const ColorFilters& controls)
{
    QImage image(size, QImage::Format_RGB32);
    PictureScaler::Target target;
    target.planes[0] = image.bits();
    target.lineSizes[0] = static_cast<int>(image.bytesPerLine());
    target.width = size.width();
    target.height = size.height();
    target.pixelFormat = AV_PIX_FMT_BGRA;
    EXPECT_TRUE(scaler.scale(picture, target, controls));
    return image;
}
} // namespace

// The window's size changes while a picture is brightened: each new size is a new scaler
// context, which must get the controls again (a freed context's address comes back).
TEST(PictureScalerTest, ColourControlsHoldAcrossSizeChanges)
{
    const std::shared_ptr<MImage> picture = makeQuarters();
    ColorFilters controls;
    controls.setBrightness(0.3);
    PictureScaler scaler;
    for (int round = 0; round < 4; ++round) {
        for (const QSize size : {QSize(128, 72), QSize(96, 54)}) {
            SCOPED_TRACE(round);
            PictureScaler fresh;
            const QPoint grey(size.width() / 4, size.height() * 3 / 4);
            EXPECT_EQ(scaled(scaler, *picture, size, controls).pixel(grey), scaled(fresh, *picture, size, controls).pixel(grey));
        }
    }
}

// Into a target less than half as high the scaler reads every k-th line only: each plane
// must step by its own lines, or the colours of one half land in the other.
TEST(PictureScalerTest, ShrinkingByWholeLinesKeepsThePlanesTogether)
{
    const auto near = [](QRgb pixel, QRgb expected) {
        return std::abs(qRed(pixel) - qRed(expected)) < 40 && std::abs(qGreen(pixel) - qGreen(expected)) < 40
            && std::abs(qBlue(pixel) - qBlue(expected)) < 40;
    };
    for (const AVPixelFormat format : {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUV422P, AV_PIX_FMT_YUV444P, AV_PIX_FMT_NV12}) {
        const std::shared_ptr<MImage> picture = makeQuarters(format);
        for (const QSize size : {QSize(32, 16), QSize(16, 8)}) {
            SCOPED_TRACE(testing::Message() << av_get_pix_fmt_name(format) << " into " << size.width() << " x " << size.height());
            PictureScaler scaler;
            const QImage image = scaled(scaler, *picture, size, {});
            const int left = size.width() / 4, right = size.width() * 3 / 4, top = size.height() / 4, bottom = size.height() * 3 / 4;
            EXPECT_TRUE(near(image.pixel(left, top), qRgb(255, 255, 255)));
            EXPECT_TRUE(near(image.pixel(right, top), qRgb(0, 0, 0)));
            EXPECT_TRUE(near(image.pixel(left, bottom), qRgb(128, 128, 128)));
            EXPECT_TRUE(near(image.pixel(right, bottom), qRgb(255, 0, 0))) << std::hex << image.pixel(right, bottom);
        }
    }
}
