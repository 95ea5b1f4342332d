#pragma once

#include "telemetry/TelemetryTrack.h"

#include <string>
#include <string_view>

struct GpxTrack {
    std::vector<TimedFix> fixes; // on the clock of the first point's time
    std::string problem;         // why the document could not be read to its end
};

// The track points (and route or way points, when it has no track) of a GPX document: position,
// time, elevation, and speed and course where an extension or a GPX 1.0 element gives them.
GpxTrack parseGpxTrack(std::string_view document);
