/*
 * Turns the records of a timed-metadata track into fixes and acceleration samples on the movie's
 * clock. The probe picks the track; reading then walks its sample table, loads one sample at a
 * time and steps through the records packed in it, handing each to a reader that carries the
 * sample's time. Damage does not stop the walk: what could be decoded is kept, and the samples
 * that failed are counted into the track's problems.
 */
#include "telemetry/CammTelemetrySource.h"

#include "dashcam/ByteSource.h"
#include "telemetry/ByteOrder.h"
#include "telemetry/SampleTable.h"

#include <cmath>
#include <map>

namespace {
constexpr int64_t kMostSampleBytes = 4096;
constexpr double kSecondsFrom1904To1970 = 2082844800;
constexpr double kSecondsFrom1970ToGpsEpoch = 315964800;
constexpr double kFiveYears = 24 * 3600 * 365 * 5;
constexpr double kStandardGravity = 9.80665;
constexpr double kMetresPerSecondToKnots = 3600.0 / 1852.0;

// Record sizes by type, with their 4-byte header.
const std::map<int, int> kRecordSizes { { 0, 16 }, { 1, 12 }, { 2, 16 }, { 3, 16 }, { 4, 16 }, { 5, 28 }, { 6, 60 }, { 7, 16 } };

// The movie's creation time in Unix seconds; 0 when the header has none.
double creationTime(const ByteSource& bytes, const Mp4Box& moov)
{
    const std::optional<Mp4Box> mvhd = mp4Children(bytes, moov).find("mvhd");
    const std::optional<std::string> header = mvhd ? mp4Payload(bytes, *mvhd, 16) : std::nullopt;
    if (!header || header->size() < 12)
        return 0;
    // Version 1 headers hold a 64-bit time and others a 32-bit one, both 4 bytes in; the 12 bytes
    // required above cover the longer form.
    const double raw = (*header)[0] == 1 ? static_cast<double>(ByteOrder::be64(header->data() + 4)) : ByteOrder::be32(header->data() + 4);
    // A time before 1970 comes out negative, and the `mCreated > 0` tests then treat it like a
    // missing one.
    return raw > 0 ? raw - kSecondsFrom1904To1970 : 0;
}

QDateTime utc(double unixSeconds)
{
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(std::floor(unixSeconds)), Qt::UTC);
}

bool plausible(double latitude, double longitude)
{
    return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180;
}

// Decodes the records of one sample, which all share its time, so read() makes a new reader for
// each sample. The caller must have checked that the whole record is in the buffer, since the
// field offsets are used unchecked.
class RecordReader {
public:
    RecordReader(double created, double sampleSeconds) : mCreated(created), mSampleSeconds(sampleSeconds) {}

    void read(const char* r, int type)
    {
        if (type == 5)
            position(r);
        else if (type == 6)
            fix(r);
        else if (type == 3)
            gSensor.push_back({ mSampleSeconds, axis(r, 4), axis(r, 8), axis(r, 12) });
    }

    std::vector<TimedFix> fixes;
    std::vector<GSensorSample> gSensor;

private:
    // Metres per second squared to g: a stored 9.80665 becomes 1.
    static float axis(const char* r, int at) { return static_cast<float>(ByteOrder::leFloat(r + at) / kStandardGravity); }

    void position(const char* r)
    {
        TimedFix reading { mSampleSeconds, {} };
        const double latitude = ByteOrder::leDouble(r + 4);
        const double longitude = ByteOrder::leDouble(r + 12);
        reading.point.hasFix = plausible(latitude, longitude);
        reading.point.position = { latitude, longitude };
        reading.point.altitudeMeters = ByteOrder::leDouble(r + 20);
        // Type 5 has no time: the movie's creation plus the sample's time stands for it.
        if (mCreated > 0)
            reading.point.time = utc(mCreated + mSampleSeconds);
        fixes.push_back(reading);
    }

    void fix(const char* r)
    {
        TimedFix reading { mSampleSeconds, {} };
        // For a movie made at 1700000000, a stored 1384035200 lies 315964800 s earlier, more than
        // the 157680000 s of five years, and becomes 1700000000; a stored 1700000000 stays.
        // Without a creation time the value is used as it stands.
        double time = ByteOrder::leDouble(r + 4);
        // The format counts from the GPS epoch, but cameras write Unix time too: a time more
        // than five years before the movie was made is taken to count from the GPS epoch.
        if (mCreated > 0 && mCreated - time > kFiveYears)
            time += kSecondsFrom1970ToGpsEpoch;
        // The upper bound also keeps huge values out of the conversion to whole seconds in utc().
        if (std::isfinite(time) && time > 0 && time < 1e11)
            reading.point.time = utc(time);
        const double latitude = ByteOrder::leDouble(r + 0x10);
        const double longitude = ByteOrder::leDouble(r + 0x18);
        reading.point.hasFix = ByteOrder::le32(r + 0x0c) != 0 && plausible(latitude, longitude);
        // Without a fix only the time is kept, so the reading still marks its second.
        if (reading.point.hasFix) {
            reading.point.position = { latitude, longitude };
            reading.point.altitudeMeters = ByteOrder::leFloat(r + 0x20);
            const double east = ByteOrder::leFloat(r + 0x2c);
            const double north = ByteOrder::leFloat(r + 0x30);
            reading.point.speedKnots = std::hypot(east, north) * kMetresPerSecondToKnots;
            // With east first, atan2 gives the angle clockwise from north, from -180 to 180. Due
            // west (east -1, north 0) gives -90, then 270; due north gives 360, which fmod brings
            // back to 0.
            reading.point.courseDegrees = std::fmod(std::atan2(east, north) * 180 / M_PI + 360, 360);
        }
        fixes.push_back(reading);
    }

    double mCreated;
    double mSampleSeconds;
};
} // namespace

std::optional<Mp4Box> CammTelemetrySource::probe(const ByteSource& bytes, const Mp4Box& moov)
{
    for (const Mp4Box& box : mp4Children(bytes, moov).boxes) {
        if (box.type == "trak" && readSampleTable(bytes, box).format == "camm")
            return box;
    }
    return std::nullopt;
}

TelemetryTrack CammTelemetrySource::read() const
{
    TelemetryTrack track;
    track.family = "camm";
    const SampleTable table = readSampleTable(mBytes, mTrak);
    if (table.damaged)
        track.problems.push_back("the metadata track's sample tables are damaged");
    const double created = creationTime(mBytes, mMoov);
    std::vector<TimedFix> fixes;
    std::vector<GSensorSample> gSensor;
    int unreadable = 0;
    std::string sample;
    for (const TrackSample& place : table.samples) {
        // The cap bounds the buffer whatever size the table claims.
        const int64_t size = std::min(place.size, kMostSampleBytes);
        sample.resize(static_cast<size_t>(size));
        if (!mBytes.read(place.offset, sample.data(), size)) {
            ++unreadable;
            continue;
        }
        RecordReader reader(created, place.seconds);
        // A sample can hold several records: a type 6 and a type 3 move `pos` from 0 to 60 to 76.
        // Fewer than 4 bytes left over cannot hold a header and are ignored.
        for (int64_t pos = 0; pos + 4 <= size;) {
            const auto known = kRecordSizes.find(ByteOrder::le16(sample.data() + pos + 2));
            if (known == kRecordSizes.end() || pos + known->second > size) {
                ++unreadable; // the size of what follows is not known: the rest is lost
                break;
            }
            reader.read(sample.data() + pos, known->first);
            pos += known->second;
        }
        // Records decoded before an unknown or truncated one are still kept.
        fixes.insert(fixes.end(), reader.fixes.begin(), reader.fixes.end());
        gSensor.insert(gSensor.end(), reader.gSensor.begin(), reader.gSensor.end());
    }
    if (unreadable > 0)
        track.problems.push_back(std::to_string(unreadable) + " of " + std::to_string(table.samples.size()) + " metadata samples cannot be read");
    track.setFixes(fixes);
    track.setGSensor(gSensor);
    return track;
}
