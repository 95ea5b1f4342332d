#pragma once

#include "dashcam/GpsTrack.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// When a recording started, as its name and its GPS track tell it.

// The camera's clock at the start, from a name such as "evt0_20261215_081502_F_0001.avi"
// (date in token 1, time in token 2). The camera's time zone is unknown: the reading is
// carried as a UTC time, as written.
std::optional<QDateTime> recordingNameTime(const QString& fileName);

// UTC time of the recording's first second, from the first second with a fix and a time.
std::optional<QDateTime> gpsStartTime(const std::vector<GpsTrackPoint>& track);
