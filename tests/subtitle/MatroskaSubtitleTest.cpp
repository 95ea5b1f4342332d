/*
 * Checks the Matroska subtitle reader against real files, which mkvmerge and ffmpeg build in a
 * temporary directory for each test. A test merges its sources into a file, loads it, waits for
 * the background loader to report its end, and only then reads the items. Times are compared with
 * what libavformat reads from the same file. Further tests damage or cut the bytes, inflate
 * compressed frames, and stop loads while they may still run. The recorder is what makes the wait
 * possible, because the tracks are handed out before their items are complete.
 */
#include "LoadingRecorder.h"
#include "SubtitleFixtureTools.h"
#include "SubtitleTestHelpers.h"
#include "TempDir.h"

#include "subtitle/MSubtitleParser_MKV.h"
#include "subtitle/SubtitleLimits.h"
#include "subtitle/SubtitleLoader.h"
#include "subtitle/SubtitleLoadingRegistry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>

namespace {

// The cues lie apart so that none join, and cover two lines, an italic tag and a time beyond a
// minute: 1:40,250 is 100.25 seconds.
constexpr const char* kSrt = "1\n00:00:01,000 --> 00:00:02,500\nHello\n\n"
                             "2\n00:00:10,500 --> 00:00:12,500\nTwo lines\nsecond\n\n"
                             "3\n00:01:40,250 --> 00:01:41,000\n<i>slanted</i>\n\n";
// The first event has a comma in its text, the second has override tags and a line break code, and
// the two styles differ in colour; the tests below lean on each of these.
constexpr const char* kAss = "[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\n"
                             "Format: Name, Fontname, Fontsize, PrimaryColour, Bold, Italic\n"
                             "Style: Default,Arial,20,&H000000FF,0,0\nStyle: Loud,Arial,20,&H0000FF00,-1,0\n\n"
                             "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                             "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,Red, with a comma\n"
                             "Dialogue: 0,0:00:05.00,0:00:06.50,Loud,,0,0,0,,Green {\\i1}it{\\i0}\\Nnext\n";

struct Fixture {
    TempDir dir;
    // Written through dir, which therefore has to stay declared before the two paths.
    std::filesystem::path srt = dir.write("a.srt", kSrt);
    std::filesystem::path ass = dir.write("b.ass", kAss);

    std::filesystem::path merge(const std::string& name, std::vector<std::string> arguments) const
    {
        const std::filesystem::path out = dir.path() / name;
        // mkvmerge applies a track option to the file named after it, so the caller's order has to
        // stay as it is and the general options go in front.
        arguments.insert(arguments.begin(), {"mkvmerge", "-q", "-o", out.string()});
        EXPECT_TRUE(runFixtureTool(arguments)) << name;
        return out;
    }
};

struct Loaded {
    std::shared_ptr<LoadingRecorder> recorder = std::make_shared<LoadingRecorder>();
    SubtitleTracks tracks;
};

Loaded loadFully(const std::filesystem::path& path)
{
    Loaded loaded;
    SubtitleParseOptions options;
    options.loadingObserver = loaded.recorder;
    Error error;
    MSubtitleParser_MKV parser(path);
    loaded.tracks = parser.parseWithOptions(options, error).value_or(SubtitleTracks{});
    // The recorder counts as balanced before any load began, so this relies on the begin being
    // told before the parse returns.
    EXPECT_TRUE(loaded.recorder->waitUntilBalanced()) << path;
    return loaded;
}

// libavformat's view of the same file: items per stream, SSA events cut to their text.
std::vector<std::vector<ItemView>> referenceItems(const std::filesystem::path& path, size_t streams)
{
    std::vector<std::vector<ItemView>> items(streams);
    for (const ReferencePacket& packet : referencePackets(path)) {
        if (size_t(packet.stream) >= streams)
            continue;
        std::string text = packet.data;
        // In Matroska an event is stored as order, layer, style, name, three margins, effect and
        // text. The empty name in the fixtures leaves two commas side by side, which tells events
        // from plain text; plain cues must therefore not contain them. Dropping eight fields turns
        // "0,0,Default,,0,0,0,,Red, with a comma" into "Red, with a comma".
        if (text.find(",,") != std::string::npos) {
            for (int comma = 0; comma < 8; ++comma)
                text.erase(0, text.find(',') + 1);
        }
        items[size_t(packet.stream)].push_back({float(packet.begin), float(packet.end), text});
    }
    return items;
}

// Compares times only: the reference text still has its tags and CR LF line ends, so the tests
// check texts themselves. The ASSERT leaves just this function, and the calling test goes on.
void expectSameItems(const std::vector<ItemView>& ours, const std::vector<ItemView>& reference, const std::string& what)
{
    ASSERT_EQ(ours.size(), reference.size()) << what;
    for (size_t i = 0; i < ours.size(); ++i) {
        EXPECT_NEAR(ours[i].begin, reference[i].begin, 1e-3) << what << " item " << i;
        EXPECT_NEAR(ours[i].end, reference[i].end, 1e-3) << what << " item " << i;
    }
}

TEST(MatroskaSubtitleTest, TracksAndItemsMatchLibavformat)
{
    Fixture f;
    struct Case {
        std::string name;
        std::vector<std::string> arguments;
    };
    // The same subtitles in a plain layout, with ticks of 100000 ns in place of the usual 1 ms,
    // and with one block in each cluster.
    const Case cases[] = {
        {"both.mks", {"--language", "0:eng", "--track-name", "0:English", f.srt.string(), "--language", "0:kor", f.ass.string()}},
        {"scaled.mks", {"--timestamp-scale", "100000", f.srt.string(), f.ass.string()}},
        {"clustered.mks", {"--cluster-length", "1", f.srt.string(), f.ass.string()}},
    };
    for (const Case& c : cases) {
        const std::filesystem::path path = f.merge(c.name, c.arguments);
        const Loaded loaded = loadFully(path);
        ASSERT_EQ(loaded.tracks.size(), 2u) << c.name;
        const auto reference = referenceItems(path, 2);
        const MSubtitle& text = *loaded.tracks[0];
        const MSubtitle& styled = *loaded.tracks[1];
        EXPECT_EQ(text.type(), "UTF8");
        EXPECT_EQ(styled.type(), "ASS");
        EXPECT_EQ(text.trackName(), "Subtitle Track 1");
        EXPECT_EQ(styled.trackName(), "Subtitle Track 2");
        EXPECT_TRUE(text.isEmbedded());
        expectSameItems(itemViews(text), reference[0], c.name + " text");
        expectSameItems(itemViews(styled), reference[1], c.name + " styled");
        const std::vector<ItemView> items = itemViews(text);
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].text, reference[0][0].text);
        EXPECT_EQ(reference[0][1].text, "Two lines\r\nsecond");
        EXPECT_EQ(items[1].text, "Two lines\nsecond");
        EXPECT_EQ(items[2].text, "slanted");
        const std::vector<ItemView> events = itemViews(styled);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].text, reference[1][0].text);
        EXPECT_EQ(events[1].text, "Green it\nnext");
        // Both tracks come from one load of the file, so there is one begin, not one for each
        // track.
        EXPECT_EQ(loaded.recorder->willLoad(), 1);
        EXPECT_FALSE(loaded.recorder->progress().empty());
        // A load that reaches its end reports 101 last, not 100.
        EXPECT_NEAR(loaded.recorder->progress().back(), 101.0f, 1e-3) << c.name;
    }

    // English is the language of a track entry without one; writers leave it out.
    const Loaded english = loadFully(f.merge("english.mks", {"--language", "0:eng", f.srt.string()}));
    ASSERT_EQ(english.tracks.size(), 1u);
    EXPECT_EQ(english.tracks[0]->language(), "eng");

    const Loaded named = loadFully(f.merge("named.mks", {"--language", "0:ger", "--track-name", "0:Deutsch", f.srt.string()}));
    ASSERT_EQ(named.tracks.size(), 1u);
    EXPECT_EQ(named.tracks[0]->trackName(), "Subtitle Track");
    EXPECT_EQ(named.tracks[0]->name(), "Deutsch");
    EXPECT_EQ(named.tracks[0]->language(), "ger");

    // A name cut inside a UTF-8 sequence keeps its track.
    std::ifstream in(f.dir.path() / "named.mks", std::ios::binary);
    // The extra brackets around the first iterator keep this from being read as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The replacement has seven bytes too, so the sizes stored around the name stay right. Byte e4
    // opens a three-byte sequence whose other two bytes are missing.
    bytes.replace(bytes.find("Deutsch"), 7, "Deutsc\xe4");
    const Loaded cut = loadFully(f.dir.write("cut-name.mks", bytes));
    ASSERT_EQ(cut.tracks.size(), 1u);
    EXPECT_EQ(cut.tracks[0]->name().substr(0, 6), "Deutsc");
    EXPECT_EQ(itemViews(*cut.tracks[0]).size(), 3u);
}

TEST(MatroskaSubtitleTest, StylesOfTheTrackColourTheEvents)
{
    Fixture f;
    const Loaded loaded = loadFully(f.merge("styled.mks", {f.ass.string()}));
    ASSERT_EQ(loaded.tracks.size(), 1u);
    const auto items = loaded.tracks[0]->items();
    ASSERT_EQ(items.size(), 2u);
    const auto colorAt = [](const MSubtitleItem& item) { return item.string().spans.at(0).color; };
    ASSERT_TRUE(colorAt(*items[0]));
    ASSERT_TRUE(colorAt(*items[1]));
    // The events use the styles Default and Loud, red and green, and neither sets a colour in its
    // own text, so the difference has to come from the track's styles.
    EXPECT_NE(*colorAt(*items[0]), *colorAt(*items[1]));
}

TEST(MatroskaSubtitleTest, MovieWithAudioAndVideoKeepsItsSubtitleTrack)
{
    Fixture f;
    const std::filesystem::path av = f.dir.path() / "av.mkv";
    ASSERT_TRUE(runFixtureTool({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=5:duration=3", "-f", "lavfi", "-i",
                                "sine=duration=3", "-c:v", "mpeg4", "-c:a", "pcm_s16le", av.string()}));
    // The subtitle entry comes before the audio entry.
    const std::filesystem::path movie = f.merge("movie.mkv", {f.srt.string(), av.string(), "--track-order", "1:0,0:0,1:1"});
    const Loaded loaded = loadFully(movie);
    ASSERT_EQ(loaded.tracks.size(), 1u);
    EXPECT_EQ(loaded.tracks[0]->type(), "UTF8");
    EXPECT_EQ(itemViews(*loaded.tracks[0]).size(), 3u);

    SubtitleLoader::Settings settings;
    settings.loadingObserver = std::make_shared<LoadingRecorder>();
    Error error;
    const auto throughLoader = SubtitleLoader(settings).subtitleFromURL(movie, SubtitleLoader::kDefaultEncoding, error);
    ASSERT_TRUE(throughLoader);
    EXPECT_EQ(throughLoader->size(), 1u);
    // This load was not waited for, so it is ended here, before the fixture goes out of scope.
    SubtitleLoadingRegistry::shared().quitThreadsForSubtitleURL(movie);
}

TEST(MatroskaSubtitleTest, DamagedFilesGiveWhatCanBeReadWithBalancedNotifications)
{
    Fixture f;
    // Without a seed mkvmerge writes random IDs and the date, so the same damage would hit
    // other bytes on every run; each seed is another file under the same damage.
    for (const std::string seed : {"1", "2", "3"}) {
        const std::filesystem::path good =
            f.merge("good" + seed + ".mks", {"--deterministic", seed, "--cluster-length", "1", f.srt.string(), f.ass.string()});
        std::ifstream in(good, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 200u);
        std::vector<std::pair<std::string, std::string>> damaged = {
            {"empty", ""},
            {"not Matroska", "RIFF....AVI LIST"},
            {"header only", bytes.substr(0, 40)},
        };
        for (size_t cut : {bytes.size() / 4, bytes.size() / 2, bytes.size() - 30})
            damaged.push_back({"cut at " + std::to_string(cut), bytes.substr(0, cut)});
        // Every thirteenth byte is inverted in turn and a second one set to ff: at 26 it is bytes
        // 26 and 182. The remainder keeps the second position inside the file.
        for (size_t at = 0; at < bytes.size(); at += 13) {
            std::string flipped = bytes;
            flipped[at] = char(~flipped[at]);
            flipped[(at * 7) % bytes.size()] = '\xff';
            damaged.push_back({"flipped at " + std::to_string(at), flipped});
        }
        for (const auto& [name, content] : damaged) {
            const Loaded loaded = loadFully(f.dir.write("damaged.mks", content));
            // Exactly one begin and one end are due even for an empty file, or a listener would
            // wait in vain.
            EXPECT_EQ(loaded.recorder->willLoad(), 1) << "seed " << seed << ", " << name;
            EXPECT_EQ(loaded.recorder->didLoad(), 1) << "seed " << seed << ", " << name;
            // Five blocks at most, and a damaged time can make two overlap, which splits them.
            size_t items = 0;
            for (const auto& track : loaded.tracks) {
                for (const ItemView& item : itemViews(*track)) {
                    EXPECT_LE(item.begin, item.end) << "seed " << seed << ", " << name;
                    ++items;
                }
            }
            // Five time ranges have at most ten ends, and ten points bound at most nine pieces.
            EXPECT_LE(items, 9u) << "seed " << seed << ", " << name;
        }
    }

    // A text block marked as laced reads its text as lace sizes that do not fit: that block
    // is dropped, the others stay.
    const std::filesystem::path good = f.merge("laced.mks", {"--deterministic", "1", f.srt.string()});
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // In an unlaced block the flags byte stands right before the frame's text.
    const size_t flags = bytes.find("Hello") - 1;
    for (const char lacing : {'\x02', '\x04', '\x06'}) {
        std::string laced = bytes;
        // The H of Hello, 0x48 or 72, is now the lace count and asks for 73 frames, but just the
        // four bytes of ello are left.
        laced[flags] = char(laced[flags] | lacing);
        const Loaded loaded = loadFully(f.dir.write("laced-damaged.mks", laced));
        ASSERT_EQ(loaded.tracks.size(), 1u);
        const std::vector<ItemView> items = itemViews(*loaded.tracks[0]);
        ASSERT_EQ(items.size(), 2u) << int(lacing);
        EXPECT_EQ(items[0].text, "Two lines\nsecond");
    }
}

// The Segment's size and every Cluster's set to "unknown", as a writer that never finished
// leaves them: all ones after the length marker.
std::string withUnknownSizes(std::string bytes)
{
    using namespace std::string_literals;
    for (const std::string& id : {"\x18\x53\x80\x67"s, "\x1f\x43\xb6\x75"s}) {
        for (size_t at = bytes.find(id); at != std::string::npos && at + 4 < bytes.size(); at = bytes.find(id, at + 4)) {
            if (at >= 3 && bytes.compare(at - 3, 3, "\x53\xab\x84") == 0)
                continue;  // the ID as a seek entry's data
            // The leading zero bits of the first byte give the width of the size field, which is
            // kept so that nothing moves. For 01 there are seven, so the width is 8, and 0xff >> 7
            // gives 01 again with seven ff behind it; a two-byte field becomes 7f ff.
            const size_t length = size_t(std::countl_zero(uint8_t(bytes[at + 4]))) + 1;
            bytes[at + 4] = char(0xff >> (length - 1));
            for (size_t i = 1; i < length; ++i)
                bytes[at + 4 + i] = '\xff';
        }
    }
    return bytes;
}

TEST(MatroskaSubtitleTest, ClustersOfUnknownSizeEndWhereTheNextTopLevelElementStarts)
{
    Fixture f;
    const std::filesystem::path finished = f.merge("finished.mks", {"--cluster-length", "1", f.srt.string(), f.ass.string()});
    std::ifstream in(finished, std::ios::binary);
    const std::string live = withUnknownSizes(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    const Loaded reference = loadFully(finished);
    const Loaded loaded = loadFully(f.dir.write("live.mks", live));
    ASSERT_EQ(loaded.tracks.size(), 2u);
    for (size_t track = 0; track < 2; ++track) {
        const std::vector<ItemView> items = itemViews(*loaded.tracks[track]);
        const std::vector<ItemView> expected = itemViews(*reference.tracks[track]);
        EXPECT_EQ(items.size(), expected.size()) << track;
        expectSameItems(items, expected, "track " + std::to_string(track));
    }

    // Cut inside the last subtitle: the earlier ones stay.
    const Loaded cut = loadFully(f.dir.write("cut-live.mks", live.substr(0, live.find("slanted") + 3)));
    ASSERT_EQ(cut.tracks.size(), 2u);
    EXPECT_EQ(itemViews(*cut.tracks[0]).size(), 2u);
    EXPECT_EQ(cut.recorder->didLoad(), 1);
}

// Compressed frames inflate far beyond what a subtitle holds: each is cut at the frame limit
// (on a character's boundary), and the track tells it was cut.
TEST(MatroskaSubtitleTest, CompressedFramesAreCutAtTheFrameLimit)
{
    Fixture f;
    // Two-byte characters after one of one byte: the limit falls inside a character.
    std::string big = "x";
    for (int i = 0; i < 40000; ++i)
        big += "\u00e9";
    std::string srt = "1\n00:00:01,000 --> 00:00:02,000\nsmall\n\n";
    // The numbers run from 2 to 4 and the begins from 3 to 5 seconds, each cue half a second long,
    // so no two overlap and each stays one item.
    for (int i = 0; i < 3; ++i)
        srt += std::to_string(i + 2) + "\n00:00:0" + std::to_string(i + 3) + ",000 --> 00:00:0" + std::to_string(i + 3) + ",500\n" + big + "\n\n";
    const std::filesystem::path path
        = f.merge("zlib.mks", {"--compression", "0:zlib", f.dir.write("big.srt", srt).string()});
    const Loaded loaded = loadFully(path);
    ASSERT_EQ(loaded.tracks.size(), 1u);
    const MSubtitle& track = *loaded.tracks[0];
    const std::vector<ItemView> items = itemViews(track);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].text, "small");
    for (size_t i = 1; i < items.size(); ++i) {
        // Whole characters end at odd lengths, 1 + 2n, so at an even limit the cut has to step
        // back one byte. With a limit of 10, x and four characters would stay, 9 bytes.
        EXPECT_EQ(items[i].text.size(), SubtitleLimits::kFrameText - 1) << i;
        EXPECT_EQ(items[i].text.substr(items[i].text.size() - 2), "\u00e9") << i;
    }
    EXPECT_TRUE(track.wasCut());
}

TEST(MatroskaSubtitleTest, ClosingStopsAndJoinsTheLoaders)
{
    Fixture f;
    std::string many;
    // One cue a second, each half a second long, so 3000 cues give 3000 items. For i = 2999 the
    // begin is 00:49:59.
    for (int i = 0; i < 3000; ++i) {
        char entry[96];
        std::snprintf(entry, sizeof entry, "%d\n%02d:%02d:%02d,000 --> %02d:%02d:%02d,500\nline %d\n\n", i + 1, i / 3600, i / 60 % 60, i % 60,
                      i / 3600, i / 60 % 60, i % 60, i);
        many += entry;
    }
    const std::filesystem::path path = f.merge("many.mks", {"--cluster-length", "1", f.dir.write("many.srt", many).string()});
    auto recorder = std::make_shared<LoadingRecorder>();
    SubtitleParseOptions options;
    options.loadingObserver = recorder;
    Error error;
    // Two loads of one file: quitting by track stops only the first.
    const auto first = MSubtitleParser_MKV(path).parseWithOptions(options, error);
    const auto second = MSubtitleParser_MKV(path).parseWithOptions(options, error);
    ASSERT_TRUE(first && second);
    SubtitleLoadingRegistry::shared().quitThreadsForTracks(*first);
    EXPECT_EQ(recorder->didLoad(), 1);
    // The second load is not touched by the quit and runs to its end, which the full 3000 items
    // below show.
    EXPECT_TRUE(recorder->waitUntilBalanced());
    EXPECT_EQ(itemViews(*(*second)[0]).size(), 3000u);

    const auto third = MSubtitleParser_MKV(path).parseWithOptions(options, error);
    MSubtitleParser_MKV::quitThreadForSubtitleURL(path);
    EXPECT_EQ(recorder->willLoad(), 3);
    // There is no wait before this: the quit returns only after the load has ended, and a stopped
    // load reports its end like a finished one.
    EXPECT_EQ(recorder->didLoad(), 3);
    EXPECT_EQ(SubtitleLoadingRegistry::shared().runningCount(), 0u);
}

} // namespace
