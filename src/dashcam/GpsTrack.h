#pragma once

#include "dashcam/GeoPoint.h"

#include <QDateTime>

#include <optional>
#include <vector>

struct RecordingTelemetry;

// One second of a recording's GPS track.
struct GpsTrackPoint {
    int second = 0;                   // from the start of the recording
    bool hasFix = false;              // status "A", a readable position and a sound checksum
    GeoPoint position;                // valid with the fix
    std::optional<double> speedKnots; // with the fix, when the sentence gives one
    std::optional<double> courseDegrees;
    std::optional<double> altitudeMeters; // where the receiver gives one
    QDateTime time;                   // UTC from the sentence; invalid when it has none
};

// The track of a recording: one point per GPS sentence, in order.
std::vector<GpsTrackPoint> gpsTrack(const RecordingTelemetry& telemetry);

// The positions of the seconds with a fix: the route driven.
std::vector<GeoPoint> routeOf(const std::vector<GpsTrackPoint>& track);
