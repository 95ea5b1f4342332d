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
