#pragma once

#include "telemetry/TelemetryTrack.h"

// A reader of one camera family's telemetry. Readers never throw and never read a file
// through: each fetches the ranges its family's boxes point at, and what it cannot read
// becomes a problem line beside what it could.
class TelemetrySource {
public:
    virtual ~TelemetrySource() = default;
    virtual TelemetryTrack read() const = 0;
};
