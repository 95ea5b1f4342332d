#pragma once

#include "telemetry/TelemetrySource.h"

#include <filesystem>
#include <memory>

class ByteSource;

// Chooses the reader of a recording by looking at its boxes (or its AVI header), not its
// name: the AVI side streams, `moov/gps ` freeGPS blocks, a `camm` track, a `free` box of
// NMEA; failing those, a GPS log beside the movie. None when the file has no telemetry a
// reader knows. `bytes` must outlive the source.
std::unique_ptr<TelemetrySource> telemetrySourceFor(const std::filesystem::path& movie, const ByteSource& bytes);

// Reads the telemetry of the recording at `movie` with the reader its contents call for. A
// movie without telemetry gives an empty track; one whose telemetry cannot be read (an MP4
// cut short before its `moov`) says so in its problems.
TelemetryTrack readTelemetryTrack(const std::filesystem::path& movie);
