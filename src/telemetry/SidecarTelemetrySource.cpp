/*
 * Finds a log that shares the movie's base name and reads it into a track. The probe tries names
 * on disk and returns a path; reading then loads the text into memory at once, picks the GPX or
 * NMEA parser by the extension and stores the placed readings. Failures become problem lines that
 * begin with the log's name, and no exception is needed to report them.
 */
#include "telemetry/SidecarTelemetrySource.h"

#include "dashcam/FileByteSource.h"
#include "telemetry/GpxTrack.h"
#include "telemetry/NmeaLog.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {
// A day of NMEA at one second is about 13 MiB; more than this is not a camera's log.
constexpr int64_t kMostBytes = 16 << 20;
// In order of preference: the first one found beside the movie is used.
constexpr std::array<const char*, 4> kExtensions { ".nmea", ".gps", ".log", ".gpx" };

// The characters pass as unsigned because tolower is undefined for negative values, which a plain
// char may hold.
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}
} // namespace

std::optional<std::filesystem::path> SidecarTelemetrySource::probe(const std::filesystem::path& movie)
{
    std::error_code error;
    for (const char* extension : kExtensions) {
        // Both spellings are tried for file systems that tell case apart: for clip.mp4 first
        // clip.nmea, then clip.NMEA.
        for (const std::string& spelled : { std::string(extension), upper(extension) }) {
            const std::filesystem::path candidate = std::filesystem::path(movie).replace_extension(spelled);
            // The comparison keeps a movie from being taken for its own log. With the error code
            // given, a path that cannot be examined counts as absent and does not throw.
            if (candidate != movie && std::filesystem::is_regular_file(candidate, error))
                return candidate;
        }
    }
    return std::nullopt;
}

TelemetryTrack SidecarTelemetrySource::read() const
{
    TelemetryTrack track;
    const bool gpx = lower(mSidecar.extension().string()) == ".gpx";
    track.family = gpx ? "gpx-sidecar" : "nmea-sidecar";
    const FileByteSource file(mSidecar.string());
    const std::string name = mSidecar.filename().string();
    if (!file.isOpen()) {
        track.problems.push_back(name + " cannot be read");
        return track;
    }
    // Memory is bounded by the cap; a longer log is parsed up to it and the cut is reported below.
    const int64_t size = std::min(file.length(), kMostBytes);
    std::string text(static_cast<size_t>(size), '\0');
    if (!file.read(0, text.data(), size)) {
        track.problems.push_back(name + " cannot be read");
        return track;
    }
    if (file.length() > kMostBytes)
        track.problems.push_back(name + " is larger than 16 MiB; only its start is read");
    if (gpx) {
        const GpxTrack read = parseGpxTrack(text);
        if (!read.problem.empty())
            track.problems.push_back(name + ": " + read.problem);
        track.setFixes(read.fixes);
    } else {
        const NmeaLog log = parseNmeaLog(text);
        if (log.badChecksums > 0)
            track.problems.push_back(name + ": " + std::to_string(log.badChecksums) + " sentences with a wrong checksum left out");
        // A log beside the movie states no recording start, so its first timed reading becomes
        // second 0.
        track.setFixes(placeNmeaReadings(log, std::nullopt));
    }
    if (track.fixes.empty())
        track.problems.push_back(name + " holds no GPS readings");
    return track;
}
