#pragma once

#include "telemetry/TelemetryTrack.h"

#include <optional>
#include <string_view>

// One "freeGPS " block of the cameras that index them from `moov/gps `, read in whichever of
// the unencrypted layouts it has (the block starts with its own box header).
struct FreeGpsBlock {
    enum class Kind {
        Fix,     // a reading; `point.hasFix` false for a void ('V') one
        Unknown, // an encrypted or unknown layout
        NotGps,  // the bytes are not a freeGPS block at all
    };

    Kind kind = Kind::NotGps;
    GpsTrackPoint point;
    std::optional<GSensorSample> gSensor;
};

// `block` holds the block's first bytes (up to its size, at most kFreeGpsBytes).
FreeGpsBlock readFreeGpsBlock(std::string_view block);

constexpr int kFreeGpsBytes = 256;
