#include "dashcam/GSensorGraph.h"

#include <algorithm>
#include <cmath>

namespace GSensorGraph {

QPainterPath seriesPath(const std::vector<float>& values, float offset)
{
    QPainterPath path;
    const auto count = static_cast<int64_t>(values.size());
    for (int64_t i = 0; i < count; ++i) {
        float y = values[i] * kUnitsPerG + offset;
        // A sample that is not a number (a broken chunk) is drawn at rest.
        if (!std::isfinite(y))
            y = offset;
        // The samples span the width as the recording's seconds do, so the marker of a second
        // stands over that second's samples.
        const QPointF point(static_cast<double>(i) * kWidth / static_cast<double>(count), y);
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

QPainterPath markerPath(int totalSeconds, int currentSecond)
{
    QPainterPath path;
    if (totalSeconds <= 0)
        return path;
    const double x = kWidth * std::clamp(static_cast<double>(currentSecond) / totalSeconds, 0.0, 1.0);
    path.moveTo(x, 10);
    path.lineTo(x, 80);
    return path;
}

} // namespace GSensorGraph
