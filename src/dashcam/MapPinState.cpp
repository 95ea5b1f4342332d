/*
 * Keeps the map's region and pin in step with the GPS position. refreshMapUIItem compares the
 * current coordinate text with that of the last move, converts it on a change and passes it to
 * setMapPinItemWithLati, which sets pin and region together. setMapItemWithLati moves only the
 * region.
 */
#include "dashcam/MapPinState.h"

#include "dashcam/CoordinateFormat.h"
#include "dashcam/GpsState.h"
#include "dashcam/LeadingNumber.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kRegionSpanDegrees = 0.02;
constexpr double kPinRegionMeters = 400;
constexpr double kMetersPerDegreeLatitude = 111320;

std::optional<GeoPoint> pointFrom(const std::optional<QString>& latitude, const std::optional<QString>& longitude,
                                  const GeoPoint& fallback)
{
    // Missing and empty differ: a missing coordinate takes its own fallback, while one empty
    // coordinate rejects the whole point.
    if ((latitude && latitude->isEmpty()) || (longitude && longitude->isEmpty()))
        return std::nullopt;
    return GeoPoint { latitude ? leadingNumber(*latitude) : fallback.latitude,
                      longitude ? leadingNumber(*longitude) : fallback.longitude };
}
} // namespace

const GeoPoint MapPinState::kDefaultRegionCenter { 37.5555316, 126.9714326 };
const GeoPoint MapPinState::kDefaultPin { 3.230525, 101.689161 };

MapPinState::MapPinState()
{
    // Two missing values centre the map on the default region; no pin is placed yet.
    setMapItemWithLati(std::nullopt, std::nullopt);
}

void MapPinState::setMapItemWithLati(const std::optional<QString>& latitude, const std::optional<QString>& longitude)
{
    const std::optional<GeoPoint> center = pointFrom(latitude, longitude, kDefaultRegionCenter);
    if (!center)
        return;
    mRegion = { *center, kRegionSpanDegrees, kRegionSpanDegrees };
}

void MapPinState::setMapPinItemWithLati(const std::optional<QString>& latitude, const std::optional<QString>& longitude)
{
    const std::optional<GeoPoint> point = pointFrom(latitude, longitude, kDefaultPin);
    if (!point)
        return;
    mMapPin = point;
    const double latitudeSpan = kPinRegionMeters / kMetersPerDegreeLatitude;
    // A degree of longitude shrinks with the cosine of the latitude: at 60° the cosine is 0.5, so
    // the longitude span is twice the latitude span. The floor of 0.01 keeps the quotient bounded
    // near the poles.
    const double cosine = std::max(std::cos(point->latitude * std::numbers::pi / 180), 0.01);
    mRegion = { *point, latitudeSpan, latitudeSpan / cosine };
}

void MapPinState::refreshMapUIItem(GpsState& gps)
{
    if (gps.mBeforeLatitude == gps.mCurrLatitude && gps.mBeforeLongitude == gps.mCurrLongitude)
        return;
    gps.mBeforeLatitude = gps.mCurrLatitude;
    gps.mBeforeLongitude = gps.mCurrLongitude;
    // The old pin goes first, because setMapPinItemWithLati returns early on an empty value and
    // would leave it standing. The region then stays where it was.
    mMapPin.reset();
    setMapPinItemWithLati(decimalDegrees(gps.mCurrLatitude, gps.mCurrLatiHemi, CoordinateAxis::Latitude),
                          decimalDegrees(gps.mCurrLongitude, gps.mCurrLongHemi, CoordinateAxis::Longitude));
}
