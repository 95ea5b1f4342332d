#pragma once

#include "telemetry/TelemetrySource.h"

class ByteSource;

// The AVI family: GPS sentences and G-sensor samples in the camera's own side streams.
class AviTelemetrySource : public TelemetrySource {
public:
    explicit AviTelemetrySource(const ByteSource& bytes) : mBytes(bytes) {}

    // The camera's files start with a RIFF AVI header and hold their movie list at 4096.
    static bool probe(const ByteSource& bytes);
    TelemetryTrack read() const override;

private:
    const ByteSource& mBytes;
};
