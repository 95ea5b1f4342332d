/*
 * Checks the time, rate, slider and seek helpers against tables of inputs and expected results.
 * Rows use non-fatal checks that print their input, so one run shows all wrong rows.
 */
#include "app/PlaybackText.h"

#include <gtest/gtest.h>

using namespace PlaybackText;

TEST(PlaybackText, TimeStrings)
{
    // Fractions of a second are cut, not rounded: 59.99 stays at 59. Hours neither wrap nor stop
    // at two digits: 360000 / 3600 = 100.
    const std::pair<double, const char*> cases[] = {
        {0, "00:00:00"}, {59.99, "00:00:59"}, {3725.9, "01:02:05"}, {-61.5, "-00:01:01"},
        {360000, "100:00:00"}, {std::nan(""), "--:--:--"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(timeString(seconds), text) << seconds;
    EXPECT_EQ(stringByGotoTime(30, 120), "00:00:30/00:02:00 (25%)");
    EXPECT_EQ(stringByGotoTime(5, 0), "00:00:05/00:00:00 (0%)");
}

TEST(PlaybackText, PlayRateIsClampedAndRoundedToTenths)
{
    // Rates are held to 0.5 through 3.0 as well as rounded, so 0.04 becomes 0.5 and not 0.
    const std::pair<float, float> cases[] = {{0.04f, 0.5f}, {3.26f, 3.0f}, {1.26f, 1.3f}, {1.24f, 1.2f}, {1.0f, 1.0f}};
    for (const auto& [rate, stored] : cases)
        EXPECT_FLOAT_EQ(clampPlayRate(rate), stored) << rate;
    EXPECT_FLOAT_EQ(roundToTenths(-1.26f), -1.3f);
}

TEST(PlaybackText, ColourSlidersStepByFiveHundredths)
{
    // 0.37 / 0.05 = 7.4 goes to 7 steps, 0.35; 0.13 / 0.05 = 2.6 goes to 3, 0.15.
    const std::pair<double, double> cases[] = {
        {0.37, 0.35}, {0.32, 0.3}, {0.12, 0.1}, {0.13, 0.15}, {-0.37, -0.35}, {1.0, 1.0}, {-1.0, -1.0}, {0.0, 0.0},
    };
    for (const auto& [value, rounded] : cases)
        EXPECT_NEAR(roundToNearest005(value), rounded, 1e-9) << value;
}

TEST(PlaybackText, SeekTagsUnderModifiers)
{
    // With option held the size of the tag no longer counts, only its sign: -1 gives -20.
    struct Case {
        int tag;
        bool option, shift, control;
        int result;
    } cases[] = {
        {10, false, true, true, 10}, {10, true, false, false, 20}, {10, true, true, false, 30},
        {10, true, true, true, 40},  {-10, true, true, false, -30}, {-1, true, false, false, -20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(seekTagWithModifiers(c.tag, c.option, c.shift, c.control), c.result) << c.tag;
}
