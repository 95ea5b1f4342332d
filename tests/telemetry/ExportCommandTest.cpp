/*
 * Tests the export of recordings to GPX, KML and CSV, from the command's exit status and messages
 * down to the digits written. The fixture makes two small recordings once, and its tests run the
 * command inside this process and compare the output with the telemetry reader's points, with what
 * gpsbabel reads back or with fixed text. The shared recordings must stay unchanged, because later
 * tests read them again. The last two tests need no files: they build tracks in memory and call
 * the exporters and the sorting directly.
 */
#include "../dashcam/MakeRecording.h"
#include "TempDir.h"

#include "telemetry/ExportCommand.h"
#include "dashcam/GpsTrack.h"
#include "dashcam/RecordingTelemetry.h"
#include "dashcam/TrackExport.h"
#include "dashcam/TrackOrder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
struct ExportRun {
    int status;
    QString messages;
};

// Runs the command without a child process, so /proc/self/fd and /dev/fd paths given as output
// refer to descriptors the test itself has open.
ExportRun runExport(const QStringList& args)
{
    QString messages;
    QTextStream err(&messages);
    const int status = runExportCommand(args, err);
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
    // -t makes gpsbabel handle tracks, and "-F -" sends the CSV to standard output, where the test
    // picks it up.
    gpsbabel.start(QStringLiteral("gpsbabel"), { "-t", "-i", format, "-f", file, "-o", "unicsv", "-F", "-" });
    EXPECT_TRUE(gpsbabel.waitForFinished(60000)) << "gpsbabel is in the test dependencies";
    EXPECT_EQ(gpsbabel.exitCode(), 0) << gpsbabel.readAllStandardError().toStdString();
    // The first row kept is the header that unicsv writes, so point i of a track is found in row i
    // + 1.
    std::vector<QStringList> rows;
    for (const QByteArray& line : gpsbabel.readAllStandardOutput().split('\n')) {
        if (!line.trimmed().isEmpty())
            rows.push_back(QString::fromUtf8(line.trimmed()).split(QLatin1Char(',')));
    }
    return rows;
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller that needs
// real contents has to check for that.
QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What has been written into a pipe so far; closes the reading end.
QByteArray drain(int fd)
{
    QByteArray bytes;
    char buffer[4096];
    // Stops at 0, when no writer is left, or at -1, which a non-blocking descriptor gives when the
    // pipe is empty but still open for writing. On a blocking descriptor the writing end must be
    // closed first, or the last read waits for ever.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

// lstat looks at the path itself and not at a link's target, so a device or pipe that was replaced
// by something else shows up. 0 means that nothing could be found at the path.
mode_t typeOf(const std::filesystem::path& p)
{
    struct stat info {};
    return ::lstat(p.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}
} // namespace

// Makes two recordings of six seconds each. The first has no fix in seconds 0 and 3; the second
// has one throughout, starts two seconds before midnight and lies south of the equator and west of
// Greenwich. The tests count on the numbers that follow from this: 4 + 6 = 10 fixed seconds, and 6
// x 2 = 12 G-sensor samples in the first recording.
class ExportTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sDir = new TempDir;
        const QStringList common { "--size", "32x18", "--seconds", "6", "--gsensor-rate", "2" };
        sFirst = makeRecording(sDir->path(), "evt0_20261215_081502_F_0001.avi", common + QStringList { "--no-fix", "0,3" });
        sSecond = makeRecording(sDir->path(), "inf0_20261215_235958_F_0002.avi",
                                common + QStringList { "--no-fix", "", "--south", "--west", "--index", "none" });
    }
    static void TearDownTestSuite() { delete sDir; }

    // The points a track should hold, taken from the telemetry reader and not from the exporter.
    // The first recording is also the earlier one, so the list is in time order, and seconds
    // without a fix are left out as they are in GPX and KML.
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

TEST_F(ExportTest, GpxReadsBackInTimeOrderWithTimesAndPositionsOfTheSecondsWithAFix)
{
    const QString out = path(sDir->path() / "track.gpx");
    // Named last first: the track still runs in the order driven.
    const ExportRun run = runExport({ "--gpx", "-o", out, path(sSecond), path(sFirst) });
    ASSERT_EQ(run.status, 0) << run.messages.toStdString();

    const std::vector<GpsTrackPoint> expected = fixes();
    ASSERT_EQ(expected.size(), 10u) << "4 of 6 seconds, then 6 of 6";
    const std::vector<QStringList> rows = readBack("gpx", out);
    // One row more than there are points, for the header.
    ASSERT_EQ(rows.size(), expected.size() + 1);
    const QStringList header = rows[0];
    const auto column = [&header](const char* name) { return header.indexOf(QString::fromLatin1(name)); };
    ASSERT_GE(column("Time"), 0);
    for (size_t i = 0; i < expected.size(); ++i) {
        const QStringList& row = rows[i + 1];
        // The tolerance of a millionth of a degree, about 0.1 m of latitude, leaves room for
        // digits lost when the coordinates are written as text and read back.
        EXPECT_NEAR(row[column("Latitude")].toDouble(), expected[i].position.latitude, 1e-6);
        EXPECT_NEAR(row[column("Longitude")].toDouble(), expected[i].position.longitude, 1e-6);
        EXPECT_EQ(row[column("Date")] + " " + row[column("Time")], expected[i].time.toString("yyyy/MM/dd HH:mm:ss"));
    }
    // The second recording crosses midnight in the south-west.
    EXPECT_EQ(rows.back()[column("Date")], "2026/12/16");
    EXPECT_LT(rows.back()[column("Latitude")].toDouble(), 0);
    EXPECT_LT(rows.back()[column("Longitude")].toDouble(), 0);
    // The rows above are compared for position and time only, so the speed is looked for in the
    // document's own text.
    EXPECT_TRUE(contents(out).contains("<gpxtpx:speed>"));
}

TEST_F(ExportTest, KmlLineReadsBack)
{
    const QString out = path(sDir->path() / "track.kml");
    // The inputs are named in the order driven here; the GPX test covers the sorting.
    ASSERT_EQ(runExport({ "--kml", "-o", out, path(sFirst), path(sSecond) }).status, 0);
    const std::vector<GpsTrackPoint> expected = fixes();
    const std::vector<QStringList> rows = readBack("kml", out);
    ASSERT_EQ(rows.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
        // Fields are taken by their place in the row, 1 for latitude and 2 for longitude. Times
        // are not compared for KML.
        EXPECT_NEAR(rows[i + 1][1].toDouble(), expected[i].position.latitude, 1e-6);
        EXPECT_NEAR(rows[i + 1][2].toDouble(), expected[i].position.longitude, 1e-6);
    }
}

TEST_F(ExportTest, CsvHasARowPerSecondAndPerSampleAndMarksSecondsWithoutFix)
{
    const QString out = path(sDir->path() / "track.csv");
    ASSERT_EQ(runExport({ "--csv", "-o", out, path(sFirst) }).status, 0);
    const QList<QByteArray> lines = contents(out).trimmed().split('\n');
    // A header, 6 rows for the seconds and 12 for the samples make 19 lines, with the seconds
    // ahead of the samples.
    ASSERT_EQ(lines.size(), 1 + 6 + 12);
    const QStringList noFix = QString::fromUtf8(lines[1 + 3].trimmed()).split(',');
    EXPECT_EQ(noFix.mid(0, 7), (QStringList { "evt0_20261215_081502_F_0001.avi", "gps", "3", "3", "2026-12-15T08:15:05Z", "V", "" }));
    const QStringList fix = QString::fromUtf8(lines[1 + 1].trimmed()).split(',');
    EXPECT_EQ(fix[5], "A");
    EXPECT_NEAR(fix[6].toDouble(), 37.5555, 0.01);
    // 1.852 turns knots into km/h: 20 knots in column 8 would need 37.04 in column 9, give or take
    // 0.06 for rounding.
    EXPECT_NEAR(fix[9].toDouble(), fix[8].toDouble() * 1.852, 0.06);
    const QStringList sample = QString::fromUtf8(lines[1 + 6 + 5].trimmed()).split(',');
    EXPECT_EQ(sample.mid(1, 3), (QStringList { "gsensor", "5", "2" }));
    EXPECT_EQ(sample.size(), 14);
}

TEST_F(ExportTest, BadInputsFailClearlyAndWriteNothing)
{
    TempDir dir;
    const auto text = dir.write("notes.avi", "RIFF but not a recording");
    const QString out = path(dir.path() / "out.gpx");
    // The output exists beforehand with known contents, so a failed run that truncates, replaces
    // or removes it is noticed, here and at the end of the test.
    std::ofstream(dir.path() / "out.gpx") << "kept";

    // The good recording comes first: a command that wrote its output before it had read all the
    // inputs would leave half a track behind.
    ExportRun run = runExport({ "--gpx", "-o", out, path(sFirst), path(text) });
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.messages.contains("notes.avi: not a dash-camera recording")) << run.messages.toStdString();
    EXPECT_EQ(contents(out), "kept") << "nothing is written half";

    // Inputs that exist but are no recording file are named for what they are.
    const auto fifo = dir.path() / "fifo.avi";
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. A command
    // that opened the input before looking at its type would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::filesystem::path input;
        const char* message;
    } inputs[] = {
        { dir.path() / "missing.avi", "missing.avi: no such file" },
        { dir.path(), ": is a folder" },
        { fifo, "fifo.avi: is not a regular file" },
    };
    for (const auto& input : inputs) {
        // Each input is given alone, so the message can only be about that one.
        run = runExport({ "--gpx", "-o", out, path(input.input) });
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.messages.contains(input.message)) << run.messages.toStdString();
    }

    // Exporting onto a recording would destroy it.
    const QByteArray before = contents(path(sFirst));
    run = runExport({ "--kml", "-o", path(sFirst), path(sFirst) });
    EXPECT_EQ(run.status, 1);
    // The status alone would not show that the recording survived, so its bytes are compared too.
    EXPECT_EQ(contents(path(sFirst)), before);

    // An output that is a folder or a block device is refused and left as it is.
    run = runExport({ "--csv", "-o", path(dir.path()), path(sFirst) });
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.messages.contains("it is a folder")) << run.messages.toStdString();
    const auto block = dir.path() / "block";
    // Making a block device takes privileges; where mknod fails, this part is passed over and the
    // rest of the test still runs.
    if (::mknod(block.c_str(), S_IFBLK | 0600, makedev(7, 255)) == 0) {
        run = runExport({ "--csv", "-o", path(block), path(sFirst) });
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.messages.contains("not a file, a character device or a pipe")) << run.messages.toStdString();
        // The node must still be a block device, which shows that no regular file was put in its
        // place.
        EXPECT_EQ(typeOf(block), static_cast<mode_t>(S_IFBLK));
    }

    // Five wrong command lines: no arguments, no output, two formats, no input and an unknown
    // format. They end with status 2 and the usage text, while the failures above, with a
    // well-formed command line, end with 1.
    for (const QStringList& args : { QStringList {}, QStringList { "--gpx", path(sFirst) }, QStringList { "--gpx", "--kml", "-o", out, path(sFirst) },
                                     QStringList { "--gpx", "-o", out }, QStringList { "--svg", "-o", out, path(sFirst) } }) {
        run = runExport(args);
        EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.messages.contains("usage: dashview export"));
    }
    EXPECT_EQ(contents(out), "kept");
}

TEST_F(ExportTest, SaysWhatWasWrittenAndFailsWhenItIsNothing)
{
    TempDir dir;
    // Both seconds lack a fix, and two seconds at two samples each give the 4 samples that the CSV
    // case expects.
    const auto noFix = makeRecording(dir.path(), "nofix.avi", { "--size", "32x18", "--seconds", "2", "--no-fix", "0,1", "--gsensor-rate", "2" });
    struct Case {
        const char* format;
        std::filesystem::path input;
        int status;
        const char* summary;
    };
    // Status 3 tells a caller that the document was written but holds no position, which GPX and
    // KML cannot do without. The same recording as CSV ends with 0.
    const Case cases[] = {
        { "--gpx", sFirst, 0, ": 4 fixed seconds of 6 s\n" },
        { "--gpx", noFix, 3, ": 0 fixed seconds of 2 s\n" },
        { "--kml", noFix, 3, ": 0 fixed seconds of 2 s\n" },
        // CSV rows mark the seconds without a fix and hold the samples.
        { "--csv", noFix, 0, ": 0 fixed seconds of 2 s, 4 G-sensor samples\n" },
    };
    for (const Case& c : cases) {
        const QString out = path(dir.path() / "out");
        // The cases share one output name, so the file of the case before has to go, or the check
        // that it exists would prove nothing.
        QFile::remove(out);
        const ExportRun run = runExport({ c.format, "-o", out, path(c.input) });
        EXPECT_EQ(run.status, c.status) << c.format << " " << c.input;
        // The whole text is compared, so an extra warning fails the case as well.
        EXPECT_EQ(run.messages, "dashview export: wrote " + out + c.summary);
        EXPECT_TRUE(QFile::exists(out)) << "the empty document is still written";
    }

    // A recording with a damaged chunk header says so, and still gives all its seconds.
    QByteArray bytes = contents(path(sSecond));
    // In an AVI file "00dc" is the id of a compressed video chunk of stream 0, and the chunk's
    // size follows in the next four bytes.
    const qsizetype frame = bytes.indexOf("00dc", 4108);
    ASSERT_GT(frame, 0);
    // The true size is saved before it is overwritten with zeros. With a size of 0 the next chunk
    // should begin right after this header, but the frame's data is there, so the number of bytes
    // to skip equals the old size.
    const QByteArray frameSize = bytes.mid(frame + 4, 4);
    bytes.replace(frame + 4, 4, QByteArray(4, '\0'));
    const auto damaged = dir.write("damaged.avi", bytes.toStdString());
    const QString out = path(dir.path() / "damaged.gpx");
    const ExportRun run = runExport({ "--gpx", "-o", out, path(damaged) });
    EXPECT_EQ(run.status, 0);
    // AVI stores sizes with the lowest byte first, whatever the byte order of the machine.
    const auto skipped = qFromLittleEndian<quint32>(frameSize.constData());
    EXPECT_EQ(run.messages, QStringLiteral("dashview export: %1: damaged; %2 bytes skipped\n").arg(path(damaged)).arg(skipped)
                  + "dashview export: wrote " + out + ": 6 fixed seconds of 6 s\n");
}

TEST_F(ExportTest, PipesAndOpenDescriptorsAreWrittenDirectly)
{
    TempDir dir;
    // An ordinary file is written first, as the measure for the bytes that the pipes and the
    // appended log must carry.
    const QString reference = path(dir.path() / "reference.gpx");
    ASSERT_EQ(runExport({ "--gpx", "-o", reference, path(sFirst) }).status, 0);
    const QByteArray document = contents(reference);
    ASSERT_FALSE(document.isEmpty());

    // A named pipe with its reader waiting stays a pipe and carries the document.
    const auto fifo = dir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader has to be open before the command runs, because opening a FIFO for writing waits
    // for one. O_NONBLOCK keeps this open from waiting for a writer in turn, which would block the
    // test's only thread. Nothing is read until the command returns, so the document has to fit
    // into the pipe's buffer.
    const int fifoReader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifoReader, 0);
    ExportRun run = runExport({ "--gpx", "-o", path(fifo), path(sFirst) });
    EXPECT_EQ(run.status, 0) << run.messages.toStdString();
    EXPECT_EQ(drain(fifoReader), document);
    // A command that wrote a new file and renamed it over the output would leave a regular file
    // here.
    EXPECT_EQ(typeOf(fifo), static_cast<mode_t>(S_IFIFO));

    // This process's descriptor of a pipe.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // The path names the writing end by its number in this process, as a shell's process
    // substitution would.
    run = runExport({ "--gpx", "-o", QStringLiteral("/proc/self/fd/%1").arg(ends[1]), path(sFirst) });
    ::close(ends[1]);
    EXPECT_EQ(run.status, 0) << run.messages.toStdString();
    // The test's own writing end is closed by now; this descriptor blocks, so drain would
    // otherwise never reach the end.
    EXPECT_EQ(drain(ends[0]), document);

    // A file the shell opened to append (">> log"): the document goes after what it held.
    const auto log = dir.write("log.txt", "kept\n");
    // O_APPEND places each write at the end of the file, as ">>" does in a shell.
    const int appending = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(appending, 0);
    run = runExport({ "--gpx", "-o", QStringLiteral("/dev/fd/%1").arg(appending), path(sFirst) });
    ::close(appending);
    EXPECT_EQ(run.status, 0) << run.messages.toStdString();
    // Truncating the log or replacing it by name would lose the line it held before.
    EXPECT_EQ(contents(path(log)), "kept\n" + document);
}

TEST_F(ExportTest, CharacterDevicesAreWrittenNotReplaced)
{
    TempDir dir;
    const auto null = dir.path() / "null";
    const auto full = dir.path() / "full";
    // On Linux, character devices 1:3 and 1:7 are the ones behind /dev/null and /dev/full. Nodes
    // of the test's own are used, so a command that replaced its output would harm only these.
    // Making them takes privileges, hence the skip.
    if (::mknod(null.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0 || ::mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0)
        GTEST_SKIP() << "making device nodes is not permitted here: " << std::strerror(errno);
    ExportRun run = runExport({ "--kml", "-o", path(null), path(sFirst) });
    EXPECT_EQ(run.status, 0) << run.messages.toStdString();
    // The output of a null device cannot be read back, so what is checked is the status and that
    // the node is still a device.
    EXPECT_EQ(typeOf(null), static_cast<mode_t>(S_IFCHR));

    // A device that refuses the bytes is an error, said in the system's words.
    run = runExport({ "--kml", "-o", path(full), path(sFirst) });
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.messages.contains("No space left on device")) << run.messages.toStdString();
    EXPECT_EQ(typeOf(full), static_cast<mode_t>(S_IFCHR));
}

TEST(TrackExport, PositionsKeepTheDigitsOfTheSentence)
{
    // Decimal degrees worked out by hand from the text: 37 + 24.0739 / 60 = 37.40123166...
    struct Case {
        const char* position;
        const char* latitude;
        const char* longitude;
    };
    // NMEA writes degrees and minutes together. In the second case 33 + 52.1234 / 60 = 33.8687233,
    // negative for S, and 151 + 12.3456 / 60 = 151.2057600, negative for W. The third has only
    // three decimals in its minutes: 48 + 7.038 / 60 = 48.1173.
    const Case cases[] = {
        { "3724.0739,N,12658.2858,E", "37.4012317", "126.9714300" },
        { "3352.1234,S,15112.3456,W", "-33.8687233", "-151.2057600" },
        { "4807.038,N,01131.000,E", "48.1173000", "11.5166667" },
    };
    RecordingTelemetry telemetry;
    // The sentences share one time and differ only in position, so the points are matched with the
    // cases by their order.
    for (const Case& c : cases)
        telemetry.mData03stNmeaDataArr.push_back(std::string("$GPRMC,081502.00,A,") + c.position + ",20.0,90.0,151226,,,A");
    const RecordingTrack track { "r.avi", gpsTrack(telemetry), {}, {}, {}, 3 };
    const std::vector<GeoPoint> route = routeOf(track.points);
    // An assertion, because the loop below uses the index of a route point to look up its case.
    ASSERT_EQ(route.size(), std::size(cases));
    const QByteArray gpx = TrackExport::gpx({ track });
    const QByteArray kml = TrackExport::kml({ track });
    const QByteArray csv = TrackExport::csv({ track });
    // Seven decimals are about 1 cm of latitude. Each format puts the pair in its own way: GPX as
    // attributes, KML with the longitude first and a height of 0, CSV with the latitude first.
    for (size_t i = 0; i < route.size(); ++i) {
        const QByteArray latitude = cases[i].latitude;
        const QByteArray longitude = cases[i].longitude;
        EXPECT_EQ(QByteArray::number(route[i].latitude, 'f', 7), latitude);
        EXPECT_EQ(QByteArray::number(route[i].longitude, 'f', 7), longitude);
        EXPECT_TRUE(gpx.contains("lat=\"" + latitude + "\" lon=\"" + longitude + "\"")) << latitude.constData();
        EXPECT_TRUE(kml.contains(longitude + "," + latitude + ",0")) << latitude.constData();
        EXPECT_TRUE(csv.contains("," + latitude + "," + longitude + ",")) << latitude.constData();
    }
}

TEST(TrackOrder, ByTheFixElseByTheNameInTheCameraClocksZone)
{
    struct Recording {
        const char* name;
        const char* gpsStart; // UTC of the first second, "" without a fix
    };
    struct Case {
        const char* what;
        std::vector<Recording> given;
        QStringList expected;
    };
    // In the third case the name 10:00:01 against a fix at 01:00:00 puts the camera's clock nine
    // hours ahead. Were the other name taken as UTC, 09:30 would come after 01:00 and the order
    // would flip. The last case gives clip_b before clip_a, so sorting the untimed names by
    // alphabet would fail it.
    const Case cases[] = {
        { "names only",
          { { "inf0_20261215_091500_F_2.avi", "" }, { "evt0_20261215_081502_F_1.avi", "" } },
          { "evt0_20261215_081502_F_1.avi", "inf0_20261215_091500_F_2.avi" } },
        { "the fix outweighs a wrong name",
          { { "inf0_20261215_070000_F_2.avi", "2026-12-15T09:00:00" }, { "inf0_20261215_080000_F_1.avi", "2026-12-15T08:00:00" } },
          { "inf0_20261215_080000_F_1.avi", "inf0_20261215_070000_F_2.avi" } },
        // Names on the clock of UTC+9, a drifted second included: 09:30 there is 00:30 UTC.
        { "a name without fix in the camera's zone",
          { { "inf0_20261215_100001_F_2.avi", "2026-12-15T01:00:00" }, { "inf0_20261215_093000_F_1.avi", "" } },
          { "inf0_20261215_093000_F_1.avi", "inf0_20261215_100001_F_2.avi" } },
        { "no time at all keeps its place after the others",
          { { "clip_b.avi", "" }, { "clip_a.avi", "" }, { "inf0_20261215_080000_F_1.avi", "" } },
          { "inf0_20261215_080000_F_1.avi", "clip_b.avi", "clip_a.avi" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RecordingTrack> tracks;
        for (const Recording& r : c.given) {
            RecordingTrack track { r.name, {}, {}, {}, {}, 2 };
            for (int second = 0; second < 2; ++second) {
                // An empty gpsStart gives an invalid date, and both points then have neither a fix
                // nor a time, which leaves only the name to sort by.
                const QDateTime start = QDateTime::fromString(r.gpsStart, Qt::ISODate);
                // The parsed text names no zone and counts as local time. Its date and time are
                // put together again as UTC, or the result would depend on the zone of the
                // machine.
                track.points.push_back({ second, start.isValid(), { 37.5, 127.0 }, {}, {}, {}, start.isValid() ? QDateTime(start.date(), start.time(), Qt::UTC).addSecs(second) : QDateTime() });
            }
            tracks.push_back(track);
        }
        // Sorts in place, so the names are collected afterwards from the same vector.
        sortByStartTime(tracks);
        QStringList names;
        for (const RecordingTrack& track : tracks)
            names << track.name;
        EXPECT_EQ(names, c.expected);
    }
}
