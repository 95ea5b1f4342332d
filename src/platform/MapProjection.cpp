#include "platform/MapProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace MapProjection {

namespace {
constexpr double kMaxLatitude = 85.05112878;

double worldSize(int zoom)
{
    return kTileSize * std::ldexp(1.0, zoom);
}
} // namespace

QPointF worldPixel(const GeoPoint& point, int zoom)
{
    const double latitude = std::clamp(point.latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
    const double x = (point.longitude + 180) / 360;
    const double y = (1 - std::log(std::tan(latitude) + 1 / std::cos(latitude)) / std::numbers::pi) / 2;
    return { x * worldSize(zoom), y * worldSize(zoom) };
}

GeoPoint geoPoint(const QPointF& pixel, int zoom)
{
    const double x = pixel.x() / worldSize(zoom);
    const double y = pixel.y() / worldSize(zoom);
    const double latitude = std::atan(std::sinh(std::numbers::pi * (1 - 2 * y))) * 180 / std::numbers::pi;
    return { latitude, x * 360 - 180 };
}

int zoomToFit(const MapRegion& region, const QSize& viewSize)
{
    for (int zoom = kMaxZoom; zoom > kMinZoom; --zoom) {
        const QPointF low = worldPixel({ region.center.latitude - region.latitudeSpan / 2, region.center.longitude - region.longitudeSpan / 2 }, zoom);
        const QPointF high = worldPixel({ region.center.latitude + region.latitudeSpan / 2, region.center.longitude + region.longitudeSpan / 2 }, zoom);
        if (std::abs(high.x() - low.x()) <= viewSize.width() && std::abs(high.y() - low.y()) <= viewSize.height())
            return zoom;
    }
    return kMinZoom;
}

} // namespace MapProjection
