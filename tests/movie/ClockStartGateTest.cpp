#include "movie/ClockStartGate.h"

#include <gtest/gtest.h>

namespace {

// Each case: a hold, a first look at 10 s with nothing decoded, then one more look.
TEST(ClockStartGateTest, StartsOncePicturesWaitTheDecoderIsDoneOrTheHoldIsTooLong)
{
    struct Case {
        double at;
        unsigned queued;
        bool decoderDone;
        bool starts;
    };
    constexpr double kLast = 10 + ClockStartGate::kMaxHold;
    const Case cases[] = {
        {10.1, ClockStartGate::kPicturesAhead - 1, false, false},
        {10.1, ClockStartGate::kPicturesAhead, false, true},
        {10.1, 0, true, true}, // the movie's last pictures are out
        {kLast - 0.01, 0, false, false},
        {kLast, 0, false, true},
    };
    for (const Case& c : cases) {
        ClockStartGate gate;
        gate.hold();
        ASSERT_FALSE(gate.mayStart(10, 0, false));
        EXPECT_EQ(gate.mayStart(c.at, c.queued, c.decoderDone), c.starts) << c.at << " s, " << c.queued << " queued";
        EXPECT_EQ(gate.isHeld(), !c.starts);
    }
}

// A seek during the hold holds again: its wait counts from its own first look.
TEST(ClockStartGateTest, HoldingAgainRestartsTheWait)
{
    ClockStartGate gate;
    gate.hold();
    ASSERT_FALSE(gate.mayStart(10, 0, false));
    gate.hold();
    EXPECT_FALSE(gate.mayStart(10 + ClockStartGate::kMaxHold, 0, false));
    EXPECT_TRUE(gate.isHeld());
}

} // namespace
