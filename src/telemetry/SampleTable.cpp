/*
 * Works out the place, size and time of each sample in a track by joining the separate tables
 * under `stbl`. The raw tables are loaded first, then sizes and chunk offsets place the samples,
 * and last the durations give them times. Counts stated in the boxes are held against the bytes
 * present or a fixed cap, and where the tables run out the list ends and is marked damaged.
 */
#include "telemetry/SampleTable.h"

#include "dashcam/ByteSource.h"
#include "telemetry/ByteOrder.h"

#include <algorithm>
#include <optional>

namespace {
// Tables of a day of telemetry at a high rate fit; larger ones are damaged.
constexpr int64_t kTableBytes = 64 << 20;
// Bounds the memory a stated count can claim; with a fixed sample size there is no list to hold
// the count against.
constexpr int64_t kMostSamples = 1 << 20;

// The payloads as read, still big-endian and with their version and count fields in front.
// `offsetBytes` is the width of one chunk offset, 4 for stco and 8 for co64.
struct Tables {
    std::string stsz;
    std::string stsc;
    std::string chunkOffsets;
    int offsetBytes = 4;
    std::string stts;
    uint32_t timeScale = 0;
};

// The number of entries a full box states, limited to what its payload holds.
int64_t entries(const std::string& payload, int64_t headerBytes, int64_t entryBytes)
{
    if (static_cast<int64_t>(payload.size()) < headerBytes)
        return 0;
    // The count is the header's last four bytes. A 40-byte payload with an 8-byte header and
    // 12-byte entries holds at most 2, whatever it states.
    const int64_t stated = ByteOrder::be32(payload.data() + headerBytes - 4);
    return std::min(stated, (static_cast<int64_t>(payload.size()) - headerBytes) / entryBytes);
}

std::optional<Tables> readTables(const ByteSource& bytes, const Mp4Box& stbl, const Mp4Box& mdia)
{
    Tables t;
    const Mp4BoxList boxes = mp4Children(bytes, stbl);
    const auto payload = [&](std::string_view type) {
        const std::optional<Mp4Box> box = boxes.find(type);
        // A missing or unreadable table becomes an empty string, which the checks below and
        // `entries` take as no entries.
        return box ? mp4Payload(bytes, *box, kTableBytes).value_or(std::string()) : std::string();
    };
    t.stsz = payload("stsz");
    t.stsc = payload("stsc");
    t.stts = payload("stts");
    t.chunkOffsets = payload("stco");
    if (t.chunkOffsets.empty()) {
        t.chunkOffsets = payload("co64");
        t.offsetBytes = 8;
    }
    const std::optional<Mp4Box> mdhd = mp4Children(bytes, mdia).find("mdhd");
    const std::optional<std::string> header = mdhd ? mp4Payload(bytes, *mdhd, 64) : std::nullopt;
    if (!header || header->empty())
        return std::nullopt;
    // Version 1 of mdhd has 64-bit creation and modification times, which moves the time scale
    // from byte 12 to 4 + 8 + 8 = 20.
    const size_t scaleAt = (*header)[0] == 1 ? 20 : 12;
    if (header->size() < scaleAt + 4)
        return std::nullopt;
    t.timeScale = ByteOrder::be32(header->data() + scaleAt);
    // Later steps rely on this: the time scale is a divisor, and `sampleSizes` reads the first 12
    // bytes of stsz unchecked. A missing stts passes and leaves the samples without times.
    if (t.timeScale == 0 || t.stsz.size() < 12 || t.stsc.empty() || t.chunkOffsets.empty())
        return std::nullopt;
    return t;
}

std::vector<int64_t> sampleSizes(const std::string& stsz)
{
    const int64_t fixed = ByteOrder::be32(stsz.data() + 4);
    const int64_t count = std::min<int64_t>(ByteOrder::be32(stsz.data() + 8), kMostSamples);
    // A nonzero size here holds for every sample, and no list follows.
    if (fixed != 0)
        return std::vector<int64_t>(static_cast<size_t>(count), fixed);
    const int64_t listed = std::min(entries(stsz, 12, 4), kMostSamples);
    std::vector<int64_t> sizes;
    for (int64_t i = 0; i < listed; ++i)
        sizes.push_back(ByteOrder::be32(stsz.data() + 12 + 4 * i));
    return sizes;
}

// Walks runs, then chunks, then samples, with one sample index running through all three. With 6
// chunks and runs (first 1, 3 each) and (first 5, 2 each), chunks 1 to 4 hold 12 samples and
// chunks 5 and 6 hold 4.
void placeSamples(const Tables& t, SampleTable& table)
{
    const std::vector<int64_t> sizes = sampleSizes(t.stsz);
    const int64_t chunks = entries(t.chunkOffsets, 8, t.offsetBytes);
    const int64_t runs = entries(t.stsc, 8, 12);
    size_t sample = 0;
    for (int64_t run = 0; run < runs && sample < sizes.size(); ++run) {
        const char* entry = t.stsc.data() + 8 + 12 * run;
        const int64_t first = ByteOrder::be32(entry) - 1;
        const int64_t perChunk = ByteOrder::be32(entry + 4);
        // A run lasts until the next run's first chunk; the last one reaches the end of the offset
        // table. Chunk numbers in the box start at 1, hence the subtraction.
        const int64_t last = run + 1 < runs ? ByteOrder::be32(entry + 12) - 1 : chunks;
        for (int64_t chunk = std::max<int64_t>(first, 0); chunk < std::min(last, chunks) && sample < sizes.size(); ++chunk) {
            int64_t offset = static_cast<int64_t>(ByteOrder::big(t.chunkOffsets.data() + 8 + t.offsetBytes * chunk, t.offsetBytes));
            for (int64_t i = 0; i < perChunk && sample < sizes.size(); ++i, ++sample) {
                table.samples.push_back({ offset, sizes[sample], 0 });
                // Samples in a chunk lie back to back, so each starts where the one before it
                // ended.
                offset += sizes[sample];
            }
        }
    }
    table.damaged = table.samples.size() != sizes.size();
}

// Needs the samples already placed. At a time scale of 1000, a run of 3 with duration 500 gives 0,
// 0.5 and 1 s, and the next run goes on from 1.5 s.
void timeSamples(const Tables& t, SampleTable& table)
{
    const int64_t runs = entries(t.stts, 8, 8);
    size_t sample = 0;
    double time = 0;
    for (int64_t run = 0; run < runs && sample < table.samples.size(); ++run) {
        const int64_t count = ByteOrder::be32(t.stts.data() + 8 + 8 * run);
        const double delta = static_cast<double>(ByteOrder::be32(t.stts.data() + 12 + 8 * run)) / t.timeScale;
        for (int64_t i = 0; i < count && sample < table.samples.size(); ++i, ++sample) {
            table.samples[sample].seconds = time;
            time += delta;
        }
    }
    if (sample < table.samples.size()) {
        // Samples the durations do not reach are dropped, as they would otherwise all claim second
        // 0.
        table.samples.resize(sample);
        table.damaged = true;
    }
}

std::string sampleFormat(const ByteSource& bytes, const Mp4Box& stbl)
{
    const std::optional<Mp4Box> stsd = mp4Children(bytes, stbl).find("stsd");
    const std::optional<std::string> payload = stsd ? mp4Payload(bytes, *stsd, 16) : std::nullopt;
    // The type follows the version and flags, the entry count and the first entry's size, four
    // bytes each.
    return payload && payload->size() >= 16 ? payload->substr(12, 4) : std::string();
}
} // namespace

SampleTable readSampleTable(const ByteSource& bytes, const Mp4Box& trak)
{
    SampleTable table;
    const std::optional<Mp4Box> mdia = mp4Find(bytes, trak, { "mdia" });
    const std::optional<Mp4Box> stbl = mdia ? mp4Find(bytes, *mdia, { "minf", "stbl" }) : std::nullopt;
    if (!stbl)
        return table;
    // Read before the tables, so that the format is known even when they are unusable.
    table.format = sampleFormat(bytes, *stbl);
    const std::optional<Tables> tables = readTables(bytes, *stbl, *mdia);
    if (!tables) {
        table.damaged = true;
        return table;
    }
    placeSamples(*tables, table);
    timeSamples(*tables, table);
    return table;
}
