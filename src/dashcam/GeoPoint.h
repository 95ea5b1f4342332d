#pragma once

// A position in decimal degrees; south and west negative.
struct GeoPoint {
    double latitude = 0;
    double longitude = 0;

    bool operator==(const GeoPoint&) const = default;
};

// The part of the map to show: a centre and its extent in degrees.
struct MapRegion {
    GeoPoint center;
    double latitudeSpan = 0;
    double longitudeSpan = 0;

    bool operator==(const MapRegion&) const = default;
};
