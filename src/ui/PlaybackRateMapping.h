#pragma once

// The control panel's rate slider runs from 0.5 to 3.0 and is cut at 4/3: the left part
// holds the rates 0.5 to 1, the right part 1 to 3, so normal speed sits a third of the way.
namespace PlaybackRateMapping {

inline constexpr double kMinimumPosition = 0.5;
inline constexpr double kMaximumPosition = 3.0;
inline constexpr double kNormalPosition = 1.3333333;

double positionForRate(double rate);
double rateForPosition(double position);

} // namespace PlaybackRateMapping
