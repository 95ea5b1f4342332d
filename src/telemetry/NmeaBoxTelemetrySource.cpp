/*
 * Recognises a `free` box by its children and turns them into a track. The probe picks the box
 * from the top-level list, and a source built on it then reads the start time, the NMEA text and
 * the G-sensor records independently, so a missing child leaves its own part empty and the rest
 * still comes through. GPS text goes through the NMEA parser and is placed against the start
 * before it becomes fixes.
 */
#include "telemetry/NmeaBoxTelemetrySource.h"

#include "dashcam/ByteSource.h"
#include "telemetry/ByteOrder.h"
#include "telemetry/NmeaLog.h"

#include <set>

namespace {
constexpr int64_t kMostLogBytes = 16 << 20;
constexpr int64_t kGSensorRecord = 10;
constexpr uint32_t kNoTimecode = 0xffffffff;

// Each record is a big-endian 32-bit time in milliseconds and three signed 16-bit axes in tenths:
// 1500 and -12 become 1.5 s and -1.2. A tail shorter than ten bytes is ignored, and the all-ones
// time code ends the list early.
std::vector<GSensorSample> gSensorRecords(const std::string& payload)
{
    std::vector<GSensorSample> samples;
    for (size_t pos = 0; pos + kGSensorRecord <= payload.size(); pos += kGSensorRecord) {
        const char* r = payload.data() + pos;
        const uint32_t timecode = ByteOrder::be32(r);
        if (timecode == kNoTimecode)
            break;
        samples.push_back({ timecode / 1000.0, ByteOrder::be16s(r + 4) / 10.0f, ByteOrder::be16s(r + 6) / 10.0f, ByteOrder::be16s(r + 8) / 10.0f });
    }
    return samples;
}
} // namespace

std::optional<Mp4Box> NmeaBoxTelemetrySource::probe(const ByteSource& bytes, const Mp4BoxList& topLevel)
{
    static const std::set<std::string> kFirstChildren { "cprt", "sttm", "ptnm", "ptrh", "thum", "gps ", "3gf " };
    for (const Mp4Box& box : topLevel.boxes) {
        if (box.type != "free")
            continue;
        // A plain `free` box is ordinary padding, so both a known first child and a GPS or
        // G-sensor child among the first 16 are required.
        const Mp4BoxList children = mp4Children(bytes, box, 16);
        if (!children.boxes.empty() && kFirstChildren.count(children.boxes.front().type) > 0
            && (children.find("gps ") || children.find("3gf ")))
            return box;
    }
    return std::nullopt;
}

TelemetryTrack NmeaBoxTelemetrySource::read() const
{
    TelemetryTrack track;
    track.family = "nmea-box";
    const Mp4BoxList children = mp4Children(mBytes, mFreeBox);
    if (children.cutShort)
        track.problems.push_back("the GPS box is cut short");
    // Stays empty unless all eight bytes were read; placement then falls back to the sentences'
    // own times.
    std::optional<int64_t> startMs;
    if (const std::optional<Mp4Box> sttm = children.find("sttm")) {
        const std::optional<std::string> value = mp4Payload(mBytes, *sttm, 8);
        if (value && value->size() == 8)
            startMs = static_cast<int64_t>(ByteOrder::be64(value->data()));
    }
    if (const std::optional<Mp4Box> gps = children.find("gps ")) {
        const std::optional<std::string> text = mp4Payload(mBytes, *gps, kMostLogBytes);
        const NmeaLog log = parseNmeaLog(text.value_or(std::string()));
        if (log.badChecksums > 0)
            track.problems.push_back(std::to_string(log.badChecksums) + " GPS sentences with a wrong checksum left out");
        track.setFixes(placeNmeaReadings(log, startMs));
    }
    if (const std::optional<Mp4Box> gSensor = children.find("3gf "))
        track.setGSensor(gSensorRecords(mp4Payload(mBytes, *gSensor, kMostLogBytes).value_or(std::string())));
    return track;
}
