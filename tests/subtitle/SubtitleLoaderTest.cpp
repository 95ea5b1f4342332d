/*
 * Checks the way from a file's bytes to subtitle tracks: decoding the text, choosing a parser, and
 * reporting what failed. Most tests write small files into a temporary folder and load them either
 * singly, with an error to inspect, or as a list, with a report that gathers tracks and failures.
 * The results keep three outcomes apart: tracks, an empty list for a file that was read but shows
 * nothing, and no value for a failure. The last test runs on a sample folder and is skipped where
 * there is none.
 */
#include "SubtitleTestHelpers.h"
#include "TempDir.h"

#include "subtitle/SubtitleError.h"
#include "subtitle/SubtitleLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

constexpr const char* kSrt = "1\n00:00:01,000 --> 00:00:02,000\nHello\n";
// "한국" in CP949 and the same text in UTF-8.
constexpr const char* kKoreanCp949 = "\xC7\xD1\xB1\xB9";
constexpr const char* kKoreanUtf8 = "\xED\x95\x9C\xEA\xB5\xAD";

// Covers the four ways a text can be decoded: by its byte-order mark, strictly in the asked
// encoding, by a guess, and by cleaning when neither of these fits.
TEST(SubtitleTextDecoderTest, DecodesStrictlyThenGuessesThenCleans)
{
    using Method = SubtitleTextDecoder::Method;
    struct Case {
        const char* name;
        std::string bytes;
        int encoding;
        std::string text;
        Method method;
    };
    const std::string koreanLine = std::string("00:00:01,000 ") + kKoreanCp949 + " " + kKoreanCp949 + " " + kKoreanCp949;
    // The mark cases ask for DOS Korean on purpose, to show that the mark overrules the request.
    // The UTF-16 string needs its explicit length of 6, or it would end at the first zero byte;
    // the literals are split so that the letter a is not read as another hex digit of the escape.
    const Case cases[] = {
        {"UTF-8", std::string("a ") + kKoreanUtf8, SubtitleEncoding::kUTF8, std::string("a ") + kKoreanUtf8, Method::Strict},
        {"DOS Korean", kKoreanCp949, SubtitleEncoding::kDOSKorean, kKoreanUtf8, Method::Strict},
        {"a byte-order mark decides", std::string("\xFF\xFE" "a\0b\0", 6), SubtitleEncoding::kDOSKorean, "ab", Method::Signature},
        {"UTF-8 mark", "\xEF\xBB\xBF" "ab", SubtitleEncoding::kDOSKorean, "ab", Method::Signature},
    };
    for (const Case& c : cases) {
        const SubtitleTextDecoder::Result result = SubtitleTextDecoder::decode(c.bytes, c.encoding);
        EXPECT_EQ(result.text, c.text) << c.name;
        EXPECT_EQ(result.method, c.method) << c.name;
    }
    // These bytes are not valid UTF-8, since 0xC7 would have to be followed by a continuation byte
    // and 0xD1 is none, so the strict attempt fails. The text is repeated twelve times to give the
    // guess something to work on.
    const std::string korean = koreanLine + "\n" + koreanLine + "\n" + koreanLine + "\n" + koreanLine;
    const SubtitleTextDecoder::Result guessed = SubtitleTextDecoder::decode(korean, SubtitleEncoding::kUTF8);
    EXPECT_EQ(guessed.method, Method::Guessed);
    EXPECT_NE(guessed.text.find(kKoreanUtf8), std::string::npos);

    // The last resort: when the guess is the asked encoding, two-byte characters that decode
    // on their own are kept, broken pairs and everything after a zero byte go.
    const std::string broken = korean + "\n\xC8\x20x\xC7\xD1" + std::string("y\0z", 3);
    const SubtitleTextDecoder::Result cleaned = SubtitleTextDecoder::decode(broken, SubtitleEncoding::kDOSKorean);
    EXPECT_EQ(cleaned.method, Method::Cleaned);
    // Traced through the broken line: 0xC8 and the blank after it go together, x stays, 0xC7 0xD1
    // becomes the first Korean character (three bytes in UTF-8), y stays, and the zero byte takes
    // z with it.
    const std::string tail = "\nx" + std::string(kKoreanUtf8, 3) + "y";
    EXPECT_EQ(cleaned.text.substr(cleaned.text.size() - tail.size()), tail);
}

TEST(SubtitleLoaderTest, ParserByExtensionAndErrorCodes)
{
    TempDir dir;
    const SubtitleLoader loader({});
    struct Case {
        std::string file;
        std::string bytes;
        int expectedCode;  // -1 for tracks
    };
    // The upper-case extension shows that case does not matter. The last two rows fail at
    // different stages: .vtt is refused by its extension, while .txt is accepted and then matches
    // no known format.
    const Case cases[] = {
        {"a.SRT", kSrt, -1},
        {"b.smi", "<SYNC Start=0><P>x", -1},
        {"c.ass", "[Events]\nFormat: Start, End, Text\nDialogue: 0:00:01.00,0:00:02.00,a\n", -1},
        {"d.txt", "[10][20]mpl2", -1},
        {"e.sub", "{0}{25}not VobSub", -1},
        {"f.vtt", "WEBVTT", int(SubtitleErrorCode::UnsupportedExtension)},
        {"g.txt", "plain prose", int(SubtitleErrorCode::ParsingFailed)},
    };
    SubtitleLoader::Settings settings;
    // The .sub case counts in frames, so it needs a rate to become times.
    settings.movieFps = 25;
    const SubtitleLoader withFps(settings);
    for (const Case& c : cases) {
        Error error;
        const auto tracks = withFps.subtitleFromURL(dir.write(c.file, c.bytes), SubtitleLoader::kDefaultEncoding, error);
        if (c.expectedCode < 0) {
            // The assertion has to stop the test here, because the next line dereferences the
            // tracks.
            ASSERT_TRUE(tracks) << c.file << ": " << error.message;
            EXPECT_EQ(tracks->size(), 1u) << c.file;
        } else {
            EXPECT_FALSE(tracks) << c.file;
            EXPECT_EQ(error.domain, kSubtitleErrorDomain);
            EXPECT_EQ(error.code, c.expectedCode) << c.file;
        }
    }
    Error error;
    // An empty path gives no tracks and also no error. This is checked before the missing file,
    // which sets the same error object.
    EXPECT_FALSE(loader.subtitleFromURL({}, -1, error));
    EXPECT_FALSE(error.isSet());
    EXPECT_FALSE(loader.subtitleFromURL(dir.path() / "missing.srt", -1, error));
    EXPECT_EQ(error.domain, "POSIX");

    // The index must exist before the question is asked: v.sub holds text in braces like e.sub
    // above, and the v.idx beside it is what makes it VobSub.
    dir.write("v.idx", "# VobSub index");
    EXPECT_EQ(SubtitleLoader::parserForPath(dir.write("v.sub", "{0}{1}x")), SubtitleLoader::ParserKind::VobSub);
}

TEST(SubtitleLoaderTest, SeveralFilesCollectTracksAndReportFailures)
{
    TempDir dir;
    const SubtitleLoader loader({});
    const auto good = dir.write("a.srt", kSrt);
    const auto unknown = dir.write("b.txt", "prose");
    const auto empty = dir.write("c.srt", "");

    // One unreadable file does not spoil the others: the good track is kept and the bad path is
    // listed.
    SubtitleLoader::Report report = loader.subtitleFromURLs({good, unknown}, SubtitleLoader::kDefaultEncoding);
    ASSERT_TRUE(report.tracks);
    EXPECT_EQ(report.tracks->size(), 1u);
    EXPECT_EQ(report.failedFiles, std::vector<std::filesystem::path>{unknown});

    // With failures alone there is no list at all, unlike the empty file below.
    report = loader.subtitleFromURLs({unknown}, SubtitleLoader::kDefaultEncoding);
    EXPECT_FALSE(report.tracks);
    // Read, but nothing to show: an empty list, not a failure.
    report = loader.subtitleFromURLs({empty}, SubtitleLoader::kDefaultEncoding);
    ASSERT_TRUE(report.tracks);
    EXPECT_TRUE(report.tracks->empty());
}

TEST(SubtitleLoaderTest, EmptyResultIsRetriedInUtf16)
{
    TempDir dir;
    // UTF-16 without a byte-order mark reads as a SAMI text without SYNC in Latin 1.
    std::string utf16;
    for (const char c : std::string("<SAMI><SYNC Start=1000><P>Hello<SYNC Start=2000><P>&nbsp;")) {
        // The zero byte comes first, so the text is big-endian: the opening bracket becomes 0x00
        // 0x3C.
        utf16.push_back('\0');
        utf16.push_back(c);
    }
    SubtitleLoader::Settings settings;
    settings.defaultEncoding = 1280;  // Windows Latin 1: every byte decodes
    const SubtitleLoader loader(settings);
    const auto path = dir.write("u.smi", utf16);
    Error error;
    const auto once = loader.subtitleFromURL(path, SubtitleLoader::kDefaultEncoding, error);
    // Loading a single file does not retry, and the test accepts either form of finding nothing.
    // The list call below finds the track in the same file with the same settings.
    EXPECT_TRUE(!once || once->empty());
    const SubtitleLoader::Report report = loader.subtitleFromURLs({path}, SubtitleLoader::kDefaultEncoding);
    ASSERT_TRUE(report.tracks);
    ASSERT_EQ(report.tracks->size(), 1u);
    // The second SYNC holds only a blank, so it ends Hello at 2 seconds and adds no item.
    EXPECT_EQ(itemViews(*report.tracks->front()), (std::vector<ItemView>{{1, 2, "Hello"}}));
}

TEST(SubtitleLoaderTest, CleanedTextAsksForAnotherEncoding)
{
    TempDir dir;
    SubtitleLoader::Settings settings;
    settings.defaultEncoding = SubtitleEncoding::kDOSKorean;
    const SubtitleLoader loader(settings);
    std::string korean;
    for (int i = 0; i < 6; ++i)
        korean += std::string(kKoreanCp949) + " " + kKoreanCp949 + "\n";
    // The lone 0xC8 before a blank is no valid pair, so strict decoding in the asked encoding
    // fails. The tracks still arrive, and the flag tells the caller that bytes were dropped.
    const auto path = dir.write("k.srt", std::string(kSrt) + korean + "\xC8\x20\n");
    const SubtitleLoader::Report report = loader.subtitleFromURLs({path}, SubtitleLoader::kDefaultEncoding);
    ASSERT_TRUE(report.tracks);
    EXPECT_TRUE(report.textWasCleaned);
}

TEST(SubtitleLoaderTest, MovieFilesAreScannedForSubStationSections)
{
    TempDir dir;
    const SubtitleLoader loader({});
    std::string movie = "RIFF\x10\0\0\0AVI LIST";
    // Three MiB of filler push the sections far into the file, so looking at its beginning alone
    // would not find them.
    movie.append(3 << 20, '\x01');
    const auto plain = dir.write("plain.avi", movie);
    Error error;
    const auto none = loader.subtitleFromURL(plain, SubtitleLoader::kDefaultEncoding, error);
    // A movie without subtitles is a successful load with an empty list.
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    movie += "[Script Info]\n[Events]\nFormat: Start, End, Text\nDialogue: 0:00:01.00,0:00:02.00,inside\n";
    // The zero byte marks the end of the embedded text. The well-formed Dialogue line after it
    // must not become a second item.
    movie.append(1, '\0');
    movie.append("Dialogue: 0:00:03.00,0:00:04.00,after the text\n");
    const auto withText = dir.write("sub.avi", movie);
    const auto tracks = loader.subtitleFromURL(withText, SubtitleLoader::kDefaultEncoding, error);
    ASSERT_TRUE(tracks);
    ASSERT_EQ(tracks->size(), 1u);
    EXPECT_TRUE(tracks->front()->isEmbedded());
    EXPECT_EQ(itemViews(*tracks->front()), (std::vector<ItemView>{{1, 2, "inside"}}));
}

// The shared sample collection, where it is beside the repository (or where
// DASHVIEW_SUBTITLE_SAMPLES says): every file loads in its
// encoding. Times were compared with ffmpeg's reading where ffmpeg reads the format.
TEST(SubtitleSamplesTest, EverySampleLoads)
{
    const char* source = std::getenv("DASHVIEW_SOURCE_DIR");
    const char* samples = std::getenv("DASHVIEW_SUBTITLE_SAMPLES");
    // The samples variable wins; otherwise the folder is looked for beside the source directory,
    // or beside the working directory when that is not set either.
    const std::filesystem::path folder = samples ? std::filesystem::path(samples)
                                                 : std::filesystem::path(source ? source : ".") / ".." / "shared" / "subtitle-samples";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no sample folder at " << folder;
    struct Expectation {
        const char* file;
        int encoding;
        size_t items;
        float firstBegin;
        float firstEnd;
    };
    const Expectation expectations[] = {
        {"smi-9beach-s01-cp949.smi", SubtitleEncoding::kDOSKorean, 737, 62.916f, 64.94f},
        {"smi-9beach-s01-utf16be.smi", SubtitleLoader::kDefaultEncoding, 737, 62.916f, 64.94f},
        {"srt-juvo-cp1251.srt", 1282, 9, 0.5f, 1.0f},
        {"srt-juvo-cp949.srt", SubtitleEncoding::kDOSKorean, 9, 0.5f, 1.0f},
        {"srt-exoplayer-utf16le.srt", SubtitleLoader::kDefaultEncoding, 3, 0.0f, 1.234f},
        {"ass-exoplayer-utf16le.ass", SubtitleLoader::kDefaultEncoding, 3, 0.0f, 1.23f},
        {"ass-exoplayer-invalid-timecodes.ass", SubtitleLoader::kDefaultEncoding, 1, 4.56f, 8.9f},
        {"ass-mend-overflow.ass", SubtitleLoader::kDefaultEncoding, 2, 1.0f, 2.0f},
        {"smi-mend-overflow.smi", SubtitleLoader::kDefaultEncoding, 2, 1.0f, 3.0f},
        {"mpl2-gst.txt", SubtitleLoader::kDefaultEncoding, 5, 12.3f, 45.6f},
        {"mdvd-gst-fps.txt", SubtitleLoader::kDefaultEncoding, 2, 8.0f, 16.0f},
        {"srt-astisub-cr-only.srt", SubtitleLoader::kDefaultEncoding, 3, 0.0f, 3.766f},
    };
    SubtitleLoader::Settings settings;
    settings.movieFps = 25;
    const SubtitleLoader loader(settings);
    for (const Expectation& e : expectations) {
        Error error;
        bool cleaned = false;
        // The flag must stay false: a sample that loads only after dropping bytes counts as a
        // failure here.
        const auto tracks = loader.subtitleFromURL(folder / e.file, e.encoding, error, &cleaned);
        ASSERT_TRUE(tracks && !tracks->empty()) << e.file << ": " << error.message;
        EXPECT_FALSE(cleaned) << e.file;
        const auto items = tracks->front()->items();
        EXPECT_EQ(items.size(), e.items) << e.file;
        EXPECT_NEAR(items.front()->beginTime(), e.firstBegin, 0.001) << e.file;
        EXPECT_NEAR(items.front()->endTime(), e.firstEnd, 0.001) << e.file;
    }
    // The second pass takes in files without a row above, all in the default encoding. It asks
    // only that loading succeeds, so an empty list passes.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".md")
            continue;
        Error error;
        const auto tracks = loader.subtitleFromURL(entry.path(), SubtitleLoader::kDefaultEncoding, error);
        EXPECT_TRUE(tracks) << entry.path().filename() << ": " << error.message;
    }
}

} // namespace
