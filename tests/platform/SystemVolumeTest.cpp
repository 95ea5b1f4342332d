/*
 * Checks how raw ALSA mixer values turn into a level from 0 to 1 and back, and what a mixer that
 * cannot be opened reports.
 */
#include "platform/SystemVolume_ALSA.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemVolumeALSA, RawMixerValuesMapToHundredthsAndBack)
{
    // Levels are rounded to hundredths: 7 of 31 is 0.2258 and gives 0.23. Raw values outside the
    // range are clamped, so 99 gives 1 and -5 gives 0.
    const struct {
        long raw, minimum, maximum;
        float level;
    } cases[] = {
        {0, 0, 65536, 0.0f}, {65536, 0, 65536, 1.0f}, {32768, 0, 65536, 0.5f},
        {-30, -60, 0, 0.5f}, {7, 0, 31, 0.23f}, {99, 0, 31, 1.0f}, {-5, 0, 31, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(SystemVolume_ALSA::levelFromRaw(c.raw, c.minimum, c.maximum), c.level) << c.raw;
        // Clamped values cannot be recovered, and ranges of 100 steps or fewer are left out, so
        // the three rows up to 65536 take the way back.
        if (c.raw >= c.minimum && c.raw <= c.maximum && c.maximum - c.minimum > 100) {
            EXPECT_EQ(SystemVolume_ALSA::rawFromLevel(c.level, c.minimum, c.maximum), c.raw);
        }
    }
    EXPECT_EQ(SystemVolume_ALSA::rawFromLevel(1.7f, 0, 31), 31);
    EXPECT_EQ(SystemVolume_ALSA::rawFromLevel(-0.2f, -60, 0), -60);
    // A control without a range tells nothing.
    EXPECT_FLOAT_EQ(SystemVolume_ALSA::levelFromRaw(3, 5, 5), SystemVolume::kUnknown);
}

TEST(SystemVolumeALSA, AMixerThatCannotBeOpenedIsUnknownAndUnchanged)
{
    SystemVolume_ALSA volume("hw:dashview-no-such-card");
    EXPECT_FLOAT_EQ(volume.volume(), SystemVolume::kUnknown);
    EXPECT_FALSE(volume.setVolume(0.5f));
}

} // namespace
