#include "dashcam/GSensorGraph.h"

#include <cmath>

namespace GSensorGraph {

QPainterPath seriesPath(const std::vector<float>& values, float offset)
{
    QPainterPath path;
    const auto count = static_cast<int64_t>(values.size());
    const int64_t divisor = count < 200 ? 1 : count / 200;
    for (int64_t i = 0; i < count; ++i) {
        float y = values[i] * 20.0f + offset;
        // A sample that is not a number (a broken chunk) is drawn at rest.
        if (!std::isfinite(y))
            y = offset;
        const QPointF point(static_cast<double>(i / divisor), y);
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

QPainterPath markerPath(int totalSeconds, int currentSecond)
{
    QPainterPath path;
    if (totalSeconds <= 0)
        return path;
    const int step = std::max(200 / totalSeconds, 1);
    const double x = static_cast<double>(currentSecond) * step;
    path.moveTo(x, 10);
    path.lineTo(x, 80);
    return path;
}

} // namespace GSensorGraph
