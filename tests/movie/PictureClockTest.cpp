/*
 * Checks when a picture is due: one 0.4 s ahead of the clock waits, while one 7 s ahead or 6 s
 * behind pulls the clock to its own time.
 */
#include "movie/PictureClock.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureClockTest, DueTestAndJumps)
{
    struct Case {
        double clockTime;
        double pictureTime;
        bool due;
        double clockAfter;
    };
    const Case cases[] = {
        {1.09, 1.00, true, 1.09},
        {1.09, 1.08, true, 1.09},
        {3.00, 3.40, false, 3.00}, // waits
        {3.00, 10.0, true, 10.0},  // after a seek: the clock jumps to the picture
        {9.00, 3.00, true, 3.00},  // far behind: jumps back
    };
    const double host = 1000;
    for (const Case& c : cases) {
        PictureClock clock;
        // Movie time is host time minus the origin: 1000 - 998.91 reads 1.09.
        clock.setOrigin(host - c.clockTime);
        EXPECT_EQ(clock.isDue(c.pictureTime, host), c.due) << c.pictureTime << " at " << c.clockTime;
        EXPECT_NEAR(clock.movieTime(host), c.clockAfter, 1e-9);
    }
}

} // namespace
