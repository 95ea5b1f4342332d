/*
 * Picks one telemetry reader by content and runs it. The AVI test comes first, then the boxes of
 * an ISO media movie, and a log beside the movie is the last resort, tried for other kinds of file
 * as well. The first match wins and sources are not combined. When nothing matches, the boxes are
 * looked at again to tell a movie cut short from one without telemetry.
 */
#include "telemetry/TelemetryProbe.h"

#include "dashcam/FileByteSource.h"
#include "telemetry/AviTelemetrySource.h"
#include "telemetry/CammTelemetrySource.h"
#include "telemetry/FreeGpsTelemetrySource.h"
#include "telemetry/NmeaBoxTelemetrySource.h"
#include "telemetry/SidecarTelemetrySource.h"

#include <set>

namespace {
// Files that interleave their GPS blocks as top-level boxes hold a few per second.
constexpr size_t kMostTopLevelBoxes = 1 << 16;

// Judges by the first box alone; its type must be one that commonly opens such a movie.
bool isIsoMedia(const Mp4BoxList& topLevel)
{
    static const std::set<std::string> kLeading { "ftyp", "moov", "mdat", "free", "skip", "wide", "pnot", "uuid" };
    return !topLevel.boxes.empty() && kLeading.count(topLevel.boxes.front().type) > 0;
}

// Order matters when a movie carries several kinds: GPS blocks in `moov` win over a `camm` track,
// and both win over a `free` box, which is the one kind that can be found without a `moov`.
std::unique_ptr<TelemetrySource> isoMediaSource(const ByteSource& bytes, const Mp4BoxList& topLevel)
{
    if (const std::optional<Mp4Box> moov = topLevel.find("moov")) {
        if (const std::optional<Mp4Box> gps = FreeGpsTelemetrySource::probe(bytes, *moov))
            return std::make_unique<FreeGpsTelemetrySource>(bytes, *gps);
        if (const std::optional<Mp4Box> trak = CammTelemetrySource::probe(bytes, *moov))
            return std::make_unique<CammTelemetrySource>(bytes, *moov, *trak);
    }
    if (const std::optional<Mp4Box> free = NmeaBoxTelemetrySource::probe(bytes, topLevel))
        return std::make_unique<NmeaBoxTelemetrySource>(bytes, *free);
    return nullptr;
}
} // namespace

std::unique_ptr<TelemetrySource> telemetrySourceFor(const std::filesystem::path& movie, const ByteSource& bytes)
{
    if (AviTelemetrySource::probe(bytes))
        return std::make_unique<AviTelemetrySource>(bytes);
    // The limit is raised above the default so that a `moov` behind thousands of interleaved boxes
    // is still listed.
    const Mp4BoxList topLevel = mp4Boxes(bytes, 0, bytes.length(), kMostTopLevelBoxes);
    if (isIsoMedia(topLevel)) {
        if (std::unique_ptr<TelemetrySource> source = isoMediaSource(bytes, topLevel))
            return source;
    }
    if (const std::optional<std::filesystem::path> sidecar = SidecarTelemetrySource::probe(movie))
        return std::make_unique<SidecarTelemetrySource>(*sidecar);
    return nullptr;
}

TelemetryTrack readTelemetryTrack(const std::filesystem::path& movie)
{
    const FileByteSource bytes(movie.string());
    if (!bytes.isOpen()) {
        TelemetryTrack track;
        track.problems.push_back("cannot be read");
        return track;
    }
    // The source may keep a reference to `bytes`, so it is used up here while the local is alive.
    if (const std::unique_ptr<TelemetrySource> source = telemetrySourceFor(movie, bytes))
        return source->read();
    TelemetryTrack track;
    const Mp4BoxList topLevel = mp4Boxes(bytes, 0, bytes.length(), kMostTopLevelBoxes);
    // Reached when no log lies beside the movie either, so a movie without an index but with such
    // a log gives that log's readings.
    if (isIsoMedia(topLevel) && !topLevel.find("moov"))
        track.problems.push_back("its telemetry is unreadable: the movie has no index (moov box); the recording was cut short");
    return track;
}
