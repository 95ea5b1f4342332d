#pragma once

#include "dashcam/GpsTrack.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// One moment of a GPS receiver's log: the RMC sentence of a time, with the position and
// altitude of the GGA sentence of the same time where there is one.
struct NmeaReading {
    std::optional<int64_t> timecodeMs; // the "[ms]" a camera writes before the sentence
    GpsTrackPoint point;               // `second` left 0; the fix needs status "A" and a position
};

struct NmeaLog {
    std::vector<NmeaReading> readings;
    int badChecksums = 0; // sentences dropped because their "*hh" did not match
};

struct TimedFix;

// Reads RMC and GGA sentences (any talker) from text, one per line, NUL padding and other
// lines ignored.
NmeaLog parseNmeaLog(std::string_view text);

// The readings on the recording's clock: by their time codes from `startMs` where both are
// known, else by their time from the first timed reading, else one a second.
std::vector<TimedFix> placeNmeaReadings(const NmeaLog& log, std::optional<int64_t> startMs);
