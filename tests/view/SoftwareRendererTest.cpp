#include "view/SoftwareRenderer.h"

#include "QuartersMovie.h"

#include <gtest/gtest.h>

// The scaler writes whole groups of pixels past the end of a line of the picture. The bands
// beside the picture stay black, and a picture at the image's right edge writes nothing past
// the image (ASan sees that), for every width of the picture and its position.
TEST(SoftwareRendererTest, BandsStayClearWhateverThePictureWidth)
{
    SoftwareRenderer renderer;
    QImage image;
    for (const int width : {30, 33, 34, 35, 38, 39, 40}) {
        for (const int left : {0, 2, 40 - width}) {
            SCOPED_TRACE(testing::Message() << width << " wide at " << left);
            MovieScene scene;
            scene.viewSize = QSizeF(40, 20);
            scene.picture = makeQuarters();
            scene.pictureRect = QRectF(left, 0, width, 20);
            renderer.draw(scene, image, 1.0);
            ASSERT_EQ(image.size(), QSize(40, 20));
            const int right = left + (std::min(width, 40 - left) & ~1);
            for (int x = right; x < 40; ++x)
                ASSERT_EQ(image.pixel(x, 15), qRgb(0, 0, 0)) << x;
            for (int x = 0; x < left; ++x)
                ASSERT_EQ(image.pixel(x, 15), qRgb(0, 0, 0)) << x;
            EXPECT_GT(qRed(image.pixel(right - 2, 15)), 200);
        }
    }
}
