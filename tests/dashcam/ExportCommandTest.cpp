/*
 * Runs the export command in-process on two generated recordings and reads the results back, GPX
 * and KML through gpsbabel, CSV line by line. The recordings are made once for the suite and
 * shared, so a test must leave them as they are. The expected points come from the project's own
 * telemetry reader, so the comparisons cover the writing of the track and not the reading of the
 * recording. Status 1 stands for inputs or outputs that fail, 2 for a wrong command line.
 */
#include "MakeRecording.h"
#include "TempDir.h"

#include "dashcam/ExportCommand.h"
#include "dashcam/GpsTrack.h"
#include "dashcam/RecordingTelemetry.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <fstream>

namespace {
struct ExportRun {
    int status;
    QString messages;
};

ExportRun runExport(const QStringList& args)
{
    QString messages;
    QTextStream err(&messages);
    const int status = runExportCommand(args, err);
    // Flushed so that the returned copy holds all that was written.
    err.flush();
    return { status, messages };
}

QString path(const std::filesystem::path& p)
{
    return QString::fromStdString(p.string());
}

// The points gpsbabel reads from a file, as rows of its universal CSV.
std::vector<QStringList> readBack(const QString& format, const QString& file)
{
    QProcess gpsbabel;
    // -t asks for tracks, and "-F -" sends the CSV to standard output.
    gpsbabel.start(QStringLiteral("gpsbabel"), { "-t", "-i", format, "-f", file, "-o", "unicsv", "-F", "-" });
    // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void.
    EXPECT_TRUE(gpsbabel.waitForFinished(60000)) << "gpsbabel is in the test dependencies";
    EXPECT_EQ(gpsbabel.exitCode(), 0) << gpsbabel.readAllStandardError().toStdString();
    std::vector<QStringList> rows;
    for (const QByteArray& line : gpsbabel.readAllStandardOutput().split('\n')) {
        // Blank lines are dropped, so row 0 is the header and point i is in row i + 1. The split
        // knows no quoting, so a comma inside a field would shift the columns after it.
        if (!line.trimmed().isEmpty())
            rows.push_back(QString::fromUtf8(line.trimmed()).split(QLatin1Char(',')));
    }
    return rows;
}

// A file that cannot be opened gives the same empty result as an empty one.
QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class ExportTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sDir = new TempDir;
        // 6 seconds at 2 samples a second make 12 G-sensor samples beside the 6 GPS seconds.
        const QStringList common { "--size", "32x18", "--seconds", "6", "--gsensor-rate", "2" };
        // Seconds 0 and 3 have no fix, which leaves 4 points.
        sFirst = makeRecording(sDir->path(), "evt0_20261215_081502_F_0001.avi", common + QStringList { "--no-fix", "0,3" });
        // All 6 seconds have a fix. From 23:59:58 the third second is already 00:00:00 of the next
        // day.
        sSecond = makeRecording(sDir->path(), "inf0_20261215_235958_F_0002.avi",
                                common + QStringList { "--no-fix", "", "--south", "--west", "--index", "none" });
    }
    static void TearDownTestSuite() { delete sDir; }

    // The points of both recordings in the order the tests pass them to the command, without the
    // seconds that have no fix.
    static std::vector<GpsTrackPoint> fixes()
    {
        std::vector<GpsTrackPoint> all;
        for (const auto& file : { sFirst, sSecond }) {
            for (const GpsTrackPoint& p : gpsTrack(readRecordingTelemetry(file.string()))) {
                if (p.hasFix)
                    all.push_back(p);
            }
        }
        return all;
    }

    static TempDir* sDir;
    static std::filesystem::path sFirst;
    static std::filesystem::path sSecond;
};
TempDir* ExportTest::sDir = nullptr;
std::filesystem::path ExportTest::sFirst;
std::filesystem::path ExportTest::sSecond;

TEST_F(ExportTest, GpxReadsBackWithTimesAndPositionsOfTheSecondsWithAFix)
{
    const QString out = path(sDir->path() / "track.gpx");
    const ExportRun run = runExport({ "--gpx", "-o", out, path(sFirst), path(sSecond) });
    ASSERT_EQ(run.status, 0) << run.messages.toStdString();

    const std::vector<GpsTrackPoint> expected = fixes();
    ASSERT_EQ(expected.size(), 10u) << "4 of 6 seconds, then 6 of 6";
    const std::vector<QStringList> rows = readBack("gpx", out);
    ASSERT_EQ(rows.size(), expected.size() + 1);
    const QStringList header = rows[0];
    // Looks columns up by their header name; a missing one gives -1, which must not be used as an
    // index.
    const auto column = [&header](const char* name) { return header.indexOf(QString::fromLatin1(name)); };
    ASSERT_GE(column("Time"), 0);
    for (size_t i = 0; i < expected.size(); ++i) {
        const QStringList& row = rows[i + 1];
        EXPECT_NEAR(row[column("Latitude")].toDouble(), expected[i].position.latitude, 1e-6);
        EXPECT_NEAR(row[column("Longitude")].toDouble(), expected[i].position.longitude, 1e-6);
        EXPECT_EQ(row[column("Date")] + " " + row[column("Time")], expected[i].time.toString("yyyy/MM/dd HH:mm:ss"));
    }
    // The second recording crosses midnight in the south-west.
    EXPECT_EQ(rows.back()[column("Date")], "2026/12/16");
    EXPECT_LT(rows.back()[column("Latitude")].toDouble(), 0);
    EXPECT_LT(rows.back()[column("Longitude")].toDouble(), 0);
    // The rows compared above say nothing of the speed, so its element is looked for in the raw
    // file.
    EXPECT_TRUE(contents(out).contains("<gpxtpx:speed>"));
}

TEST_F(ExportTest, KmlLineReadsBack)
{
    const QString out = path(sDir->path() / "track.kml");
    ASSERT_EQ(runExport({ "--kml", "-o", out, path(sFirst), path(sSecond) }).status, 0);
    const std::vector<GpsTrackPoint> expected = fixes();
    const std::vector<QStringList> rows = readBack("kml", out);
    ASSERT_EQ(rows.size(), expected.size() + 1);
    // A KML line holds positions without times, so points are matched by order alone, with
    // latitude in column 1 and longitude in column 2.
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(rows[i + 1][1].toDouble(), expected[i].position.latitude, 1e-6);
        EXPECT_NEAR(rows[i + 1][2].toDouble(), expected[i].position.longitude, 1e-6);
    }
}

TEST_F(ExportTest, CsvHasARowPerSecondAndPerSampleAndMarksSecondsWithoutFix)
{
    const QString out = path(sDir->path() / "track.csv");
    ASSERT_EQ(runExport({ "--csv", "-o", out, path(sFirst) }).status, 0);
    const QList<QByteArray> lines = contents(out).trimmed().split('\n');
    // One header, 6 GPS seconds, then 12 samples.
    ASSERT_EQ(lines.size(), 1 + 6 + 12);
    // Row 3 of the GPS block is a second without fix: it keeps its place and its time, 08:15:02 +
    // 3 s, but has status V and an empty latitude.
    const QStringList noFix = QString::fromUtf8(lines[1 + 3].trimmed()).split(',');
    EXPECT_EQ(noFix.mid(0, 7), (QStringList { "evt0_20261215_081502_F_0001.avi", "gps", "3", "3", "2026-12-15T08:15:05Z", "V", "" }));
    const QStringList fix = QString::fromUtf8(lines[1 + 1].trimmed()).split(',');
    EXPECT_EQ(fix[5], "A");
    EXPECT_NEAR(fix[6].toDouble(), 37.5555, 0.01);
    // Column 8 is in knots and column 9 in km/h; the tolerance leaves room for rounded digits.
    EXPECT_NEAR(fix[9].toDouble(), fix[8].toDouble() * 1.852, 0.06);
    // Sample 5, counted from 0, at 2 samples a second falls into second 5 / 2 = 2.
    const QStringList sample = QString::fromUtf8(lines[1 + 6 + 5].trimmed()).split(',');
    EXPECT_EQ(sample.mid(1, 3), (QStringList { "gsensor", "5", "2" }));
    // Sample rows have all 14 columns too, so each kind of row fits the one header.
    EXPECT_EQ(sample.size(), 14);
}

TEST_F(ExportTest, BadInputsFailClearlyAndWriteNothing)
{
    TempDir dir;
    const auto text = dir.write("notes.avi", "RIFF but not a recording");
    const QString out = path(dir.path() / "out.gpx");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the export runs.
    std::ofstream(dir.path() / "out.gpx") << "kept";

    // The good recording comes first, so an export that wrote as it read would already have
    // replaced the file when the bad one turns up.
    ExportRun run = runExport({ "--gpx", "-o", out, path(sFirst), path(text) });
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.messages.contains("notes.avi: not a dash-camera recording")) << run.messages.toStdString();
    EXPECT_EQ(contents(out), "kept") << "nothing is written half";

    run = runExport({ "--gpx", "-o", out, path(dir.path() / "missing.avi") });
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.messages.contains("no such file"));

    // Exporting onto a recording would destroy it.
    const QByteArray before = contents(path(sFirst));
    run = runExport({ "--kml", "-o", path(sFirst), path(sFirst) });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(contents(path(sFirst)), before);

    run = runExport({ "--csv", "-o", path(dir.path() / "x"), path(dir.path()) });
    EXPECT_EQ(run.status, 1);

    // In turn: no words, no output, two formats, no recording, an unknown format.
    for (const QStringList& args : { QStringList {}, QStringList { "--gpx", path(sFirst) }, QStringList { "--gpx", "--kml", "-o", out, path(sFirst) },
                                     QStringList { "--gpx", "-o", out }, QStringList { "--svg", "-o", out, path(sFirst) } }) {
        run = runExport(args);
        EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.messages.contains("usage: dashview export"));
    }
    EXPECT_EQ(contents(out), "kept");
}
