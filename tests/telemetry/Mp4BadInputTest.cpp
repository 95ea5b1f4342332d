/*
 * Gives readTelemetryTrack misnamed, cut, damaged and oversized recordings, and checks that it
 * returns the seconds that can still be read and names the problem. The fixture makes sound
 * recordings once, which the tests only read; variant() copies one into the test's own folder and
 * changes its bytes on the way. The places to change are found with the program's own box reader.
 * Logs are matched to a movie by the name before the extension, so the file names in the tests
 * matter.
 */
#include "../dashcam/MakeRecording.h"
#include "TempDir.h"

#include "dashcam/MemoryByteSource.h"
#include "telemetry/Mp4Box.h"
#include "telemetry/TelemetryProbe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>

namespace {
std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

// Writes the highest byte first, the order MP4 uses. It overwrites in place and never lengthens
// the string, so pos + 4 must not exceed its size.
void putBe32(std::string& bytes, size_t pos, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[pos + i] = static_cast<char>((value >> (8 * (3 - i))) & 0xFF);
}

uint32_t be32(const std::string& bytes, size_t pos)
{
    uint32_t value = 0;
    // Without the cast, a byte of 0x80 or more could be negative as a char and would set all the
    // higher bits of the value.
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[pos + i]);
    return value;
}

Mp4Box topBox(const std::string& bytes, const char* type)
{
    const MemoryByteSource source(bytes);
    const std::optional<Mp4Box> box = mp4Boxes(source, 0, source.length()).find(type);
    // A missing box fails the test without ending it; the caller goes on with an empty box.
    EXPECT_TRUE(box.has_value()) << type;
    return box.value_or(Mp4Box {});
}

// Where the `moov/gps ` list of a freeGPS file keeps its entries.
size_t gpsListAt(const std::string& bytes)
{
    const MemoryByteSource source(bytes);
    const Mp4Box moov = topBox(bytes, "moov");
    // Box types have four characters, hence the space in "gps ". The result of find is used
    // unchecked, so this works only on files whose moov holds such a box.
    return static_cast<size_t>(mp4Children(source, moov).find("gps ")->payload);
}

bool hasProblem(const TelemetryTrack& track, const std::string& text)
{
    return std::any_of(track.problems.begin(), track.problems.end(), [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

// One flag per second, so that a test can say exactly which seconds were lost.
std::vector<bool> fixMap(const TelemetryTrack& track)
{
    std::vector<bool> map;
    for (const GpsTrackPoint& p : track.fixes)
        map.push_back(p.hasFix);
    return map;
}
} // namespace

// The MP4 recordings last six seconds and have a fix throughout, so a second missing in a test
// comes from that test's own change. sDir is shared by the suite, while dir is new for each test,
// because GoogleTest makes a new fixture object every time.
class Mp4BadInputTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sDir = new TempDir;
        const QStringList common { "--seconds", "6", "--no-fix", "" };
        for (const char* family : { "freegps", "freegps-viofo", "freegps-vantrue", "nmea-box", "nmea-sidecar", "gpx-sidecar", "camm5", "camm6" })
            makeMp4Recording(sDir->path(), std::string(family) + ".MP4", common + QStringList { "--family", family });
        makeMp4Recording(sDir->path(), "camm6-co64.MP4", common + QStringList { "--family", "camm6", "--co64" });
        makeRecording(sDir->path(), "evt0_20261215_081502_F_0001.avi", { "--size", "32x18", "--seconds", "3" });
    }
    static void TearDownTestSuite() { delete sDir; }

    static std::filesystem::path fixture(const std::string& name) { return sDir->path() / name; }
    // A copy of a fixture under another name, changed by `change`.
    std::filesystem::path variant(const std::string& fixtureName, const std::string& name, const std::function<void(std::string&)>& change = {})
    {
        // Only the named file is copied. A log lying beside the fixture stays behind unless the
        // test copies it too.
        std::string bytes = readAll(fixture(fixtureName));
        if (change)
            change(bytes);
        return dir.write(name, bytes);
    }

    static TempDir* sDir;
    TempDir dir;
};
TempDir* Mp4BadInputTest::sDir = nullptr;

TEST_F(Mp4BadInputTest, TheReaderIsChosenByTheFilesContentsNotItsName)
{
    EXPECT_EQ(readTelemetryTrack(variant("freegps.MP4", "looks-like.avi")).family, "freegps");
    EXPECT_EQ(readTelemetryTrack(variant("nmea-box.MP4", "no-extension")).family, "nmea-box");
    EXPECT_EQ(readTelemetryTrack(variant("evt0_20261215_081502_F_0001.avi", "camera.mp4")).family, "avi");
    // The movie is copied without its log, so it has no telemetry at all. That is an ordinary
    // movie, not a damaged one, and no problem is reported.
    const TelemetryTrack plain = readTelemetryTrack(variant("gpx-sidecar.MP4", "plain.MP4"));
    EXPECT_TRUE(plain.family.empty());
    EXPECT_TRUE(plain.problems.empty());
}

TEST_F(Mp4BadInputTest, CoOffsetsOf64BitsReadAsTheirShortForm)
{
    const TelemetryTrack narrow = readTelemetryTrack(fixture("camm6.MP4"));
    const TelemetryTrack wide = readTelemetryTrack(fixture("camm6-co64.MP4"));
    // Checked first, because two tracks that were both empty would also be equal.
    ASSERT_EQ(wide.fixes.size(), 6u);
    EXPECT_EQ(wide.sentences, narrow.sentences);
    EXPECT_EQ(wide.gSensorZ, narrow.gSensorZ);
}

TEST_F(Mp4BadInputTest, DamagedFreeGpsListsGiveTheSecondsThatCanBeRead)
{
    struct Case {
        const char* name;
        std::function<void(std::string&, size_t list)> change;
        std::vector<bool> fixes;
        const char* problem;
    };
    // An entry takes 8 bytes after the list's first 8, and its first four bytes give the block's
    // position in the file: entry 2 is at list + 24.
    const auto blockAt = [](const std::string& bytes, size_t list, int i) { return static_cast<size_t>(be32(bytes, list + 8 + 8 * i)); };
    // A change to one entry or block may cost that second and no other. The last case claims far
    // more entries than the list holds, and all six real ones must still be read. Where the
    // problem is null, the reader must report none.
    const Case cases[] = {
        { "past the end", [](std::string& b, size_t list) { putBe32(b, list + 8 + 8 * 2, static_cast<uint32_t>(b.size() + 100)); },
          { true, true, false, true, true, true }, "lie outside the file" },
        { "inside the movie's data",
          [](std::string& b, size_t list) { putBe32(b, list + 8 + 8 * 3, static_cast<uint32_t>(topBox(b, "mdat").payload + 64)); },
          { true, true, true, false, true, true }, "point at other data" },
        { "enciphered", [&](std::string& b, size_t list) { b.replace(blockAt(b, list, 4) + 18, 8, "\xaa\xaa\xf2\xe1\xf0\xee\x54\x54"); },
          { true, true, true, true, false, true }, "enciphered" },
        { "void fix", [&](std::string& b, size_t list) { b[blockAt(b, list, 1) + 0x48] = 'V'; }, { true, false, true, true, true, true }, nullptr },
        { "absurd date", [&](std::string& b, size_t list) { b[blockAt(b, list, 0) + 0x40] = 13; }, { false, true, true, true, true, true }, nullptr },
        { "count beyond the list", [](std::string& b, size_t list) { putBe32(b, list + 4, 0xffffff); }, { true, true, true, true, true, true },
          "cut short" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TelemetryTrack track = readTelemetryTrack(variant("freegps.MP4", "damaged.MP4", [&](std::string& b) { c.change(b, gpsListAt(b)); }));
        EXPECT_EQ(track.family, "freegps");
        EXPECT_EQ(fixMap(track), c.fixes);
        if (c.problem)
            EXPECT_TRUE(hasProblem(track, c.problem)) << (track.problems.empty() ? "no problem" : track.problems.front());
        else
            EXPECT_TRUE(track.problems.empty());
    }
}

TEST_F(Mp4BadInputTest, AMovieCutShortBeforeItsIndexSaysItsTelemetryIsUnreadable)
{
    // Cutting 1000 bytes before moov removes the whole index and also the end of what lies before
    // it.
    const auto cut = [](std::string& b) { b.resize(static_cast<size_t>(topBox(b, "moov").start) - 1000); };
    const TelemetryTrack track = readTelemetryTrack(variant("freegps.MP4", "cut.MP4", cut));
    EXPECT_TRUE(track.family.empty());
    EXPECT_TRUE(hasProblem(track, "telemetry is unreadable")) << (track.problems.empty() ? "no problem" : track.problems.front());

    // A log beside it still gives the drive.
    variant("nmea-sidecar.nmea", "cut-with-log.nmea");
    // The log copied above has the same name up to the extension, and it has to be in place before
    // the movie is read.
    const TelemetryTrack logged = readTelemetryTrack(variant("freegps.MP4", "cut-with-log.MP4", cut));
    EXPECT_EQ(logged.family, "nmea-sidecar");
    EXPECT_EQ(logged.fixes.size(), 6u);
}

TEST_F(Mp4BadInputTest, LogLinesWithAWrongChecksumAreLeftOut)
{
    variant("nmea-sidecar.MP4", "bad.MP4");
    std::string log = readAll(fixture("nmea-sidecar.nmea"));
    size_t line = std::string::npos;
    // npos + 1 wraps round to 0, so the first search begins at the start of the log. Four finds
    // lead to the fourth sentence, which is second 3.
    for (int i = 0; i < 4; ++i)
        line = log.find("$GPRMC", line + 1); // the RMC of second 3
    // Flips the lowest bit of one character inside the sentence and leaves the checksum as it was,
    // so the two no longer agree.
    log[log.find(',', line + 20) - 1] ^= 1;
    dir.write("bad.nmea", log);
    const TelemetryTrack track = readTelemetryTrack(dir.path() / "bad.MP4");
    EXPECT_EQ(fixMap(track), std::vector<bool>({ true, true, true, false, true, true }));
    EXPECT_TRUE(hasProblem(track, "1 sentences with a wrong checksum"));
}

TEST_F(Mp4BadInputTest, AHugeOrBinaryLogBesideTheMovieIsReadOnlyInPart)
{
    variant("gpx-sidecar.MP4", "huge.MP4");
    {
        std::ofstream huge(dir.path() / "huge.log", std::ios::binary);
        // Seeking ahead and writing a single byte gives a file of exactly 1 GiB without writing
        // the rest of it.
        huge.seekp((1LL << 30) - 1);
        huge.put('\n');
    }
    const TelemetryTrack huge = readTelemetryTrack(dir.path() / "huge.MP4");
    EXPECT_TRUE(hasProblem(huge, "larger than 16 MiB"));
    EXPECT_TRUE(hasProblem(huge, "holds no GPS readings"));

    variant("gpx-sidecar.MP4", "binary.MP4");
    std::string noise(100000, '\0');
    // The seed is fixed, so each run gets the same noise and a failure can be repeated.
    std::mt19937 random(7);
    for (char& c : noise)
        c = static_cast<char>(random());
    dir.write("binary.gps", noise);
    const TelemetryTrack binary = readTelemetryTrack(dir.path() / "binary.MP4");
    EXPECT_TRUE(binary.fixes.empty());
    EXPECT_TRUE(hasProblem(binary, "holds no GPS readings"));
}

// Every family's file, cut anywhere or with bytes of its index changed, reads without a crash
// or a hang; what it gives is never more than the whole file gives.
TEST_F(Mp4BadInputTest, CutOrScrambledFilesNeverCrash)
{
    std::mt19937 random(11);
    for (const char* family : { "freegps", "freegps-viofo", "freegps-vantrue", "nmea-box", "camm5", "camm6" }) {
        SCOPED_TRACE(family);
        const std::string whole = readAll(fixture(std::string(family) + ".MP4"));
        const size_t wholeFixes = readTelemetryTrack(fixture(std::string(family) + ".MP4")).fixes.size();
        const size_t moov = static_cast<size_t>(topBox(whole, "moov").start);
        // Starts 4 KiB before the index and goes on to the end of the file. The step is odd, so
        // the cuts fall at every alignment and not just between whole fields.
        for (size_t length = moov - 4096; length < whole.size(); length += 97) {
            const auto path = variant(std::string(family) + ".MP4", "cut.MP4", [&](std::string& b) { b.resize(length); });
            EXPECT_LE(readTelemetryTrack(path).fixes.size(), wholeFixes);
        }
        for (int round = 0; round < 60; ++round) {
            const auto path = variant(std::string(family) + ".MP4", "scrambled.MP4", [&](std::string& b) {
                // Changes up to eight bytes from the start of moov onwards; the media data before
                // it stays intact.
                for (int i = 0; i < 8; ++i)
                    b[moov + random() % (b.size() - moov)] = static_cast<char>(random());
            });
            // The result is not looked at, since changed bytes may alter it in many ways; what
            // counts is that the call returns.
            readTelemetryTrack(path);
        }
    }
}
