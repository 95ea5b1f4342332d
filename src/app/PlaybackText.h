#pragma once

#include <QString>

// The texts and roundings of the transport commands.
namespace PlaybackText {

// "%02d:%02d:%02d" of the truncated absolute seconds, "-" in front when negative.
QString timeString(double seconds);
inline const QString kNoTime = QStringLiteral("--:--:--");
// "current/duration (percent%)".
QString stringByGotoTime(double time, double duration);
// Half away from zero to tenths, in single precision.
float roundToTenths(float value);
// The play rate as stored: clamped to 0.5 ... 3.0, then rounded to tenths.
float clampPlayRate(float rate);
// The colour sliders' step: the nearest 0.05, found from the tenths as the controls do.
double roundToNearest005(double value);
// A seek tag under the keyboard's modifiers: Option makes it the second (±20), with Shift
// the third (±30) and with Shift and Control the subtitle step (±40), keeping the sign.
int seekTagWithModifiers(int tag, bool option, bool shift, bool control);

} // namespace PlaybackText
