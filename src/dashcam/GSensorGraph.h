#pragma once

#include <QColor>
#include <QPainterPath>

#include <vector>

// Geometry of the G-sensor graph, in a 200 × 100 box with the origin at the bottom left.
namespace GSensorGraph {

// Vertical offsets of the three series.
constexpr float kXOffset = 40;
constexpr float kYOffset = 50;
constexpr float kZOffset = 60;
constexpr double kWidth = 200;
constexpr double kHeight = 100;
// Graph units per sample unit (g).
constexpr float kUnitsPerG = 20;

inline const QColor kXColour = Qt::blue;
inline const QColor kYColour = Qt::red;
inline const QColor kZColour = Qt::green;
inline const QColor kMarkerColour = QColor(128, 0, 128);

// The whole series as one open line across the width: 20 units per sample unit around
// `offset`.
QPainterPath seriesPath(const std::vector<float>& values, float offset);
// The current-second marker: a vertical line at the second's share of the width; empty when
// the recording has no whole second.
QPainterPath markerPath(int totalSeconds, int currentSecond);

} // namespace GSensorGraph
