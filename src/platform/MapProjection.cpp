/*
 * Converts between latitude/longitude and world pixels, whose origin is the north-west corner with
 * y growing southwards, and picks zoom levels from sizes measured in those pixels. The two fitting
 * functions build on the two conversions and hold no state.
 */
#include "platform/MapProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace MapProjection {

namespace {
// At this latitude the projected world becomes a square; nearer the poles y would run to infinity.
constexpr double kMaxLatitude = 85.05112878;

double worldSize(int zoom)
{
    return kTileSize * std::ldexp(1.0, zoom);
}
} // namespace

// Latitude 0, longitude 0 at zoom 1 gives x = y = 0.5 of 512, so pixel (256, 256).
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
    // Also the answer when the region is too large even for this level.
    return kMinZoom;
}

std::optional<Camera> cameraShowing(const std::vector<GeoPoint>& points, const QSize& viewSize)
{
    if (points.empty())
        return std::nullopt;
    // World pixels at zoom 0 scale by 2 per level, so one bounding box serves every zoom.
    QPointF low = worldPixel(points.front(), 0);
    QPointF high = low;
    for (const GeoPoint& point : points) {
        const QPointF p = worldPixel(point, 0);
        low = { std::min(low.x(), p.x()), std::min(low.y(), p.y()) };
        high = { std::max(high.x(), p.x()), std::max(high.y(), p.y()) };
    }
    int zoom = kMaxFitZoom;
    // A box 0.5 pixels wide at zoom 0 in a view 600 wide stops at zoom 10: 0.5 * 1024 = 512 fits,
    // 0.5 * 2048 = 1024 does not.
    while (zoom > kMinZoom && ((high.x() - low.x()) * std::ldexp(1.0, zoom) > viewSize.width()
                               || (high.y() - low.y()) * std::ldexp(1.0, zoom) > viewSize.height()))
        --zoom;
    // The middle is taken in pixels, not degrees, because latitude is not linear on the map.
    return Camera { geoPoint((low + high) / 2, 0), zoom };
}

} // namespace MapProjection
