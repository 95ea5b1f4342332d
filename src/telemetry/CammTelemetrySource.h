#pragma once

#include "telemetry/Mp4Box.h"
#include "telemetry/TelemetrySource.h"

class ByteSource;

// Cameras that write a timed-metadata track of `camm` records: type 5 (position) and 6 (time,
// fix, position and velocity) for the GPS, type 3 (acceleration) for the G-sensor.
class CammTelemetrySource : public TelemetrySource {
public:
    CammTelemetrySource(const ByteSource& bytes, const Mp4Box& moov, const Mp4Box& trak) : mBytes(bytes), mMoov(moov), mTrak(trak) {}

    // The first track whose samples are `camm` records.
    static std::optional<Mp4Box> probe(const ByteSource& bytes, const Mp4Box& moov);
    TelemetryTrack read() const override;

private:
    const ByteSource& mBytes;
    Mp4Box mMoov;
    Mp4Box mTrak;
};
