#pragma once

#include "telemetry/Mp4Box.h"
#include "telemetry/TelemetrySource.h"

class ByteSource;

// The cameras whose `moov/gps ` box lists (offset, size) pairs of "freeGPS " blocks, one per
// second, wherever in the file they lie.
class FreeGpsTelemetrySource : public TelemetrySource {
public:
    FreeGpsTelemetrySource(const ByteSource& bytes, const Mp4Box& gpsBox) : mBytes(bytes), mGpsBox(gpsBox) {}

    static std::optional<Mp4Box> probe(const ByteSource& bytes, const Mp4Box& moov);
    TelemetryTrack read() const override;

private:
    const ByteSource& mBytes;
    Mp4Box mGpsBox;
};
