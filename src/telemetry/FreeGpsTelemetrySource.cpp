/*
 * Reads a list of block positions from one box, then fetches and decodes the blocks one by one.
 * The entry's index serves as its time in seconds. A block that cannot be used is counted by cause
 * and skipped, and the counts become the track's problems once the walk is over.
 */
#include "telemetry/FreeGpsTelemetrySource.h"

#include "dashcam/ByteSource.h"
#include "telemetry/ByteOrder.h"
#include "telemetry/FreeGpsBlock.h"

#include <algorithm>

namespace {
// A day of blocks at one a second; a larger list is damaged.
constexpr int64_t kMostBlocks = 24 * 3600;

// Why blocks were skipped; each skipped block adds to just one of these.
struct BlockCounts {
    int outside = 0;
    int notGps = 0;
    int unknown = 0;
};

void report(const BlockCounts& counts, size_t blocks, std::vector<std::string>& problems)
{
    const std::string of = " of " + std::to_string(blocks) + " GPS blocks";
    if (counts.outside > 0)
        problems.push_back(std::to_string(counts.outside) + of + " lie outside the file");
    if (counts.notGps > 0)
        problems.push_back(std::to_string(counts.notGps) + of + " point at other data");
    if (counts.unknown > 0)
        problems.push_back(std::to_string(counts.unknown) + of + " are enciphered or of an unknown layout");
}
} // namespace

std::optional<Mp4Box> FreeGpsTelemetrySource::probe(const ByteSource& bytes, const Mp4Box& moov)
{
    return mp4Children(bytes, moov).find("gps ");
}

TelemetryTrack FreeGpsTelemetrySource::read() const
{
    TelemetryTrack track;
    track.family = "freegps";
    // The limit comes to 691208 bytes, so a damaged box size cannot demand a huge buffer.
    const std::optional<std::string> list = mp4Payload(mBytes, mGpsBox, 8 + 8 * kMostBlocks);
    if (!list || list->size() < 8) {
        track.problems.push_back("the GPS block list cannot be read");
        return track;
    }
    const int64_t listed = ByteOrder::be32(list->data() + 4);
    // The stored count is not relied on alone: a payload of 88 bytes has room for (88 - 8) / 8 =
    // 10 entries, even if 12 are listed.
    const int64_t count = std::min(listed, static_cast<int64_t>(list->size() - 8) / 8);
    std::vector<TimedFix> readings;
    std::vector<GSensorSample> gSensor;
    BlockCounts counts;
    std::string block;
    for (int64_t i = 0; i < count; ++i) {
        // Entries are 8 bytes each after an 8-byte head: entry 2 has its offset at 24 and its size
        // at 28.
        const int64_t offset = ByteOrder::be32(list->data() + 8 + 8 * i);
        // The decoder needs no more than the first kFreeGpsBytes, and pads shorter blocks itself.
        const int64_t size = std::min<int64_t>(ByteOrder::be32(list->data() + 12 + 8 * i), kFreeGpsBytes);
        block.resize(static_cast<size_t>(size));
        if (!mBytes.read(offset, block.data(), size)) {
            ++counts.outside;
            continue;
        }
        const FreeGpsBlock read = readFreeGpsBlock(block);
        if (read.kind == FreeGpsBlock::Kind::NotGps) {
            ++counts.notGps;
            continue;
        }
        if (read.kind == FreeGpsBlock::Kind::Unknown) {
            ++counts.unknown;
            continue;
        }
        // Skipped blocks still use up their index, so the readings after a gap keep their place in
        // time.
        readings.push_back({ static_cast<double>(i), read.point });
        if (read.gSensor)
            gSensor.push_back(*read.gSensor);
    }
    if (listed > count)
        track.problems.push_back("the GPS block list is cut short: " + std::to_string(count) + " of " + std::to_string(listed));
    report(counts, static_cast<size_t>(count), track.problems);
    track.setFixes(readings);
    track.setGSensor(gSensor);
    return track;
}
