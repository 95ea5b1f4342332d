#include "dashcam/TelemetryReader.h"

#include "dashcam/ByteSource.h"
#include "dashcam/Utf8.h"

#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

Q_LOGGING_CATEGORY(lcTelemetry, "dashview.telemetry", QtInfoMsg)

namespace {
constexpr int64_t kMoviBase = 4104;        // the list type `movi`; index offsets count from here
constexpr int64_t kFirstChunk = 4108;
constexpr int64_t kIndexEntriesSpan = 1048568; // the index region less its 8-byte chunk header
constexpr int64_t kEntrySize = 16;
constexpr int64_t kEntriesPerBlock = 4096;
constexpr int64_t kGpsRecordSize = 16 + 75; // identifier, size, frame number, data size, sentence
constexpr int64_t kGSensorRecordSize = 20;  // identifier, size, X, Y, Z
constexpr int kFramesPerSecond = 30;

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

void append(TelemetryIndexEntries& entries, const char* entry)
{
    entries.fourCC.emplace_back(entry, 4);
    entries.flags.push_back(int32At(entry + 4));
    entries.offsets.push_back(int32At(entry + 8));
    entries.sizes.push_back(int32At(entry + 12));
}

float wholeSeconds(size_t frames)
{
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
            ended = !isStreamId(id);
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
    if (!mBytes.isOpen())
        return false;
    const int64_t length = mBytes.length();
    int64_t pos = kFirstChunk;
    std::array<char, 8> header {};
    // The end of the file, or a last chunk cut short, ends the list as an unknown identifier
    // does: a recording cut by a power loss keeps what it holds.
    while (mBytes.read(pos, header.data(), 8)) {
        const std::string id = textAt(header.data(), 4);
        const uint32_t size = uint32At(header.data() + 4);
        qCDebug(lcTelemetry, "VideoFourCCValue: %s", id.c_str());
        qCDebug(lcTelemetry, "tVideoSizeValue: %d", static_cast<int32_t>(size));
        if (id != "02st" && !isStreamId(id))
            break;
        const int64_t next = pos + 8 + size;
        if (next > length)
            break;
        if (id == "00dc") {
            mTelemetry.mData00dcFourCCArr.push_back(id);
            mTelemetry.mData00dcDataSizeArr.push_back(size);
        } else if (id == "03st") {
            mTelemetry.mWalk03stOffsetArr.push_back(pos - kMoviBase);
        } else if (id == "04st") {
            mTelemetry.mWalk04stOffsetArr.push_back(pos - kMoviBase);
        }
        pos = next;
    }
    return true;
}

void TelemetryReader::getGPSData(const std::vector<int64_t>& offsets)
{
    mTelemetry.mData03stFourCCArr.clear();
    mTelemetry.mData03stFrameNumArr.clear();
    mTelemetry.mData03stDataSizeArr.clear();
    mTelemetry.mData03stNmeaDataArr.clear();
    std::array<char, kGpsRecordSize> record {};
    for (const int64_t offset : offsets) {
        if (offset < 0 || !mBytes.read(kMoviBase + offset, record.data(), kGpsRecordSize)) {
            qCWarning(lcTelemetry, "Exception: GPS chunk offset %lld lies outside the file", static_cast<long long>(offset));
            return;
        }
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
            break;
        }
        mTelemetry.mData04stFourCCArr.push_back(textAt(record.data(), 4));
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
