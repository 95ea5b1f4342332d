#include "telemetry/FreeGpsBlock.h"

#include "telemetry/ByteOrder.h"
#include "telemetry/NmeaLog.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {
constexpr double kKnotsPerKmh = 1 / 1.852;

// Where one binary layout keeps its fields (32-bit little-endian integers and floats); -1 for
// a field it does not have.
struct Layout {
    int timeAt; // hour, minute, second
    int dateAt; // year (or years since 2000), month, day
    int statusAt; // the 'A' of a fix
    std::array<int, 2> refsAt; // the hemisphere letters
    int latitudeAt;
    int longitudeAt;
    int speedAt;
    double speedToKnots;
    int courseAt;
    double courseOffset;
    int altitudeAt;
    int gSensorAt;
    double gSensorDivisor;
};

// The layouts the trusted reader documents, in the order it tells them apart.
constexpr Layout kViofo { 16, 28, 40, { 41, 42 }, 0x2c, 0x30, 0x34, 1, 0x38, 0, -1, 0x3c, 256 };
constexpr Layout kAkaso { 48, 88, 60, { 68, 76 }, 0x40, 0x48, 0x50, kKnotsPerKmh, 0x54, 180, -1, -1, 1 };
constexpr Layout kVantrue { 80, 68, 64, { 65, 66 }, 0x60, 0x5c, 0x64, 1, 0x68, 0, 0x6c, 0x70, 1000 };
constexpr Layout kCommon { 48, 60, 72, { 73, 74 }, 0x4c, 0x50, 0x54, 1, 0x58, 0, -1, -1, 1 };

bool zeros(std::string_view b, size_t from, size_t count)
{
    return std::all_of(b.begin() + from, b.begin() + from + count, [](char c) { return c == '\0'; });
}

bool isNS(char c) { return c == 'N' || c == 'S'; }
bool isEW(char c) { return c == 'E' || c == 'W'; }

bool digitsAt(std::string_view b, size_t from, size_t count)
{
    return std::all_of(b.begin() + from, b.begin() + from + count, [](char c) { return c >= '0' && c <= '9'; });
}

// The fix's time, taken as UTC; most layouts count the years since 2000.
QDateTime timeAt(std::string_view b, const Layout& layout)
{
    const auto at = [&](int offset, int i) { return ByteOrder::le32s(b.data() + offset + 4 * i); };
    const int year = at(layout.dateAt, 0) < 2000 ? at(layout.dateAt, 0) + 2000 : at(layout.dateAt, 0);
    const QDate date(year, at(layout.dateAt, 1), at(layout.dateAt, 2));
    const QTime time(at(layout.timeAt, 0), at(layout.timeAt, 1), at(layout.timeAt, 2));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

// DDDMM.MMMM as decimal degrees.
double degrees(double raw)
{
    const double whole = std::trunc(raw / 100);
    return whole + (raw - whole * 100) / 60;
}

FreeGpsBlock binaryBlock(std::string_view b, const Layout& layout)
{
    FreeGpsBlock block;
    block.kind = FreeGpsBlock::Kind::Fix;
    block.point.time = timeAt(b, layout);
    const char latRef = b[layout.refsAt[0]];
    const char lonRef = b[layout.refsAt[1]];
    const double latitude = degrees(ByteOrder::leFloat(b.data() + layout.latitudeAt));
    const double longitude = degrees(ByteOrder::leFloat(b.data() + layout.longitudeAt));
    block.point.hasFix = b[layout.statusAt] == 'A' && isNS(latRef) && isEW(lonRef) && block.point.time.isValid()
        && std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180;
    if (!block.point.hasFix)
        return block;
    block.point.position = { latRef == 'S' ? -latitude : latitude, lonRef == 'W' ? -longitude : longitude };
    block.point.speedKnots = ByteOrder::leFloat(b.data() + layout.speedAt) * layout.speedToKnots;
    const double course = ByteOrder::leFloat(b.data() + layout.courseAt) + layout.courseOffset;
    block.point.courseDegrees = course >= 360 ? course - 360 : course;
    if (layout.altitudeAt >= 0)
        block.point.altitudeMeters = ByteOrder::leFloat(b.data() + layout.altitudeAt);
    if (layout.gSensorAt >= 0) {
        const char* g = b.data() + layout.gSensorAt;
        const std::string_view raw(g, 12);
        // All zeros, or 1 to 6 counted in 16 bits, when the camera had no reading.
        if (raw != std::string_view("\0\0\0\0\0\0\0\0\0\0\0\0", 12) && raw != std::string_view("\1\0\2\0\3\0\4\0\5\0\6\0", 12)) {
            const auto axis = [&](int i) { return static_cast<float>(ByteOrder::le32s(g + 4 * i) / layout.gSensorDivisor); };
            block.gSensor = GSensorSample { -1, axis(0), axis(1), axis(2) };
        }
    }
    return block;
}

// Text layouts: an RMC (and GGA) sentence in the block, as written or shifted by 16.
FreeGpsBlock textBlock(const std::string& text, std::optional<GSensorSample> gSensor)
{
    FreeGpsBlock block;
    block.kind = FreeGpsBlock::Kind::Fix;
    const NmeaLog log = parseNmeaLog(text);
    if (log.readings.empty())
        return block;
    block.point = log.readings.front().point;
    if (block.point.hasFix)
        block.gSensor = gSensor;
    return block;
}

FreeGpsBlock nextbaseBlock(std::string_view b)
{
    // The text sits anywhere after the header; each sentence on its own line.
    std::string text(b.substr(12));
    std::replace(text.begin(), text.end(), '\0', '\n');
    const char* g = b.data() + 68;
    const auto axis = [&](int i) { return static_cast<float>(ByteOrder::le32s(g + 4 * i) / 256.0); };
    return textBlock(text, GSensorSample { -1, axis(0), axis(1), axis(2) });
}

FreeGpsBlock shiftedTextBlock(std::string_view b)
{
    std::string text;
    for (const char c : b.substr(60, 80))
        text += static_cast<char>(static_cast<unsigned char>(c) >= 16 ? c - 16 : c);
    // The talker's two letters stand before "RMC"; the "$" is not written.
    const size_t rmc = text.find("RMC,");
    if (rmc == std::string::npos || rmc < 2)
        return textBlock({}, std::nullopt);
    return textBlock("$" + text.substr(rmc - 2), std::nullopt);
}
} // namespace

FreeGpsBlock readFreeGpsBlock(std::string_view bytes)
{
    FreeGpsBlock block;
    if (bytes.size() < 92 || bytes.substr(4, 8) != "freeGPS ")
        return block;
    block.kind = FreeGpsBlock::Kind::Unknown;
    // Short blocks read as zeros past their end, so that every layout's fields can be looked at.
    std::string padded(bytes.substr(0, kFreeGpsBytes));
    padded.resize(kFreeGpsBytes, '\0');
    const std::string_view b = padded;
    if (b.substr(18, 8) == "\xaa\xaa\xf2\xe1\xf0\xee\x54\x54")
        return block;
    if (digitsAt(b, 52, 14))
        return nextbaseBlock(b);
    if (zeros(b, 37, 3) && b[40] == 'A' && isNS(b[41]) && isEW(b[42]))
        return binaryBlock(b, kViofo);
    if (zeros(b, 21, 3) && b[24] == 'A' && isNS(b[25]) && isEW(b[26]))
        return block; // its position is enciphered
    if (b[60] == 'A' && zeros(b, 61, 3) && isNS(b[68]) && zeros(b, 69, 3) && isEW(b[76]) && zeros(b, 77, 3))
        return binaryBlock(b, kAkaso);
    if (b.substr(60, 6) == "4W`b]S")
        return b.size() >= 140 ? shiftedTextBlock(b) : block;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(b[i]); };
    if (byte(64) >= 1 && byte(64) <= 12 && zeros(b, 65, 3) && byte(68) >= 1 && byte(68) <= 31 && zeros(b, 69, 3) && b[72] == 'A'
        && isNS(b[73]) && isEW(b[74]) && zeros(b, 75, 5))
        return block; // its position is enciphered
    if (b.substr(12, 4) == std::string_view("\xac\0\0\0", 4))
        return block; // enciphered
    if (b[64] == 'A' && isNS(b[65]) && isEW(b[66]) && b[67] == '\0')
        return binaryBlock(b, kVantrue);
    return binaryBlock(b, kCommon);
}
