/*
 * Makes an MP4 recording for each telemetry family and route, reads it with the project's own
 * reader and holds the result against what exiftool reads from the same movie. The trusted fixes
 * are then the yardstick for two further paths: the dashboard's read-outs at one moment, and the
 * GPX file the export command writes, which gpsbabel reads back. All comparisons go through
 * expectSameFixes, so our points are first filtered to those with a fix and converted to
 * TrustedFix.
 */
#include "../dashcam/MakeRecording.h"
#include "TempDir.h"
#include "TrustedReaders.h"

#include "dashcam/DashboardState.h"
#include "telemetry/ExportCommand.h"
#include "telemetry/TelemetryProbe.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {
QString path(const std::filesystem::path& p)
{
    return QString::fromStdString(p.string());
}

// Keeps the order of the track and drops the readings without a fix. The trusted readers leave
// those out too, so the two lists can be compared index by index.
std::vector<GpsTrackPoint> fixed(const TelemetryTrack& track)
{
    std::vector<GpsTrackPoint> points;
    for (const GpsTrackPoint& p : track.fixes) {
        if (p.hasFix)
            points.push_back(p);
    }
    return points;
}

// Our fixes and a trusted tool's, point for point: position to 5 decimals (float32 limits the
// freeGPS layouts to about 1.6e-5 degree, and both read the same float), speed to 0.1 km/h,
// time to the second.
void expectSameFixes(const std::vector<TrustedFix>& ours, const std::vector<TrustedFix>& trusted)
{
    // Must be fatal: the loop indexes both lists with the same i, so a shorter trusted list would
    // be read past its end.
    ASSERT_EQ(ours.size(), trusted.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE("fix " + std::to_string(i));
        EXPECT_NEAR(ours[i].latitude, trusted[i].latitude, 1e-5);
        EXPECT_NEAR(ours[i].longitude, trusted[i].longitude, 1e-5);
        EXPECT_EQ(ours[i].time.toSecsSinceEpoch(), trusted[i].time.toSecsSinceEpoch())
            << ours[i].time.toString(Qt::ISODate).toStdString() << " against " << trusted[i].time.toString(Qt::ISODate).toStdString();
        // The second argument decides whether speed counts. Where it has no speed, ours may have
        // one or not; where it has one, ours must exist before it is dereferenced.
        if (trusted[i].speedKmh) {
            ASSERT_TRUE(ours[i].speedKmh.has_value());
            EXPECT_NEAR(*ours[i].speedKmh, *trusted[i].speedKmh, 0.05);
        }
    }
}

std::vector<TrustedFix> asTrusted(const std::vector<GpsTrackPoint>& points)
{
    std::vector<TrustedFix> fixes;
    for (const GpsTrackPoint& p : points) {
        // Knots to km/h, so 10 knots become 18.52. A missing speed stays missing and does not turn
        // into 0.
        const std::optional<double> kmh = p.speedKnots ? std::optional<double>(*p.speedKnots * 1.852) : std::nullopt;
        fixes.push_back({ p.time.toUTC(), p.position.latitude, p.position.longitude, kmh });
    }
    return fixes;
}

// The name goes to the recording maker, while the reader is the family the track must report. They
// differ where several layouts share one reader: camm5 and camm6 must both come back as "camm".
struct Family {
    const char* name;
    const char* reader;
    bool gSensor;
};

const Family kFamilies[] = {
    { "freegps", "freegps", false },     { "freegps-viofo", "freegps", true }, { "freegps-vantrue", "freegps", true },
    { "nmea-box", "nmea-box", true },    { "camm5", "camm", true },            { "camm6", "camm", true },
};

// The writer's own route, and another: southern and western, across a midnight, other fixes lost.
const QStringList kRoutes[] = {
    { "--seconds", "8" },
    { "--seconds", "9", "--start", "20270228_235957", "--position", "33.8688,70.2093", "--south", "--west", "--no-fix", "3" },
};

// The dashboard's speed digits for a speed in km/h, as the camera's read-out shows it.
std::array<QString, 3> speedDigits(double kmh)
{
    // The cast cuts the fraction and does not round: 7.9 gives "007", hence number_0, number_0,
    // number_7. Only three characters are used, so the speed has to stay below 1000.
    const QString text = QStringLiteral("%1").arg(static_cast<int>(kmh), 3, 10, QLatin1Char('0'));
    return { QStringLiteral("number_%1.png").arg(text[0]), QStringLiteral("number_%1.png").arg(text[1]),
             QStringLiteral("number_%1.png").arg(text[2]) };
}

// Degrees, minutes and seconds of a decimal coordinate, as the read-out's fields show them.
std::array<int, 2> degreesMinutes(double value)
{
    const double magnitude = std::fabs(value);
    // The sign is dropped here because the hemisphere is checked apart. For -33.8688 the result is
    // 33 and 52, as 0.8688 * 60 = 52.128.
    return { static_cast<int>(magnitude), static_cast<int>((magnitude - std::floor(magnitude)) * 60) };
}
} // namespace

// The parameter pairs a family with an index into kRoutes. Each test gets a folder of its own for
// the movie and the exported track.
class Mp4FamilyTest : public testing::TestWithParam<std::tuple<Family, int>> {
protected:
    TempDir dir;
};

TEST_P(Mp4FamilyTest, ReadsWhatExiftoolReadsIntoTheDashboardAndTheExport)
{
    const auto& [family, route] = GetParam();
    const std::filesystem::path movie = makeMp4Recording(dir.path(), "REC_20261215_081502.MP4", kRoutes[route] + QStringList { "--family", family.name });
    const TelemetryTrack track = readTelemetryTrack(movie);
    EXPECT_EQ(track.family, family.reader);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(track.problems.empty()) << track.problems.front();
    const std::vector<TrustedFix> trusted = exiftoolFixes(movie);
    ASSERT_FALSE(trusted.empty()) << "exiftool reads the fixture as GPS";
    expectSameFixes(asTrusted(fixed(track)), trusted);
    EXPECT_EQ(track.gSensorX.empty(), !family.gSensor);
    // One sentence per reading, those without a fix included, keeps the index equal to the second
    // of the recording. The dashboard check below relies on that for fixes[5].
    EXPECT_EQ(track.sentences.size(), track.fixes.size());

    // The read-outs at five seconds: second 5 of the recording, the sixth reading.
    DashboardState dashboard;
    dashboard.openRecording(track.sentences, 10);
    dashboard.checkCurrTimeAction(5.3);
    // Fatal, because the lookup below reads fixes[5] and needs a time that the trusted list also
    // holds.
    ASSERT_TRUE(track.fixes.size() > 5 && track.fixes[5].hasFix);
    // Searched by time and not by index: the trusted list omits readings without a fix, so one
    // lost earlier shifts every later position.
    const auto at5 = std::find_if(trusted.begin(), trusted.end(), [&](const TrustedFix& f) { return f.time == track.fixes[5].time; });
    ASSERT_NE(at5, trusted.end());
    const DashboardReadout& readout = dashboard.readout();
    EXPECT_EQ(readout.gpsSignalImage, "gps_on.png");
    if (at5->speedKmh) {
        EXPECT_EQ(readout.speedDigitImages, speedDigits(*at5->speedKmh));
    }
    const std::array<int, 2> latitude = degreesMinutes(at5->latitude);
    const std::array<int, 2> longitude = degreesMinutes(at5->longitude);
    EXPECT_EQ(readout.latitude.degrees.toInt(), latitude[0]);
    EXPECT_EQ(readout.latitude.minutes.toInt(), latitude[1]);
    EXPECT_EQ(readout.latitude.hemisphere, at5->latitude < 0 ? "S" : "N");
    EXPECT_EQ(readout.longitude.degrees.toInt(), longitude[0]);
    EXPECT_EQ(readout.longitude.minutes.toInt(), longitude[1]);
    EXPECT_EQ(readout.longitude.hemisphere, at5->longitude < 0 ? "W" : "E");
    // The fraction of a minute times 60. For 33.8688 degrees that is 2032.128 minutes, so 0.128 *
    // 60 = 7.68 seconds.
    const double seconds = (std::fabs(at5->latitude) * 60 - std::floor(std::fabs(at5->latitude) * 60)) * 60;
    // The 1e-5 degree allowed between the two readers is 0.036 seconds of arc, just inside this
    // tolerance.
    EXPECT_NEAR(readout.latitude.seconds.toDouble(), seconds, 0.04);

    // `dashview export --gpx` writes exiftool's fixes point for point.
    const std::filesystem::path gpx = dir.path() / "track.gpx";
    QString messages;
    QTextStream err(&messages);
    ASSERT_EQ(runExportCommand({ "--gpx", "-o", path(gpx), path(movie) }, err), 0) << messages.toStdString();
    // Clearing the speeds on the trusted side makes expectSameFixes compare positions and times
    // alone.
    std::vector<TrustedFix> positions = trusted;
    for (TrustedFix& fix : positions)
        fix.speedKmh.reset();
    expectSameFixes(gpsbabelFixes(QStringLiteral("gpx"), gpx), positions);
}

INSTANTIATE_TEST_SUITE_P(Families, Mp4FamilyTest, testing::Combine(testing::ValuesIn(kFamilies), testing::Values(0, 1)),
                         [](const testing::TestParamInfo<std::tuple<Family, int>>& info) {
                             // GoogleTest does not accept a dash in a test name, so
                             // "freegps-viofo" on the second route becomes
                             // freegps_viofo_anotherRoute.
                             std::string name = std::get<0>(info.param).name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name + (std::get<1>(info.param) == 0 ? "_writersRoute" : "_anotherRoute");
                         });
