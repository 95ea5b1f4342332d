/*
 * Formats playback times and rounds rates and other values for display and control. The functions
 * keep no state, and the roundings treat negative values as mirror images of positive ones.
 */
#include "app/PlaybackText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace PlaybackText {

QString timeString(double seconds)
{
    // Infinity and NaN must be caught before the integer conversion, which is undefined for them.
    if (!std::isfinite(seconds))
        return kNoTime;
    // The fraction is dropped from the magnitude and the sign added last, so -75.9 gives
    // "-00:01:15".
    const int64_t whole = static_cast<int64_t>(std::fabs(seconds));
    const int64_t hours = whole / 3600;
    const int64_t minutes = whole / 60 - hours * 60;
    const QString text = QString::asprintf("%02lld:%02lld:%02lld", static_cast<long long>(hours),
                                           static_cast<long long>(minutes), static_cast<long long>(whole % 60));
    return seconds < 0 ? QLatin1Char('-') + text : text;
}

QString stringByGotoTime(double time, double duration)
{
    // An unknown or zero duration shows 0 percent instead of dividing by it.
    const int percent = duration > 0 ? static_cast<int>(time * 100 / duration) : 0;
    return QStringLiteral("%1/%2 (%3%)").arg(timeString(time), timeString(duration)).arg(percent);
}

float roundToTenths(float value)
{
    // Half a tenth is added before truncation: 1.26 becomes 13.1, then 13, then 1.3.
    const float shifted = value >= 0 ? (value + 0.05f) * 10 : (value - 0.05f) * 10;
    return static_cast<float>(static_cast<int>(shifted)) / 10;
}

float clampPlayRate(float rate)
{
    return roundToTenths(std::clamp(rate, 0.5f, 3.0f));
}

// Rounds to a tenth first, then moves half a tenth towards the value if it lies 0.025 or more
// away: 1.12 gives 1.1, while 1.13 and 1.17 both give 1.15.
double roundToNearest005(double value)
{
    const double shifted = value >= 0 ? (value + 0.05) * 10 : (value - 0.05) * 10;
    const double tenths = static_cast<double>(static_cast<int64_t>(shifted)) / 10;
    if (std::fabs(value - tenths) < 0.025)
        return tenths;
    return value > tenths ? tenths + 0.05 : tenths - 0.05;
}

// Option replaces the tag's size but keeps its direction: -10 with option and shift gives -30.
// Control counts only together with shift, and a tag of 0 goes forward.
int seekTagWithModifiers(int tag, bool option, bool shift, bool control)
{
    if (!option)
        return tag;
    const int step = shift ? (control ? 40 : 30) : 20;
    return tag < 0 ? -step : step;
}

} // namespace PlaybackText
