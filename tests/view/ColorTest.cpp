#include "view/ColorFilters.h"
#include "view/YuvMatrix.h"

#include <gtest/gtest.h>

TEST(ColorFilters, InputsAreClampedAndRoundedToHundredths)
{
    using Input = ColorFilters::Input;
    struct Case {
        Input input;
        double value;
        double stored;
    };
    const Case cases[] = {
        {Input::Brightness, 1.7, 1.0},
        {Input::Brightness, 0.126, 0.13},
        {Input::Brightness, -0.126, -0.13},
        {Input::Brightness, 0.124, 0.12},
        {Input::Brightness, -3, -1.0},
        {Input::Contrast, 2.5, 2.0},
        {Input::Contrast, -1, 0.0},
        {Input::Saturation, -0.3, 0.0},
        {Input::Hue, 4, 3.14},
        {Input::Hue, -4, -3.14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ColorFilters filters;
        double stored = 0;
        switch (c.input) {
        case Input::Brightness: filters.setBrightness(c.value); stored = filters.brightness(); break;
        case Input::Contrast: filters.setContrast(c.value); stored = filters.contrast(); break;
        case Input::Saturation: filters.setSaturation(c.value); stored = filters.saturation(); break;
        case Input::Hue: filters.setHue(c.value); stored = filters.hue(); break;
        }
        EXPECT_NEAR(stored, c.stored, 1e-9);
    }
}

TEST(ColorFilters, NewFiltersAreNeutral)
{
    ColorFilters filters;
    EXPECT_TRUE(filters.isNeutral());
    filters.setHue(0.001);   // rounds back to 0
    EXPECT_TRUE(filters.isNeutral());
    filters.setContrast(1.2);
    EXPECT_FALSE(filters.isNeutral());
}

TEST(YuvMatrix, LimitedRangeMapsToFullRange)
{
    struct Case {
        int height;
        float y, cb, cr;
        float r, g, b;
    };
    // Bytes as the shader sees them (value / 255).
    const auto v = [](int byte) { return byte / 255.0f; };
    const Case cases[] = {
        {480, v(235), v(128), v(128), 1, 1, 1},
        {480, v(16), v(128), v(128), 0, 0, 0},
        {480, v(81), v(90), v(240), 1, 0, 0},     // red in BT.601
        {1080, v(63), v(102), v(240), 1, 0, 0},   // red in BT.709
        {1080, v(173), v(42), v(26), 0, 1, 0},    // green in BT.709
        {720, v(32), v(240), v(118), 0, 0, 1},    // blue in BT.709
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " lines, Y " << c.y * 255);
        const auto rgb = YuvMatrix::forPictureHeight(c.height).toRgb(c.y, c.cb, c.cr);
        EXPECT_NEAR(rgb[0], c.r, 0.02);
        EXPECT_NEAR(rgb[1], c.g, 0.02);
        EXPECT_NEAR(rgb[2], c.b, 0.02);
    }
}
