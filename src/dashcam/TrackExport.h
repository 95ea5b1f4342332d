#pragma once

#include "dashcam/GpsTrack.h"

#include <QByteArray>
#include <QString>

#include <vector>

// What one recording contributes to an export.
struct RecordingTrack {
    QString name; // the recording's file name
    std::vector<GpsTrackPoint> points;
    std::vector<float> gSensorX;
    std::vector<float> gSensorY;
    std::vector<float> gSensorZ;
    double durationSeconds = 0;
};

namespace TrackExport {

// GPX 1.1: one track per recording, a point per second with a fix (time, position, and speed
// in m/s in the Garmin track-point extension).
QByteArray gpx(const std::vector<RecordingTrack>& tracks);
// KML 2.2: one line per recording through the seconds with a fix.
QByteArray kml(const std::vector<RecordingTrack>& tracks);
// CSV: a row per GPS second (those without a fix marked "V", without position) and a row per
// G-sensor sample.
QByteArray csv(const std::vector<RecordingTrack>& tracks);

} // namespace TrackExport
