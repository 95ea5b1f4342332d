/*
 * Extracts frame counts, GPS sentences and G-sensor values from a recording's chunks. Chunk
 * positions come either from the index region at the end of the file or from a walk over the
 * chunks themselves, which gets past damage by searching for the next plausible header. Both give
 * offsets from the same base, so either list can go to getGPSData() and getGSensorData(). Each
 * source has its own duration method, which must run after it; both set the same field, so the
 * later call wins. Results go into parallel arrays, where one position belongs to one record.
 */
#include "dashcam/TelemetryReader.h"

#include "dashcam/ByteSource.h"
#include "dashcam/Utf8.h"

#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>

Q_LOGGING_CATEGORY(lcTelemetry, "dashview.telemetry", QtWarningMsg)

namespace {
constexpr int64_t kMoviBase = 4104;        // the list type `movi`; index offsets count from here
constexpr int64_t kFirstChunk = 4108;
// Holds 65535 whole entries of 16 bytes with 8 bytes over, so a full scan takes 16 blocks, the
// last of 4095 entries.
constexpr int64_t kIndexEntriesSpan = 1048568; // the index region less its 8-byte chunk header
constexpr int64_t kEntrySize = 16;
constexpr int64_t kEntriesPerBlock = 4096;
constexpr int64_t kGpsRecordSize = 16 + 75; // identifier, size, frame number, data size, sentence
constexpr int64_t kGSensorRecordSize = 20;  // identifier, size, X, Y, Z
constexpr int kFramesPerSecond = 30;

// Builds the value from the highest byte down, so little-endian data reads the same on any host:
// the bytes 10 02 00 00 give 0x210, or 528.
int32_t int32At(const char* p)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(p[i]);
    return static_cast<int32_t>(value);
}

uint32_t uint32At(const char* p)
{
    return static_cast<uint32_t>(int32At(p));
}

float floatAt(const char* p)
{
    const uint32_t bits = uint32At(p);
    float value;
    // Copying the bits reinterprets them as a float without breaking the aliasing rules, as a
    // pointer cast would.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Identifiers and sentences that are not text are stored empty, so that the arrays stay in step.
std::string textAt(const char* p, size_t count)
{
    const std::string_view bytes(p, count);
    if (!isValidUtf8(bytes))
        return {};
    return std::string(bytes);
}

bool isStreamId(std::string_view id)
{
    return id == "00dc" || id == "01dc" || id == "02wb" || id == "03st" || id == "04st";
}

bool isWalkedId(std::string_view id)
{
    return id == "02st" || isStreamId(id);
}

// A chunk of some stream ("##dc", "##wb", "##st", ...): the index lists streams it does not
// read too, and they do not end it.
bool isAnyStreamId(std::string_view id)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    return id.size() == 4 && digit(id[0]) && digit(id[1]) && lower(id[2]) && lower(id[3]);
}

// An entry is four fields of 4 bytes: identifier, flags, offset, size. Adding to all four arrays
// together keeps them equally long, which is why getIdxData() can log one count for each.
void append(TelemetryIndexEntries& entries, const char* entry)
{
    entries.fourCC.emplace_back(entry, 4);
    entries.flags.push_back(int32At(entry + 4));
    entries.offsets.push_back(int32At(entry + 8));
    entries.sizes.push_back(int32At(entry + 12));
}

float wholeSeconds(size_t frames)
{
    // The division is on integers and drops a part second: 1799 frames give 59, 1800 give 60.
    return static_cast<float>(frames / kFramesPerSecond);
}
} // namespace

TelemetryReader::TelemetryReader(const ByteSource& bytes, RecordingTelemetry& telemetry)
    : mBytes(bytes), mTelemetry(telemetry)
{
}

bool TelemetryReader::getIdxData()
{
    mTelemetry.mIdx00dc.clear();
    mTelemetry.mIdx03st.clear();
    mTelemetry.mIdx04st.clear();
    const int64_t length = mBytes.isOpen() ? mBytes.length() : 0;
    // A closed source counts as length 0, so it ends up negative here, as does a file shorter than
    // the region. Neither is scanned, and the result is false.
    int64_t pos = length - kIndexEntriesSpan;
    std::vector<char> block;
    bool ended = pos < 0;
    while (!ended) {
        // A remainder shorter than one entry is the end of the region, not a fault.
        const int64_t entries = std::min(kEntriesPerBlock, (length - pos) / kEntrySize);
        if (entries == 0)
            break;
        block.resize(entries * kEntrySize);
        if (!mBytes.read(pos, block.data(), entries * kEntrySize))
            break;
        for (int64_t i = 0; i < entries && !ended; ++i) {
            const char* entry = block.data() + i * kEntrySize;
            const std::string_view id(entry, 4);
            if (id == "00dc")
                append(mTelemetry.mIdx00dc, entry);
            else if (id == "03st")
                append(mTelemetry.mIdx03st, entry);
            else if (id == "04st")
                append(mTelemetry.mIdx04st, entry);
            // The first entry that is not a stream identifier, such as zero filling, ends the scan
            // for good. Entries such as 01dc and 02wb are passed over without being stored.
            ended = !isAnyStreamId(id);
        }
        pos += entries * kEntrySize;
    }
    const auto count = static_cast<unsigned long>(mTelemetry.mIdx00dc.fourCC.size());
    qCInfo(lcTelemetry, "FourCC ARR CNT: %lu", count);
    qCInfo(lcTelemetry, "Flag ARR CNT: %lu", count);
    qCInfo(lcTelemetry, "Offset ARR CNT: %lu", count);
    qCInfo(lcTelemetry, "Size ARR CNT: %lu", count);
    return !mTelemetry.mIdx00dc.empty();
}

bool TelemetryReader::getNotIdxData()
{
    mTelemetry.mData00dcFourCCArr.clear();
    mTelemetry.mData00dcDataSizeArr.clear();
    mTelemetry.mWalk03stOffsetArr.clear();
    mTelemetry.mWalk04stOffsetArr.clear();
    mTelemetry.mWalkSkippedBytes = 0;
    mTelemetry.mWalkSkippedPlaces = 0;
    if (!mBytes.isOpen())
        return false;
    const int64_t end = mBytes.length();
    int64_t pos = kFirstChunk;
    // A chunk header takes 8 bytes, so a shorter tail cannot hold another chunk.
    while (pos + 8 <= end) {
        const std::optional<WalkChunk> chunk = chunkAt(pos, end);
        if (!chunk) {
            // idx1 is not an identifier chunkAt() accepts, so the normal end of the list arrives
            // here too and has to be told apart from damage.
            if (idAt(pos) == "idx1")
                break;
            // A damaged header: go on at the next chunk that makes sense. Nothing found means
            // the list was cut short (a power loss); the walk keeps what it has.
            const int64_t found = findChunk(pos + 1, end);
            if (found < 0)
                break;
            // Counts from the bad header up to the chunk found. The search began one byte further
            // on, so this is at least 1 and the walk moves forward. A tail in which nothing is
            // found is not counted.
            mTelemetry.mWalkSkippedBytes += found - pos;
            ++mTelemetry.mWalkSkippedPlaces;
            pos = found;
            continue;
        }
        if (chunk->id == "00dc") {
            mTelemetry.mData00dcFourCCArr.push_back(chunk->id);
            mTelemetry.mData00dcDataSizeArr.push_back(chunk->size);
        } else if (chunk->id == "03st") {
            // Made relative like the index offsets, since getGPSData() adds the base again: a
            // chunk at 4108 is stored as 4.
            mTelemetry.mWalk03stOffsetArr.push_back(pos - kMoviBase);
        } else if (chunk->id == "04st") {
            mTelemetry.mWalk04stOffsetArr.push_back(pos - kMoviBase);
        }
        pos = nextChunkPosition(pos, *chunk, end);
    }
    if (mTelemetry.mWalkSkippedPlaces > 0)
        qCInfo(lcTelemetry, "walk skipped %lld damaged bytes in %d places", static_cast<long long>(mTelemetry.mWalkSkippedBytes),
               mTelemetry.mWalkSkippedPlaces);
    return true;
}

std::string TelemetryReader::idAt(int64_t pos) const
{
    std::array<char, 4> id {};
    // A failed read gives an empty string, which matches no identifier in the callers'
    // comparisons.
    return mBytes.read(pos, id.data(), 4) ? std::string(id.data(), 4) : std::string();
}

std::optional<TelemetryReader::WalkChunk> TelemetryReader::chunkAt(int64_t pos, int64_t end) const
{
    std::array<char, 8> header {};
    if (pos + 8 > end || !mBytes.read(pos, header.data(), 8))
        return std::nullopt;
    const std::string id = textAt(header.data(), 4);
    const uint32_t size = uint32At(header.data() + 4);
    qCDebug(lcTelemetry, "VideoFourCCValue: %s", id.c_str());
    qCDebug(lcTelemetry, "tVideoSizeValue: %d", static_cast<int32_t>(size));
    // The size is widened to 64 bits unsigned before the sum. A garbled FFFFFFFF then counts as
    // about 4 GB instead of -1, which would move the end backwards and pass the test.
    if (!isWalkedId(id) || pos + 8 + static_cast<int64_t>(size) > end)
        return std::nullopt;
    return WalkChunk { id, size };
}

bool TelemetryReader::chunkOrEndAt(int64_t pos, int64_t end) const
{
    // The last chunk may end exactly at the end of the file, which is as good a sign as another
    // header.
    if (pos == end)
        return true;
    const std::string id = idAt(pos);
    return isWalkedId(id) || id == "idx1";
}

int64_t TelemetryReader::nextChunkPosition(int64_t pos, const WalkChunk& chunk, int64_t end) const
{
    // For a chunk at 100 with size 5 this is 113. The walk goes to 114 only if 113 starts nothing
    // known and 114 does. When neither fits, 113 stands and getNotIdxData() searches from there.
    const int64_t next = pos + 8 + chunk.size;
    // Writers that follow RIFF pad odd chunks to an even size; the camera does not.
    if (chunk.size % 2 != 0 && next < end && !chunkOrEndAt(next, end) && chunkOrEndAt(next + 1, end))
        return next + 1;
    return next;
}

int64_t TelemetryReader::findChunk(int64_t from, int64_t end) const
{
    constexpr int64_t kBlock = 1 << 20;
    std::vector<char> block;
    for (int64_t start = from; start + 8 <= end; start += kBlock) {
        // Three bytes more, so that an identifier across the block's end is seen.
        const int64_t count = std::min(kBlock + 3, end - start);
        block.resize(static_cast<size_t>(count));
        // Reported like an empty search, so the walk stops and keeps what it has collected.
        if (!mBytes.read(start, block.data(), count))
            return -1;
        // Tests kBlock starting positions at most; the 3 extra bytes only complete identifiers and
        // are tested as starts in the next block. In the last block, count - 3 keeps 4 bytes
        // available at each start.
        for (int64_t i = 0; i < std::min(kBlock, count - 3); ++i) {
            // Every identifier isWalkedId() accepts begins with '0', so one byte comparison rules
            // out most positions cheaply.
            if (block[i] != '0' || !isWalkedId(std::string_view(block.data() + i, 4)))
                continue;
            // A chance match inside video data mostly claims more than the file holds, and
            // rarely has a chunk right after it.
            const int64_t pos = start + i;
            // When the whole header lies in the block, its size is checked here, which spares a
            // file read for many false matches. A header cut by the block's end is left to
            // chunkAt().
            if (i + 8 <= count && pos + 8 + static_cast<int64_t>(uint32At(block.data() + i + 4)) > end)
                continue;
            const std::optional<WalkChunk> chunk = chunkAt(pos, end);
            if (chunk && chunkOrEndAt(nextChunkPosition(pos, *chunk, end), end))
                return pos;
        }
    }
    return -1;
}

void TelemetryReader::getGPSData(const std::vector<int64_t>& offsets)
{
    mTelemetry.mData03stFourCCArr.clear();
    mTelemetry.mData03stFrameNumArr.clear();
    mTelemetry.mData03stDataSizeArr.clear();
    mTelemetry.mData03stNmeaDataArr.clear();
    std::array<char, kGpsRecordSize> record {};
    for (const int64_t offset : offsets) {
        // Reads a fixed 91 bytes whatever size the chunk declares, so an offset too close to the
        // end of the file fails as well. The first failure ends the reading, and later offsets are
        // not tried.
        if (offset < 0 || !mBytes.read(kMoviBase + offset, record.data(), kGpsRecordSize)) {
            qCWarning(lcTelemetry, "Exception: GPS chunk offset %lld lies outside the file", static_cast<long long>(offset));
            return;
        }
        // The size field at byte 4 is not kept. All four arrays grow together, so an unreadable
        // identifier or sentence leaves an empty string and not a gap. The sentence keeps its full
        // 75 bytes, with whatever follows the text in them.
        mTelemetry.mData03stFourCCArr.push_back(textAt(record.data(), 4));
        mTelemetry.mData03stFrameNumArr.push_back(int32At(record.data() + 8));
        mTelemetry.mData03stDataSizeArr.push_back(int32At(record.data() + 12));
        mTelemetry.mData03stNmeaDataArr.push_back(textAt(record.data() + 16, 75));
    }
}

void TelemetryReader::getGSensorData(const std::vector<int64_t>& offsets)
{
    mTelemetry.mData04stFourCCArr.clear();
    mTelemetry.mData04stGSensorXArr.clear();
    mTelemetry.mData04stGSensorYArr.clear();
    mTelemetry.mData04stGSensorZArr.clear();
    std::array<char, kGSensorRecordSize> record {};
    for (const int64_t offset : offsets) {
        if (offset < 0 || !mBytes.read(kMoviBase + offset, record.data(), kGSensorRecordSize)) {
            qCWarning(lcTelemetry, "Exception: G-sensor chunk offset %lld lies outside the file", static_cast<long long>(offset));
            // Leaves the loop and not the method, so that the counts below are logged for a
            // partial result too.
            break;
        }
        mTelemetry.mData04stFourCCArr.push_back(textAt(record.data(), 4));
        // The three values follow the 8-byte chunk header as 4-byte floats at 8, 12 and 16, which
        // fills the 20-byte record.
        mTelemetry.mData04stGSensorXArr.push_back(floatAt(record.data() + 8));
        mTelemetry.mData04stGSensorYArr.push_back(floatAt(record.data() + 12));
        mTelemetry.mData04stGSensorZArr.push_back(floatAt(record.data() + 16));
    }
    const auto count = static_cast<unsigned long>(mTelemetry.mData04stFourCCArr.size());
    qCInfo(lcTelemetry, "04stCCArr CNT: %lu", count);
    qCInfo(lcTelemetry, "04stXArr CNT: %lu", count);
    qCInfo(lcTelemetry, "04stYArr CNT: %lu", count);
    qCInfo(lcTelemetry, "04stZArr CNT: %lu", count);
}

void TelemetryReader::setFrameWithTotalTime()
{
    // Uses what getIdxData() left behind; with no entries the duration becomes 0 and nothing is
    // logged.
    mTelemetry.mFrameWithTotalTime = wholeSeconds(mTelemetry.mIdx00dc.fourCC.size());
    if (!mTelemetry.mIdx00dc.empty())
        qCInfo(lcTelemetry, "[ON IDX] mFrameWithTotalTime : %f", mTelemetry.mFrameWithTotalTime);
}

void TelemetryReader::setFrameWithNotIdxTotalTime()
{
    mTelemetry.mFrameWithTotalTime = wholeSeconds(mTelemetry.mData00dcFourCCArr.size());
    if (!mTelemetry.mData00dcFourCCArr.empty())
        qCInfo(lcTelemetry, "[OFF IDX] mFrameWithTotalTime : %f", mTelemetry.mFrameWithTotalTime);
}
