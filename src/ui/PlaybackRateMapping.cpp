/*
 * Converts between slider position and playback rate with straight pieces that join at rate 1,
 * each function undoing the other up to rounding.
 */
#include "ui/PlaybackRateMapping.h"

namespace PlaybackRateMapping {

namespace {
constexpr double kSlope = 0.8333333;
constexpr double kSegment = 0.41666666;
} // namespace

double positionForRate(double rate)
{
    if (rate <= 1)
        return 0.5 + 2 * (rate - 0.5) * kSlope;
    if (rate <= 2)
        return kNormalPosition + (rate - 1) * kSlope;
    // Rate 3 gives 2.1666665 + 0.8333333, about 3.0, the right end.
    return 2.1666665 + (rate - 2) * kSlope;
}

double rateForPosition(double position)
{
    if (position <= kNormalPosition)
        return 0.5 + (position - 0.5) * 0.25 / kSegment;
    return 1 + (position - kNormalPosition) * 0.5 / kSegment;
}

} // namespace PlaybackRateMapping
