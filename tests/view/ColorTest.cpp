/*
 * Checks the colour arithmetic on plain numbers, without a window or a movie. One part covers how
 * filter inputs are limited, rounded and recognised as neutral, and how they change an RGB triple
 * in the range 0 to 1. The other covers the matrix that turns limited-range YCbCr into RGB, with
 * the standard chosen from the picture's height. Each table row starts from a new object, so no
 * setting carries over.
 */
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
    // Limits apply as well as rounding: a hue of 4 is held at half a turn and stored as 3.14.
    // Negative values round away from zero in the same way, so -0.126 becomes -0.13.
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
        // The margin is far below a hundredth, so a value stored without rounding fails.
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
    // Luma runs from 16 to 235 and chroma is centred on 128. For the BT.601 red, Y is (81 - 16) /
    // 219 = 0.297 and Cr is (240 - 128) / 224 = 0.5, so R = 0.297 + 1.402 x 0.5, about 1.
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
        Colorimetry colorimetry;
        colorimetry.standard = Colorimetry::standardForHeight(c.height);
        const auto rgb = YuvMatrix::forColorimetry(colorimetry).toRgb(c.y, c.cb, c.cr);
        // 0.02 is about five steps of 255, enough for inputs that were rounded to whole bytes.
        EXPECT_NEAR(rgb[0], c.r, 0.02);
        EXPECT_NEAR(rgb[1], c.g, 0.02);
        EXPECT_NEAR(rgb[2], c.b, 0.02);
    }
}

TEST(ColorFilters, ApplyAdjustsColours)
{
    struct Case {
        double brightness, contrast, saturation, hue;
        std::array<float, 3> in;
        std::array<float, 3> out;
    };
    // Contrast scales the distance from mid grey: (0.75 - 0.5) x 2 + 0.5 = 1. Hue turns the colour
    // about the grey axis, so half a turn takes red to (-1/3, 2/3, 2/3), and the negative channel
    // is expected as 0.
    const Case cases[] = {
        {0, 1, 1, 0, {0.2f, 0.4f, 0.6f}, {0.2f, 0.4f, 0.6f}},        // neutral
        {0.5, 1, 1, 0, {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
        {-1, 1, 1, 0, {1, 1, 1}, {0, 0, 0}},
        {0, 0, 1, 0, {0.9f, 0.1f, 0.3f}, {0.5f, 0.5f, 0.5f}},         // no contrast: mid grey
        {0, 2, 1, 0, {0.75f, 0.25f, 0.5f}, {1, 0, 0.5f}},
        {0, 1, 0, 0, {1, 0, 0}, {0.2125f, 0.2125f, 0.2125f}},          // no saturation: luma
        {0, 1, 1, 3.14159265, {1, 0, 0}, {0, 0.6667f, 0.6667f}},       // red turns cyan
        {0, 1, 1, 2.0943951, {1, 0, 0}, {0, 1, 0}},                    // a third of a turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.brightness << " " << c.contrast << " " << c.saturation << " " << c.hue);
        ColorFilters filters;
        // This setter takes its limits from the caller; -4 to 4 leaves room for half a turn of
        // hue.
        filters.setFilterInput(ColorFilters::Input::Brightness, c.brightness, -1, 1);
        filters.setFilterInput(ColorFilters::Input::Contrast, c.contrast, 0, 2);
        filters.setFilterInput(ColorFilters::Input::Saturation, c.saturation, 0, 2);
        filters.setFilterInput(ColorFilters::Input::Hue, c.hue, -4, 4);
        const auto out = filters.apply(c.in);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i], c.out[i], 0.01) << "channel " << i;
    }
}
