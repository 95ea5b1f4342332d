#pragma once

#include "dashcam/GeoPoint.h"

#include <QString>

#include <optional>

class GpsState;

// Where the map is centred and where its pin stands. The map view shows this state.
class MapPinState {
public:
    MapPinState();

    // Centres the map with a span of 0.02°; a missing value takes the default region's,
    // an empty one leaves the map as it is.
    void setMapItemWithLati(const std::optional<QString>& latitude, const std::optional<QString>& longitude);
    // Places the pin and shows 400 m around it; a missing value takes the default pin's,
    // an empty one places no pin.
    void setMapPinItemWithLati(const std::optional<QString>& latitude, const std::optional<QString>& longitude);
    // Moves the pin to the GPS position when that changed since the last move; a position
    // that cannot be read removes the pin.
    void refreshMapUIItem(GpsState& gps);

    const std::optional<GeoPoint>& pin() const { return mMapPin; }
    const MapRegion& region() const { return mRegion; }

    static const GeoPoint kDefaultRegionCenter;
    static const GeoPoint kDefaultPin;

private:
    std::optional<GeoPoint> mMapPin;
    MapRegion mRegion;
};
