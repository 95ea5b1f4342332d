#pragma once

#include "dashcam/GeoPoint.h"

#include <QPointF>
#include <QSize>

// Web Mercator as slippy-map tiles use it: world pixels of 256-pixel tiles at a zoom level.
namespace MapProjection {

constexpr int kTileSize = 256;
constexpr int kMinZoom = 1;
constexpr int kMaxZoom = 19;

QPointF worldPixel(const GeoPoint& point, int zoom);
GeoPoint geoPoint(const QPointF& worldPixel, int zoom);
// The highest zoom at which a region of these spans fits in `viewSize`.
int zoomToFit(const MapRegion& region, const QSize& viewSize);

} // namespace MapProjection
