#pragma once

#include "telemetry/TelemetrySource.h"

#include <filesystem>
#include <optional>

// A GPS log beside the movie with the same base name: NMEA (".nmea", ".gps", ".log") or GPX.
class SidecarTelemetrySource : public TelemetrySource {
public:
    explicit SidecarTelemetrySource(std::filesystem::path sidecar) : mSidecar(std::move(sidecar)) {}

    static std::optional<std::filesystem::path> probe(const std::filesystem::path& movie);
    TelemetryTrack read() const override;

private:
    std::filesystem::path mSidecar;
};
