/*
 * Turns NMEA text into readings and puts those on a recording's clock. The parser cuts the text
 * into lines, checks each sentence's checksum, splits it at the commas and hands RMC and GGA
 * fields to a collector, which merges sentences bearing the same time field into one moment. A
 * moment is written out when a sentence of another time arrives or the text ends, so sentences
 * must be fed in log order. Placement is a separate step, because the start of the recording is
 * known to the caller and not to the log.
 */
#include "telemetry/NmeaLog.h"

#include "dashcam/GprmcSentence.h"
#include "telemetry/TelemetryTrack.h"

#include <QDate>
#include <QTime>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {
// Keeps empty fields, since NMEA fields are known by position, and returns at least one field even
// for an empty body. The views point into the caller's text.
std::vector<std::string_view> splitFields(std::string_view body)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t comma = body.find(',', start);
        fields.push_back(body.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            return fields;
        start = comma + 1;
    }
}

// The whole field must be a number: "12x" and an empty field give none. The finite check is needed
// because from_chars also accepts "inf" and "nan".
std::optional<double> number(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// ddmm.mmmm with its hemisphere letter, as signed decimal degrees.
std::optional<double> degrees(std::string_view value, std::string_view hemisphere, double limit)
{
    const std::optional<double> raw = number(value);
    if (!raw || *raw < 0 || (hemisphere != "N" && hemisphere != "S" && hemisphere != "E" && hemisphere != "W"))
        return std::nullopt;
    // Dividing by 100 parts degrees from minutes: 4807.038 gives 48 and 7.038 / 60, so 48.1173,
    // negated for S or W.
    const double whole = std::floor(*raw / 100);
    const double result = whole + (*raw - whole * 100) / 60;
    if (result > limit)
        return std::nullopt;
    return hemisphere == "S" || hemisphere == "W" ? -result : result;
}

// Takes the first six characters, so "123519.50" becomes 12:35:19 and the fraction is dropped.
std::optional<QTime> timeOf(std::string_view field)
{
    if (field.size() < 6)
        return std::nullopt;
    const QTime time = QTime::fromString(QString::fromLatin1(field.data(), 6), QStringLiteral("HHmmss"));
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

std::optional<QDate> dateOf(std::string_view field)
{
    const std::optional<double> value = number(field);
    if (field.size() != 6 || !value)
        return std::nullopt;
    // The digits are ddmmyy: 230394 gives day 23, month 3 and year 94, read as 1994. Years 70 to
    // 99 belong to the 1900s, 00 to 69 to the 2000s. A leading zero lost in the conversion does no
    // harm, as the day is what remains above the last four digits.
    const auto digits = static_cast<int>(*value);
    const int year = digits % 100;
    const QDate date(year >= 70 ? 1900 + year : 2000 + year, digits / 100 % 100, digits / 10000);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// The sentence's body between "$" and "*", when its checksum (if it has one) holds.
std::optional<std::string_view> checkedBody(std::string_view sentence, bool& badChecksum)
{
    const size_t star = sentence.find('*');
    if (star == std::string_view::npos)
        return sentence.substr(1);
    const std::string_view body = sentence.substr(1, star - 1);
    unsigned given = 0;
    const std::string_view digits = sentence.substr(star + 1, 2);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), given, 16);
    // Once there is a star, exactly two hex digits must follow, so a sentence cut off after "*6"
    // counts as a bad checksum too.
    if (digits.size() != 2 || error != std::errc() || end != digits.data() + 2 || given != nmeaChecksum(body)) {
        badChecksum = true;
        return std::nullopt;
    }
    return body;
}

// Takes the number in the last pair of brackets before the sentence: "[1500]" gives 1500. Anything
// but a whole number between them gives none.
std::optional<int64_t> timecodeOf(std::string_view prefix)
{
    const size_t open = prefix.rfind('[');
    const size_t close = prefix.rfind(']');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(prefix.data() + open + 1, prefix.data() + close, value);
    if (error != std::errc() || end != prefix.data() + close)
        return std::nullopt;
    return value;
}

// Gathers one moment at a time. RMC and GGA may come in either order: the GGA values wait in
// members of their own and are merged in `flush`, and a moment without an RMC yields no reading.
class Collector {
public:
    void rmc(const std::vector<std::string_view>& f, std::optional<int64_t> timecode)
    {
        if (f.size() < 10)
            return;
        // Must come before the current reading is touched, or this sentence's values would
        // overwrite the previous moment before it is stored.
        startMoment(f[1], timecode);
        if (timecode)
            mCurrent.timecodeMs = timecode; // the RMC's time code places the moment
        const std::optional<QTime> time = timeOf(f[1]);
        const std::optional<QDate> date = dateOf(f[9]);
        if (time && date)
            mCurrent.point.time = QDateTime(*date, *time, Qt::UTC);
        mHasRmc = true;
        const std::optional<double> latitude = degrees(f[3], f[4], 90);
        const std::optional<double> longitude = degrees(f[5], f[6], 180);
        // A reading without a fix is still kept with its time, so that a loss of signal shows in
        // the log.
        mCurrent.point.hasFix = f[2] == "A" && latitude && longitude;
        if (!mCurrent.point.hasFix)
            return;
        mCurrent.point.position = { *latitude, *longitude };
        mCurrent.point.speedKnots = number(f[7]);
        mCurrent.point.courseDegrees = number(f[8]);
    }

    void gga(const std::vector<std::string_view>& f, std::optional<int64_t> timecode)
    {
        if (f.size() < 10)
            return;
        startMoment(f[1], timecode);
        const std::optional<double> latitude = degrees(f[2], f[3], 90);
        const std::optional<double> longitude = degrees(f[4], f[5], 180);
        const std::optional<double> quality = number(f[6]);
        // Quality 0 means no fix in GGA; the RMC's position then stands and the altitude stays
        // unknown.
        if (!latitude || !longitude || !quality || *quality < 1)
            return;
        mGgaPosition = GeoPoint { *latitude, *longitude };
        mGgaAltitude = number(f[9]);
    }

    void countBadChecksum() { ++mLog.badChecksums; }

    NmeaLog finish()
    {
        // No later sentence closes the last moment, so it is stored here. The log is moved out,
        // which makes this the collector's last call.
        flush();
        return std::move(mLog);
    }

private:
    // A sentence of another time closes the moment before it.
    void startMoment(std::string_view time, std::optional<int64_t> timecode)
    {
        // Times are compared as text, so "123519" and "123519.00" are two moments.
        if (time == mTime)
            return;
        flush();
        mTime = std::string(time);
        mCurrent = NmeaReading { timecode, {} };
    }

    void flush()
    {
        if (mHasRmc) {
            // The GGA position and altitude are taken together, but only when the RMC itself
            // reports a fix.
            if (mCurrent.point.hasFix && mGgaPosition) {
                mCurrent.point.position = *mGgaPosition;
                mCurrent.point.altitudeMeters = mGgaAltitude;
            }
            mLog.readings.push_back(mCurrent);
        }
        mHasRmc = false;
        // Cleared even when nothing was stored, so that a GGA cannot lend its position to a later
        // moment.
        mGgaPosition.reset();
        mGgaAltitude.reset();
    }

    NmeaLog mLog;
    std::string mTime;
    NmeaReading mCurrent;
    bool mHasRmc = false;
    std::optional<GeoPoint> mGgaPosition;
    std::optional<double> mGgaAltitude;
};
} // namespace

NmeaLog parseNmeaLog(std::string_view text)
{
    Collector collector;
    size_t start = 0;
    while (start < text.size()) {
        // A CR LF pair leaves an empty line between its two characters, which the search for "$"
        // skips.
        size_t end = text.find_first_of(std::string_view("\r\n", 2), start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        line = line.substr(0, line.find('\0'));
        const size_t dollar = line.find('$');
        // "$", five letters and at least one more character are the least that can be a sentence.
        if (dollar == std::string_view::npos || line.size() - dollar < 7)
            continue;
        bool badChecksum = false;
        const std::optional<std::string_view> body = checkedBody(line.substr(dollar), badChecksum);
        if (!body) {
            if (badChecksum)
                collector.countBadChecksum();
            continue;
        }
        const std::vector<std::string_view> fields = splitFields(*body);
        // The first two letters are the talker, so "GPRMC" and "GNRMC" both become "RMC".
        const std::string_view type = fields[0].size() == 5 ? fields[0].substr(2) : std::string_view();
        if (type == "RMC")
            collector.rmc(fields, timecodeOf(line.substr(0, dollar)));
        else if (type == "GGA")
            collector.gga(fields, timecodeOf(line.substr(0, dollar)));
    }
    return collector.finish();
}

std::vector<TimedFix> placeNmeaReadings(const NmeaLog& log, std::optional<int64_t> startMs)
{
    // The first valid time serves as second 0 for readings that cannot be placed by time code.
    QDateTime first;
    for (const NmeaReading& reading : log.readings) {
        if (reading.point.time.isValid()) {
            first = reading.point.time;
            break;
        }
    }
    std::vector<TimedFix> fixes;
    for (size_t i = 0; i < log.readings.size(); ++i) {
        const NmeaReading& reading = log.readings[i];
        double seconds = static_cast<double>(i);
        // Chosen for each reading on its own: a start of 1000000 and a time code of 1002500 give
        // 2.5 s. A time code before the start gives a negative second, which `setFixes` drops.
        if (startMs && reading.timecodeMs)
            seconds = static_cast<double>(*reading.timecodeMs - *startMs) / 1000;
        else if (first.isValid() && reading.point.time.isValid())
            seconds = static_cast<double>(first.secsTo(reading.point.time));
        fixes.push_back({ seconds, reading.point });
    }
    return fixes;
}
