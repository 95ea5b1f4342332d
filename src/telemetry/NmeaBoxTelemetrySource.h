#pragma once

#include "telemetry/Mp4Box.h"
#include "telemetry/TelemetrySource.h"

class ByteSource;

// The cameras that keep a top-level `free` box of their own boxes: `sttm` (the start, Unix
// milliseconds), `gps ` (NMEA lines after "[ms]" time codes) and `3gf ` (G-sensor records).
class NmeaBoxTelemetrySource : public TelemetrySource {
public:
    NmeaBoxTelemetrySource(const ByteSource& bytes, const Mp4Box& freeBox) : mBytes(bytes), mFreeBox(freeBox) {}

    static std::optional<Mp4Box> probe(const ByteSource& bytes, const Mp4BoxList& topLevel);
    TelemetryTrack read() const override;

private:
    const ByteSource& mBytes;
    Mp4Box mFreeBox;
};
