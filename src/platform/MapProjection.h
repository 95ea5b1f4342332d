#pragma once

#include "dashcam/GeoPoint.h"

#include <QPointF>
#include <QSize>

#include <optional>
#include <vector>

// Web Mercator as slippy-map tiles use it: world pixels of 256-pixel tiles at a zoom level.
namespace MapProjection {

constexpr int kTileSize = 256;
constexpr int kMinZoom = 1;
constexpr int kMaxZoom = 19;
// Fitting a route of one place, or a few metres, stops here: streets still show around it.
constexpr int kMaxFitZoom = 17;

// What the map shows: the point at the centre of the view and the zoom level.
struct Camera {
    GeoPoint center;
    int zoom = kMinZoom;

    bool operator==(const Camera&) const = default;
};

QPointF worldPixel(const GeoPoint& point, int zoom);
GeoPoint geoPoint(const QPointF& worldPixel, int zoom);
// The highest zoom at which a region of these spans fits in `viewSize`.
int zoomToFit(const MapRegion& region, const QSize& viewSize);
// The view that shows all `points` inside `viewSize`, centred on them; none without points.
std::optional<Camera> cameraShowing(const std::vector<GeoPoint>& points, const QSize& viewSize);

} // namespace MapProjection
