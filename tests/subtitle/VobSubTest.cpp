/*
 * Follows VobSub data from index text and stream bytes to placed pictures. The VobSubTest cases
 * write sets made by VobSubFixture into a temporary folder and open them with load(), which waits
 * for the loading registry before the items are read; pictureItems() then turns a track into
 * comparable numbers. The index, decoder and splitter tests pass their input straight to the
 * function under test. Expected values come from the fixture's own numbers or from outside tools.
 */
#include "SubtitleFixtureTools.h"
#include "TempDir.h"
#include "VobSubFixture.h"

#include "subtitle/SubPictureDecoder.h"
#include "subtitle/SubtitleBitmap.h"
#include "subtitle/SubtitleLoader.h"
#include "subtitle/SubtitleLoadingRegistry.h"
#include "subtitle/VobSubIndex.h"
#include "subtitle/VobSubPacketSplitter.h"

#include <gtest/gtest.h>

namespace {

using Picture = VobSubFixture::Picture;

struct PictureItem {
    float begin;
    float end;
    int x, y, width, height;
};

// Items without a SubtitleBitmap are left out, so the result's size counts pictures only.
std::vector<PictureItem> pictureItems(const MSubtitle& track)
{
    std::vector<PictureItem> items;
    for (const auto& item : track.items()) {
        const auto* bitmap = dynamic_cast<const SubtitleBitmap*>(item->image().get());
        if (bitmap)
            items.push_back({item->beginTime(), item->endTime(), bitmap->x(), bitmap->y(), bitmap->width(), bitmap->height()});
    }
    return items;
}

// Writes NAME.idx and NAME.sub for the pictures; the path of the ".sub".
std::filesystem::path writeSet(const TempDir& dir, const std::string& name, const std::vector<Picture>& pictures,
                               const std::string& extraIndexLines = "size: 720x576\n")
{
    // programStream() fills the positions that index() prints, so it runs first; the shared base
    // name is what ties both files together.
    std::vector<uint64_t> positions;
    const std::string sub = VobSubFixture::programStream(pictures, positions);
    dir.write(name + ".idx", VobSubFixture::index(pictures, positions, extraIndexLines));
    return dir.write(name + ".sub", sub);
}

std::optional<SubtitleTracks> load(const std::filesystem::path& path, Error& error)
{
    auto tracks = SubtitleLoader({}).subtitleFromURL(path, SubtitleLoader::kDefaultEncoding, error);
    // Callers compare items right after this returns, so outstanding loads have to end here first.
    SubtitleLoadingRegistry::shared().waitAll();
    return tracks;
}

TEST(VobSubIndexTest, ReadsItsKeysAndStopsAtAMalformedValue)
{
    // The delay stands before the timestamps it shifts, and the malformed line stands before the
    // last id, so that slot 2 shows where reading stopped.
    const VobSubIndex index = VobSubIndex::parse(
        "# comment\n"
        "size: 720x480\norg: 10, 20\n"
        "palette: ffffff, 000000, ff0000, 00ff00, 0000ff, 000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000\n"
        "custom colors: ON, tridx: 0000, colors: 000000, ffffff\n"
        "forced subs: OFF\nlangidx: 0\n"
        "id: en, index: 0\n"
        "delay: -00:00:01:000\n"
        "timestamp: 00:01:02:500, filepos: 00000a800\n"
        "timestamp: 00:00:00:200, filepos: 00000b000\n"
        "id: xx, index: 40\n"
        "timestamp: 00:00:09:000, filepos: 00000c000\n"
        "id: de, index: 1\n"
        "timestamp: 00:00:05:000, filepos: 00000d000\n"
        "timestamp: 00:0x:05:000, filepos: 00000e000\n"
        "id: fr, index: 2\n");
    EXPECT_EQ(index.width, 720);
    EXPECT_EQ(index.height, 480);
    EXPECT_EQ(index.originX, 10);
    EXPECT_EQ(index.originY, 20);
    EXPECT_TRUE(index.hasPalette);
    // Colours are kept as one brightness and two colour-difference bytes: white has 255 on top,
    // black 0 with both others at the neutral 0x80.
    EXPECT_EQ(index.palette[0] >> 16, 255u);
    EXPECT_EQ(index.palette[1], 0x008080u);
    EXPECT_FALSE(index.customColors) << "a line too short for four colours";
    EXPECT_EQ(index.delay, -1000);
    ASSERT_EQ(index.slots[0].entries.size(), 2u);
    // 62.5 s less the delay of 1 s is 61.5 s, times 90000 ticks.
    EXPECT_EQ(index.slots[0].entries[0].time, 5535000) << "61.5 s in ticks";
    EXPECT_EQ(index.slots[0].entries[0].filePosition, 0xa800u);
    // 0.2 s less 1 s falls below zero and is stored as -1, not as -72000; the entry stays in the
    // list.
    EXPECT_EQ(index.slots[0].entries[1].time, -1) << "before zero";
    EXPECT_EQ(index.slots[0].language, "en");
    ASSERT_EQ(index.slots[1].entries.size(), 1u) << "an index outside 0 to 31 keeps its timestamps out of every slot";
    EXPECT_EQ(index.slots[1].language, "de");
    EXPECT_FALSE(index.slots[2].used) << "reading ended at the malformed timestamp";

    const VobSubIndex colours = VobSubIndex::parse("custom colors: ON, tridx: 0000, colors: 000000, ffffff, 808080, 101010\n");
    EXPECT_TRUE(colours.customColors);
    EXPECT_EQ(colours.colors[2], 0x808080u);
}

TEST(VobSubTest, PicturesMatchLibavformat)
{
    TempDir dir;
    Picture split = VobSubFixture::bar(4.0, 600, 60, 10, 589);
    // Each of the 60 rows codes to 8 bytes, so the unit has 4 + 480 + 30 = 514 bytes and the cut
    // at 500 falls inside its area command.
    split.packetSize = 500;  // one unit over several packets
    Picture open = VobSubFixture::bar(8.0, 100, 20, 0, 99);
    open.stopAfter.reset();
    Picture clear = VobSubFixture::bar(12.0, 100, 20, 0, 99);
    // Slot 0 has no contrast, so a picture of zeros shows nothing.
    std::fill(clear.pixels.begin(), clear.pixels.end(), 0);
    Picture other = VobSubFixture::bar(2.0, 64, 16, 4, 40);
    other.slot = 1;
    const std::filesystem::path sub = writeSet(dir, "movie", {VobSubFixture::bar(1.0, 720, 40, 200, 519), other, split, open, clear});

    Error error;
    const auto tracks = load(sub, error);
    ASSERT_TRUE(tracks) << error.message;
    ASSERT_EQ(tracks->size(), 2u);
    EXPECT_EQ((*tracks)[0]->type(), "VOBSUB");
    EXPECT_EQ((*tracks)[0]->name(), "en");
    EXPECT_EQ((*tracks)[1]->name(), "de");
    const std::vector<PictureItem> items = pictureItems(*(*tracks)[0]);
    // Left are the pictures at 1, 4 and 8 s, so items[2] is the one without a stop.
    ASSERT_EQ(items.size(), 3u) << "the clear unit adds nothing";
    EXPECT_EQ(items[0].width, 320) << "cropped to the visible columns 200 to 519";
    EXPECT_EQ(items[0].height, 40);
    EXPECT_EQ(items[0].x, 200);
    EXPECT_FLOAT_EQ(items[2].end - items[2].begin, 2.0f) << "no stop command";
    EXPECT_EQ(pictureItems(*(*tracks)[1]).size(), 1u);

    std::vector<ReferencePicture> reference;
    for (const ReferencePicture& p : referencePictures(dir.path() / "movie.idx"))
        if (p.stream == 0)
            reference.push_back(p);
    ASSERT_EQ(reference.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_NEAR(items[i].begin, reference[i].begin, 1e-3) << i;
        // libavcodec leaves a unit without a stop command open.
        if (reference[i].end > reference[i].begin) {
            // The stop is stored in steps of 1024/90000 s, about 11.4 ms, so the end gets one step
            // of tolerance.
            EXPECT_NEAR(items[i].end, reference[i].end, 0.012) << i;
        }
        EXPECT_EQ(items[i].x, reference[i].x) << i;
        EXPECT_EQ(items[i].width, reference[i].width) << i;
        EXPECT_LE(items[i].y, reference[i].y) << i;
    }
}

TEST(VobSubTest, PicturesInsideMatroskaAreTheSetsPictures)
{
    TempDir dir;
    Picture open = VobSubFixture::bar(8.0, 100, 20, 0, 99);
    open.stopAfter.reset();
    const std::filesystem::path sub =
        writeSet(dir, "movie", {VobSubFixture::bar(1.0, 720, 40, 200, 519), VobSubFixture::bar(4.0, 600, 60, 10, 589), open});
    Error error;
    // The set opened directly gives the expected pictures, so the test compares two ways to the
    // same data, not fixed numbers.
    const auto set = load(sub, error);
    ASSERT_TRUE(set && set->size() == 1u) << error.message;
    const std::vector<PictureItem> expected = pictureItems(*set->front());
    ASSERT_EQ(expected.size(), 3u);

    // The writer compresses picture frames with zlib unless told otherwise.
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--compression", "0:none"}}) {
        const std::string name = options.empty() ? "zlib.mks" : "plain.mks";
        std::vector<std::string> arguments = {"mkvmerge", "-q", "-o", (dir.path() / name).string()};
        // mkvmerge applies track options to the file named after them, so they go in before the
        // index path.
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back((dir.path() / "movie.idx").string());
        ASSERT_TRUE(runFixtureTool(arguments));
        const auto tracks = load(dir.path() / name, error);
        ASSERT_TRUE(tracks && tracks->size() == 1u) << name;
        EXPECT_EQ(tracks->front()->type(), "VOBSUB");
        const std::vector<PictureItem> items = pictureItems(*tracks->front());
        ASSERT_EQ(items.size(), expected.size()) << name;
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_NEAR(items[i].begin, expected[i].begin, 1e-3) << name << " " << i;
            EXPECT_NEAR(items[i].end, expected[i].end, 1e-3) << name << " " << i;
            EXPECT_EQ(std::tie(items[i].x, items[i].y, items[i].width, items[i].height),
                      std::tie(expected[i].x, expected[i].y, expected[i].width, expected[i].height)) << name << " " << i;
        }
    }
}

TEST(VobSubTest, FilesInsideTheRarArchive)
{
    TempDir dir;
    std::vector<uint64_t> positions;
    const std::vector<Picture> pictures = {VobSubFixture::bar(1.0, 100, 10, 0, 49)};
    const std::string sub = VobSubFixture::programStream(pictures, positions);
    const std::string idx = VobSubFixture::index(pictures, positions);
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, std::string>> members;
        bool idxBeside;
        std::string opened;
    };
    const Case cases[] = {
        {"sub only in the archive", {{"a.sub", sub}}, true, "a.sub"},
        {"both in the archive, opened as the archive", {{"b.idx", idx}, {"b.sub", sub}}, false, "b.rar"},
        {"a member found by its extension", {{"folder/other.IDX", idx}, {"other.sub", sub}}, false, "c.rar"},
    };
    for (const Case& c : cases) {
        // For a.sub this writes a.rar and a.idx but no a.sub, so the stream can only come from the
        // archive. In the third case no member shares the archive's name c.
        const std::string base = c.opened.substr(0, 1);
        dir.write(base + ".rar", VobSubFixture::storedRar(c.members));
        if (c.idxBeside)
            dir.write(base + ".idx", idx);
        Error error;
        const auto tracks = load(dir.path() / c.opened, error);
        ASSERT_TRUE(tracks) << c.name << ": " << error.message;
        ASSERT_EQ(tracks->size(), 1u) << c.name;
        EXPECT_EQ(pictureItems(*(*tracks)[0]).size(), 1u) << c.name;
    }
}

TEST(VobSubTest, DamagedOrIncompleteSetsNeverCrash)
{
    TempDir dir;
    const std::vector<Picture> pictures = {VobSubFixture::bar(1.0, 300, 30, 5, 200), VobSubFixture::bar(3.0, 300, 30, 5, 200)};
    std::vector<uint64_t> positions;
    const std::string sub = VobSubFixture::programStream(pictures, positions);
    const std::string idx = VobSubFixture::index(pictures, positions);

    Error error;
    dir.write("lonely.idx", idx);
    EXPECT_FALSE(load(dir.path() / "lonely.sub", error));
    EXPECT_NE(error.message.find("fopen Vobsub file failed"), std::string::npos) << error.message;

    // The empty last argument drops the size line. The track is still listed, but has no items.
    dir.write("sizeless.idx", VobSubFixture::index(pictures, positions, ""));
    const auto sizeless = load(dir.write("sizeless.sub", sub), error);
    ASSERT_TRUE(sizeless);
    ASSERT_EQ(sizeless->size(), 1u);
    EXPECT_TRUE((*sizeless)[0]->isEmpty()) << "without a frame size nothing is decoded";

    std::vector<std::pair<std::string, std::string>> damaged = {{"empty", ""}, {"MPEG-1 packet", std::string("\0\0\1\xBD\0\x08\x21\0\1\0\1\x20\0\0", 14)}};
    // 20 bytes end just after the first packet's length field (14 + 4 + 2); the last 3 bytes hold
    // the stop command of the second unit.
    for (size_t cut : {size_t(20), sub.size() / 2, sub.size() - 3})
        damaged.push_back({"cut at " + std::to_string(cut), sub.substr(0, cut)});
    // One byte at a time is inverted, in steps of 7 over 426 bytes, so 61 copies hit headers,
    // lengths and picture data alike.
    for (size_t at = 0; at < sub.size(); at += 7) {
        std::string flipped = sub;
        flipped[at] = char(~flipped[at]);
        damaged.push_back({"flipped at " + std::to_string(at), flipped});
    }
    dir.write("damaged.idx", idx);
    for (const auto& [name, bytes] : damaged) {
        const auto tracks = load(dir.write("damaged.sub", bytes), error);
        // The index is intact, so loading still has to succeed; its two timestamps limit a track
        // to two items whatever the stream holds.
        ASSERT_TRUE(tracks) << name;
        for (const auto& track : *tracks)
            EXPECT_LE(track->items().size(), 2u) << name;
    }
}

TEST(SubPictureDecoderTest, MalformedUnitsGiveNoPicture)
{
    const std::string good = VobSubFixture::unit(VobSubFixture::bar(0, 16, 4, 0, 15));
    ASSERT_TRUE(SubPictureDecoder::decodeUnit(good, 0, {}));
    const size_t control = (uint8_t(good[2]) << 8) | uint8_t(good[3]);
    // Overwrites in place, so the unit's length and its other offsets stay as they were.
    auto with = [&](size_t at, std::string bytes) {
        std::string unit = good;
        unit.replace(at, bytes.size(), bytes);
        return unit;
    };
    struct Case {
        const char* name;
        std::string unit;
    };
    // control + 4 is the first command, behind delay and link. Another 1 + 3 + 3 skips start,
    // colours and contrast to the area, where 10 00 01 reads as x from 256 to 1.
    const Case cases[] = {
        {"too short", good.substr(0, 3)},
        {"control offset past the end", with(2, "\xFF\xF0")},
        {"unknown command", with(control + 4, "\x09")},
        {"area left of its start", with(control + 4 + 1 + 3 + 3, std::string("\x05\x10\x00\x01", 4))},
        {"cut inside the control", good.substr(0, control + 6)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(SubPictureDecoder::decodeUnit(c.unit, 0, {})) << c.name;

    // A sequence that points back at the first loops until the cap, then the unit is used.
    std::string looping = good;
    // The bar has a stop, so the link at control + 2 leads to a second sequence, whose own link at
    // second + 2 is then bent back.
    const size_t second = (uint8_t(good[control + 2]) << 8) | uint8_t(good[control + 3]);
    looping[second + 2] = char(control >> 8);
    looping[second + 3] = char(control & 0xFF);
    EXPECT_TRUE(SubPictureDecoder::decodeUnit(looping, 0, {}));

    // Pixel data that ends early leaves the rest clear.
    std::string cut = good;
    // Bytes 4 to 7 are the two top rows. 04 00 now reads as 16 clear pixels and 00 00 as a clear
    // row, while the bottom rows from byte 8 still span all 16 columns.
    cut[5] = cut[6] = cut[7] = '\0';
    const auto partial = SubPictureDecoder::decodeUnit(cut, 0, {});
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->width, 16);
}

TEST(VobSubPacketSplitterTest, PacketsBySlotWithTheirTimes)
{
    Picture first = VobSubFixture::bar(1.0, 40, 4, 0, 39);
    // The unit has 42 bytes, so packets of 20 give three (20, 20 and 2), and the second picture
    // adds one.
    first.packetSize = 20;
    Picture second = VobSubFixture::bar(2.5, 40, 4, 0, 39);
    second.slot = 31;
    std::vector<uint64_t> positions;
    // The end code and the text behind it must add no packet, or back() would not be the one of
    // slot 31.
    const std::string stream = VobSubFixture::programStream({first, second}, positions) + std::string("\0\0\1\xB9", 4) + "trailing";
    const std::vector<VobSubPacket> packets = splitVobSubPackets(stream);
    ASSERT_GE(packets.size(), 3u);
    EXPECT_EQ(packets.front().slot, 0);
    EXPECT_EQ(packets.front().time, 90000);
    EXPECT_EQ(packets[1].time, 90000) << "a packet without a time keeps the last";
    EXPECT_EQ(packets.back().slot, 31);
    EXPECT_EQ(packets.back().time, 225000);
    // positions points at the pack header; the packet itself starts 14 bytes later.
    EXPECT_EQ(packets.back().position, positions[1] + 14);
}

} // namespace
