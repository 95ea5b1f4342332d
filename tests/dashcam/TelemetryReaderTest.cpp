/*
 * Checks that GPS sentences, G-sensor samples and the duration are read from a recording in either
 * of two ways: through the index at the end of the file or, when that yields nothing, by walking
 * the chunks from the start. The files come from the recording tool or from Synthetic, which
 * writes small ones; several tests then load the bytes, alter them at a known position, write them
 * back and read again. The result's source tells which way was taken, and the two ways gather
 * front frames in different members.
 */
#include "MakeRecording.h"
#include "TempDir.h"

#include "dashcam/ByteSource.h"
#include "dashcam/CameraAviWriter.h"
#include "dashcam/FileByteSource.h"
#include "dashcam/GprmcSentence.h"
#include "dashcam/RecordingTelemetry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using Source = RecordingTelemetry::Source;

namespace {

std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

void writeAll(const std::filesystem::path& path, const std::string& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and a
    // reader can open the file at once.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void put32(std::string& bytes, size_t pos, uint32_t value)
{
    // Lowest byte first, as RIFF stores numbers. The bytes are overwritten in place, so pos + 4
    // must not pass the end of the string.
    for (int i = 0; i < 4; ++i)
        bytes[pos + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t get32(const std::string& bytes, size_t pos)
{
    uint32_t value = 0;
    // Goes from the highest byte down. Without the cast to unsigned char, a byte such as 0x80
    // could be negative and set the upper bits of the result through sign extension.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[pos + i]);
    return value;
}

// Positions of the index entries of the file, up to the zeros after them.
std::vector<size_t> indexEntries(const std::string& bytes)
{
    std::vector<size_t> entries;
    // The index takes up the last 1048568 bytes, which is 65535 entries of 16 bytes and 8 bytes
    // over. The file must be at least that long, because the subtraction is unsigned. An entry has
    // its identifier at 0 and the chunk's offset at 8.
    for (size_t pos = bytes.size() - 1048568; pos + 16 <= bytes.size() && bytes[pos] != '\0'; pos += 16)
        entries.push_back(pos);
    return entries;
}

// The argument has to stay below 60, as it goes straight into the time. Latitude and speed change
// with it too, so the sentence of a wrong second cannot match: second 2 gives 37.502, written
// 3730.1200.
std::string sentenceAt(int second)
{
    GprmcFix fix;
    fix.year = 2026;
    fix.month = 12;
    fix.day = 15;
    fix.hour = 8;
    fix.minute = 15;
    fix.second = second;
    fix.valid = true;
    fix.latitude = 37.5 + second * 0.001;
    fix.longitude = 126.9;
    fix.speedKnots = 20 + second;
    return makeGprmcSentence(fix);
}

// A recording in the camera's layout with tiny stand-in video: per second one GPS chunk,
// one G-sensor sample and `framesPerSecond` front and rear chunks.
struct Synthetic {
    int seconds = 3;
    // The reader takes 30 front frames as one second, so with another value the duration would no
    // longer equal the seconds written.
    int framesPerSecond = 30;
    // Front frames after the last second, without GPS or G-sensor chunks: they add to the duration
    // alone.
    int extraFrontFrames = 0;
    bool indexed02st = false; // a `02st` chunk, listed in the index, after each second's video
    CameraAviWriter::IndexMode index = CameraAviWriter::IndexMode::Normal;

    std::filesystem::path write(const TempDir& dir, const std::string& name = "synthetic.avi") const
    {
        const auto path = dir.path() / name;
        CameraAviWriter writer(path.string(), {});
        for (int s = 0; s < seconds; ++s) {
            // The first argument is the number of the second's first frame: 0, 30, 60.
            writer.addChunk("03st", CameraAviWriter::gpsChunkData(s * 30, sentenceAt(s)));
            writer.addChunk("04st", CameraAviWriter::gSensorChunkData(0.1f * s, -0.2f * s, 1.0f));
            for (int f = 0; f < framesPerSecond; ++f) {
                writer.addChunk("00dc", "front-frame");
                writer.addChunk("01dc", "rear-frame");
            }
            writer.addChunk("02wb", std::string(64, '\0'));
            if (indexed02st)
                writer.addChunk("02st", std::string(8, '\x01'));
        }
        for (int f = 0; f < extraFrontFrames; ++f)
            writer.addChunk("00dc", "front-frame");
        EXPECT_TRUE(writer.finish(index)) << writer.error();
        return path;
    }
};

// Counts what a reader asks for, to show that it never loads the whole file.
class CountingSource : public ByteSource {
public:
    // Keeps a reference, so the inner source must outlive this object.
    explicit CountingSource(const ByteSource& inner) : mInner(inner) {}
    bool isOpen() const override { return mInner.isOpen(); }
    int64_t length() const override { return mInner.length(); }
    bool read(int64_t pos, void* out, int64_t count) const override
    {
        // Counts the request before the read, so a read that fails counts too.
        bytesRead += count;
        return mInner.read(pos, out, count);
    }
    mutable int64_t bytesRead = 0;

private:
    const ByteSource& mInner;
};

} // namespace

// Recordings made by the tool, read through the index and through the walk.
class ToolRecordingTest : public testing::Test {
protected:
    // googletest runs this once before the first test of the class, so the tests share both files
    // and must leave them unchanged.
    static void SetUpTestSuite()
    {
        sDir = new TempDir;
        const QStringList common { "--size", "160x90", "--seconds", "4", "--no-fix", "1", "--event", "2" };
        sIndexed = makeRecording(sDir->path(), "evt0_20261215_081502_F_0001.avi", common + QStringList { "--gsensor-rate", "3" });
        // The name noindex.avi carries no time, so --start gives it the one in the other file's
        // name. With that and the same options both files hold equal telemetry, which the walk
        // test relies on.
        sNoIndex = makeRecording(sDir->path(), "noindex.avi",
                                 common + QStringList { "--gsensor-rate", "3", "--index", "none", "--start", "20261215_081502" });
    }
    static void TearDownTestSuite() { delete sDir; }

    static TempDir* sDir;
    static std::filesystem::path sIndexed;
    static std::filesystem::path sNoIndex;
};
TempDir* ToolRecordingTest::sDir = nullptr;
std::filesystem::path ToolRecordingTest::sIndexed;
std::filesystem::path ToolRecordingTest::sNoIndex;

TEST_F(ToolRecordingTest, IndexGivesDurationSentencesAndSamples)
{
    const RecordingTelemetry t = readRecordingTelemetry(sIndexed.string());
    EXPECT_EQ(t.source, Source::Index);
    EXPECT_EQ(t.mFrameWithTotalTime, 4.0f);
    // 4 seconds of 30 front frames; the rear frames are not collected here.
    EXPECT_EQ(t.mIdx00dc.fourCC.size(), 120u);
    ASSERT_EQ(t.mData03stNmeaDataArr.size(), 4u);
    EXPECT_EQ(t.mData03stFourCCArr, std::vector<std::string>(4, "03st"));
    EXPECT_EQ(t.mData03stFrameNumArr, (std::vector<int32_t> { 0, 30, 60, 90 }));
    const std::string& first = t.mData03stNmeaDataArr[0];
    // A fixed 75 bytes are taken whatever the sentence's length; the size array holds the length
    // up to and including the line feed.
    EXPECT_EQ(first.size(), 75u);
    EXPECT_EQ(first.rfind("$GPRMC,081502.00,A,", 0), 0u) << first;
    EXPECT_EQ(t.mData03stNmeaDataArr[1].rfind("$GPRMC,081503.00,V,,,,,,,151226", 0), 0u);
    EXPECT_EQ(t.mData03stDataSizeArr[0], static_cast<int32_t>(first.find('\n') + 1));
    ASSERT_EQ(t.mData04stGSensorXArr.size(), 12u);
    EXPECT_EQ(t.mData04stGSensorYArr.size(), 12u);
    EXPECT_EQ(t.mData04stGSensorZArr.size(), 12u);
    // With three samples per second, second 2 starts at sample 2 * 3 = 6.
    EXPECT_FLOAT_EQ(t.mData04stGSensorXArr[6], 1.4f) << "the event spike opens second 2";
    EXPECT_LT(std::abs(t.mData04stGSensorZArr[0]), 0.1f);
}

TEST_F(ToolRecordingTest, WalkWithoutIndexKeepsDurationGpsAndGSensor)
{
    const RecordingTelemetry indexed = readRecordingTelemetry(sIndexed.string());
    const RecordingTelemetry walked = readRecordingTelemetry(sNoIndex.string());
    EXPECT_EQ(walked.source, Source::Walk);
    EXPECT_EQ(walked.mFrameWithTotalTime, 4.0f);
    EXPECT_EQ(walked.mData00dcFourCCArr.size(), 120u);
    EXPECT_EQ(walked.mData03stNmeaDataArr, indexed.mData03stNmeaDataArr);
    EXPECT_EQ(walked.mData04stGSensorXArr, indexed.mData04stGSensorXArr);
    EXPECT_EQ(walked.mData04stGSensorZArr, indexed.mData04stGSensorZArr);
}

TEST_F(ToolRecordingTest, ReadsOnlyTheIndexRegionAndTheSideChunks)
{
    const FileByteSource file(sIndexed.string());
    CountingSource counting(file);
    const RecordingTelemetry t = readRecordingTelemetry(counting);
    ASSERT_EQ(t.source, Source::Index);
    // Front and rear entries for 120 frames at 16 bytes make 3840, and room for 4096 more entries
    // brings the limit to 69376 bytes. Reading the whole index region of 1048568 bytes would break
    // it.
    const int64_t indexBytes = static_cast<int64_t>(t.mIdx00dc.fourCC.size()) * 2 * 16 + 4096 * 16;
    // A GPS chunk may cost 91 bytes, 16 before the sentence and the 75 of the sentence, and a
    // G-sensor chunk 20.
    EXPECT_LE(counting.bytesRead, indexBytes + 4 * 91 + 12 * 20);
    EXPECT_LT(counting.bytesRead, file.length() / 4);
}

TEST(ToolRecordingVariants, FFmpegDemuxesEveryStream)
{
    TempDir dir;
    for (const char* index : { "normal", "none" }) {
        QByteArray report;
        makeRecording(dir.path(), "played.avi", { "--size", "64x36", "--seconds", "2", "--index", index, "--verify" }, &report);
        const std::string text = report.toStdString();
        SCOPED_TRACE(text);
        // Both video streams come first with 2 * 30 = 60 packets each, then sound. The number of
        // sound packets is left open, as the match ends after the codec.
        EXPECT_NE(text.find(R"({"type":"video","codec":"h264","width":64,"height":36,"packets":60},)"
                            R"({"type":"video","codec":"h264","width":64,"height":36,"packets":60},)"
                            R"({"type":"audio","codec":"pcm_s16le")"),
                  std::string::npos);
        EXPECT_NE(text.find(R"({"type":"data","codec":"none","width":0,"height":0,"packets":2}]})"), std::string::npos);
    }
}

TEST(ToolRecordingVariants, EdgeCasesOfTheLayout)
{
    TempDir dir;
    const QStringList common { "--size", "64x36", "--seconds", "4" };
    struct Case {
        const char* name;
        QStringList options;
        Source source;
        float duration;
        size_t sentences;
    };
    const Case cases[] = {
        { "zeros.avi", { "--index", "zeros" }, Source::Walk, 4, 4 },
        // An index filled to its last whole entry ends normally at the 8-byte remainder.
        { "filled.avi", { "--index", "filled" }, Source::Index, 4, 4 },
        // Unindexed `02st` chunks: the index ignores them, the walk passes over them.
        { "02st.avi", { "--02st" }, Source::Index, 4, 4 },
        { "02st-walk.avi", { "--02st", "--index", "none" }, Source::Walk, 4, 4 },
        // Indexed `02st` chunks are passed over as rear video and sound are.
        { "02st-indexed.avi", { "--02st-indexed" }, Source::Index, 4, 4 },
        // An odd chunk is followed with the pad byte of RIFF after it and without one.
        { "odd.avi", { "--odd-chunk", "2", "--index", "none" }, Source::Walk, 4, 4 },
        { "odd-padded.avi", { "--odd-chunk-padded", "2", "--index", "none" }, Source::Walk, 4, 4 },
        // Cut by a power loss in the last chunk: the walk keeps what is whole.
        { "cut.avi", { "--index", "none", "--truncate", "7" }, Source::Walk, 4, 4 },
        { "south-west.avi", { "--south", "--west", "--no-fix", "" }, Source::Index, 4, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = makeRecording(dir.path(), c.name, common + c.options);
        const RecordingTelemetry t = readRecordingTelemetry(path.string());
        EXPECT_EQ(t.source, c.source);
        EXPECT_EQ(t.mFrameWithTotalTime, c.duration);
        EXPECT_EQ(t.mData03stNmeaDataArr.size(), c.sentences);
        // These cases do not pass --gsensor-rate and get one sample per second, so samples and
        // sentences are equal in number.
        EXPECT_EQ(t.mData04stGSensorXArr.size(), c.sentences);
    }
    // Reads the file the loop left behind, so that case must stay in the table under this name.
    const RecordingTelemetry southWest = readRecordingTelemetry((dir.path() / "south-west.avi").string());
    ASSERT_FALSE(southWest.mData03stNmeaDataArr.empty());
    EXPECT_NE(southWest.mData03stNmeaDataArr[0].find(",S,"), std::string::npos);
    EXPECT_NE(southWest.mData03stNmeaDataArr[0].find(",W,"), std::string::npos);
}

TEST(TelemetryReader, DurationCountsWholeSecondsOfFrontVideo)
{
    TempDir dir;
    struct Case {
        int frames;
        float seconds;
    };
    for (const Case c : { Case { 0, 0 }, Case { 29, 0 }, Case { 30, 1 }, Case { 59, 1 }, Case { 60, 2 } }) {
        Synthetic s;
        // No regular seconds, so the extra front frames are the only ones. Part seconds are
        // dropped: 59 / 30 gives 1.
        s.seconds = 0;
        s.extraFrontFrames = c.frames;
        for (const auto mode : { CameraAviWriter::IndexMode::Normal, CameraAviWriter::IndexMode::None }) {
            SCOPED_TRACE(testing::Message() << c.frames << " frames, index mode " << static_cast<int>(mode));
            s.index = mode;
            EXPECT_EQ(readRecordingTelemetry(s.write(dir).string()).mFrameWithTotalTime, c.seconds);
        }
    }
}

TEST(TelemetryReader, FilesTheIndexCannotServeFallBackToTheWalk)
{
    TempDir dir;
    Synthetic s;
    s.index = CameraAviWriter::IndexMode::None;
    const std::string walkOnly = readAll(s.write(dir));
    // The padding below is computed by unsigned subtraction, which would wrap for a longer file.
    ASSERT_LT(walkOnly.size(), 1048568u);

    // Exactly 1048568 bytes: the index scan starts on the RIFF identifier and stops there.
    std::string exact = walkOnly + std::string(1048568 - walkOnly.size(), '\0');
    writeAll(dir.path() / "exact.avi", exact);
    RecordingTelemetry t = readRecordingTelemetry((dir.path() / "exact.avi").string());
    EXPECT_TRUE(t.mIdx00dc.empty());
    EXPECT_EQ(t.source, Source::Walk);
    EXPECT_EQ(t.mFrameWithTotalTime, 3.0f);

    // An index of rear video and audio only collects nothing.
    s.index = CameraAviWriter::IndexMode::Normal;
    std::string indexed = readAll(s.write(dir));
    // Only index entries are renamed; the chunks keep their identifiers, so the walk still finds
    // all three sentences.
    for (const size_t pos : indexEntries(indexed)) {
        if (indexed.compare(pos, 4, "02wb") != 0)
            indexed.replace(pos, 4, "01dc");
    }
    writeAll(dir.path() / "rear-only.avi", indexed);
    t = readRecordingTelemetry((dir.path() / "rear-only.avi").string());
    EXPECT_TRUE(t.mIdx00dc.empty());
    EXPECT_EQ(t.source, Source::Walk);
    EXPECT_EQ(t.mData03stNmeaDataArr.size(), 3u);

    EXPECT_EQ(readRecordingTelemetry((dir.path() / "missing.avi").string()).source, Source::None);
    EXPECT_EQ(readRecordingTelemetry(dir.path().string()).source, Source::None);
}

TEST(TelemetryReader, BrokenSentencesAndOffsetsEndCleanly)
{
    TempDir dir;
    Synthetic s;
    s.seconds = 4;
    std::string bytes = readAll(s.write(dir));
    std::vector<size_t> gpsEntries;
    std::vector<size_t> gpsChunks;
    for (const size_t pos : indexEntries(bytes)) {
        if (bytes.compare(pos, 4, "03st") == 0) {
            gpsEntries.push_back(pos);
            // Index offsets count from 4104, four bytes before the first chunk at 4108, so that
            // chunk's entry holds 4.
            gpsChunks.push_back(4104 + get32(bytes, pos + 8));
        }
    }
    ASSERT_EQ(gpsEntries.size(), 4u);

    // Second 1: a three-byte character cut by the end of the 75 bytes. It reads as an empty
    // sentence and second 2 still reads as second 2.
    bytes.replace(gpsChunks[1] + 16 + 73, 2, "\xE2\x82");
    // Second 3's entry points past the end of the file.
    put32(bytes, gpsEntries[3] + 8, static_cast<uint32_t>(bytes.size()));
    writeAll(dir.path() / "broken.avi", bytes);
    RecordingTelemetry t = readRecordingTelemetry((dir.path() / "broken.avi").string());
    // Four entries, three sentences: the bad offset of second 3 adds nothing, while the cut
    // character of second 1 still adds an empty string. Dropping that one would shift the later
    // sentences against their seconds.
    ASSERT_EQ(t.mData03stNmeaDataArr.size(), 3u);
    EXPECT_EQ(t.mData03stNmeaDataArr[0].rfind(sentenceAt(0), 0), 0u);
    EXPECT_EQ(t.mData03stNmeaDataArr[1], "");
    EXPECT_EQ(t.mData03stNmeaDataArr[2].rfind(sentenceAt(2), 0), 0u);
    EXPECT_EQ(t.mData03stFrameNumArr.size(), 3u);

    // Offsets before 4104 and offsets near the 32-bit limit.
    for (const uint32_t offset : { 0xFFFFFFF0u, 0x7FFFFFFFu, 0x80000000u }) {
        // In 32 bits 0xFFFFFFF0 + 4104 would wrap to 4088, a position before the chunks, so the
        // sum needs a wider type.
        put32(bytes, gpsEntries[0] + 8, offset);
        writeAll(dir.path() / "broken.avi", bytes);
        t = readRecordingTelemetry((dir.path() / "broken.avi").string());
        // The first bad entry ends the GPS reading: entries 1 and 2 point to whole chunks and are
        // still not read. The G-sensor samples do not depend on it and all four stay.
        EXPECT_TRUE(t.mData03stNmeaDataArr.empty()) << offset;
        EXPECT_EQ(t.mData04stGSensorXArr.size(), 4u);
    }
}

TEST(TelemetryReader, DamageAndOtherStreamsKeepTheRestOfTheTelemetry)
{
    TempDir dir;
    // Searches from the first chunk on, so the same letters in the header cannot be taken for a
    // chunk.
    const auto firstChunk = [](const std::string& bytes, const char* id) { return bytes.find(id, 4108); };
    struct Case {
        const char* what;
        bool indexed02st;
        CameraAviWriter::IndexMode index;
        std::function<void(std::string&)> damage;
        Source source;
        size_t frames;
        size_t sentences;
        // Bytes the walk passes over to find the next chunk. A frame with a broken identifier
        // costs 20: its 8-byte header, the 11 bytes of "front-frame" and one of padding.
        int64_t skippedBytes;
    };
    const Case cases[] = {
        // The index goes on past entries of a stream it does not read.
        { "indexed 02st", true, CameraAviWriter::IndexMode::Normal, [](std::string&) {}, Source::Index, 90, 3, 0 },
        // A power cut zeroed the size of the first frame: its 12 bytes of data are skipped.
        { "zeroed size", false, CameraAviWriter::IndexMode::None,
          [&](std::string& b) { put32(b, firstChunk(b, "00dc") + 4, 0); }, Source::Walk, 90, 3, 12 },
        // The first chunk claims 4 GiB: only that GPS chunk (8 + 84 bytes) is lost.
        { "size beyond the file", false, CameraAviWriter::IndexMode::None,
          [](std::string& b) { put32(b, 4112, 0xFFFFFFFFu); }, Source::Walk, 90, 2, 92 },
        // A frame's identifier overwritten: the walk counts one frame less.
        { "broken identifier", false, CameraAviWriter::IndexMode::None,
          [&](std::string& b) { b.replace(firstChunk(b, "00dc"), 4, std::string(4, '\0')); }, Source::Walk, 89, 3, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Synthetic s;
        s.indexed02st = c.indexed02st;
        s.index = c.index;
        std::string bytes = readAll(s.write(dir));
        c.damage(bytes);
        writeAll(dir.path() / "damaged.avi", bytes);
        const RecordingTelemetry t = readRecordingTelemetry((dir.path() / "damaged.avi").string());
        EXPECT_EQ(t.source, c.source);
        // The division is between integers: 89 frames give 2 seconds, 90 give 3.
        EXPECT_EQ(t.mFrameWithTotalTime, static_cast<float>(c.frames / 30));
        EXPECT_EQ((c.source == Source::Index ? t.mIdx00dc.fourCC : t.mData00dcFourCCArr).size(), c.frames);
        ASSERT_EQ(t.mData03stNmeaDataArr.size(), c.sentences);
        // Looks at the last sentence, not the first, because one case loses the sentence of second
        // 0.
        EXPECT_EQ(t.mData03stNmeaDataArr.back().rfind(sentenceAt(2), 0), 0u);
        EXPECT_EQ(t.mData04stGSensorXArr.size(), 3u);
        EXPECT_EQ(t.mWalkSkippedBytes, c.skippedBytes);
        EXPECT_EQ(t.mWalkSkippedPlaces, c.skippedBytes > 0 ? 1 : 0);
    }
}

TEST(TelemetryReader, ACutWalkKeepsAPrefixOfTheTelemetry)
{
    TempDir dir;
    Synthetic s;
    s.seconds = 4;
    s.index = CameraAviWriter::IndexMode::None;
    const std::string whole = readAll(s.write(dir));
    const RecordingTelemetry full = readRecordingTelemetry((dir.path() / "synthetic.avi").string());
    ASSERT_EQ(full.mData03stNmeaDataArr.size(), 4u);
    const size_t movi = 4108;
    const size_t chunks = whole.size() - movi;
    // The last length removes a single byte, which leaves the final chunk incomplete.
    for (const size_t length : { movi + chunks / 4, movi + chunks / 2, movi + chunks * 3 / 4, whole.size() - 1 }) {
        SCOPED_TRACE(length);
        writeAll(dir.path() / "cut.avi", whole.substr(0, length));
        const RecordingTelemetry t = readRecordingTelemetry((dir.path() / "cut.avi").string());
        EXPECT_EQ(t.source, Source::Walk);
        EXPECT_LE(t.mFrameWithTotalTime, full.mFrameWithTotalTime);
        EXPECT_GT(t.mData00dcFourCCArr.size(), 0u);
        // Has to end the test on failure: the comparison below reads as many sentences from the
        // full result as the cut one has, and the full one holds four.
        ASSERT_LE(t.mData03stNmeaDataArr.size(), 4u);
        EXPECT_TRUE(std::equal(t.mData03stNmeaDataArr.begin(), t.mData03stNmeaDataArr.end(), full.mData03stNmeaDataArr.begin()));
        // In each second the G-sensor chunk directly follows the GPS chunk, so the counts agree as
        // long as no cut falls between the two.
        EXPECT_EQ(t.mData04stGSensorXArr.size(), t.mData03stNmeaDataArr.size());
    }
}
