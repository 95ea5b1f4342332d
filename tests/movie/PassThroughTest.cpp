/*
 * Checks the path of a compressed AC-3 or DTS frame to a digital output: it is parsed and wrapped
 * into a burst, queued with its time, then handed out in pieces against the picture clock. The
 * burst tests build frames by hand and compare header words, payload byte order and padding. The
 * queue and feed tests use bursts of one repeated byte, so a byte of output tells which burst it
 * came from. The last tests cover the formats a sink's ELD lists and the ALSA device name.
 */
#include "movie/AlsaDigitalDevice.h"
#include "movie/AudioRawDataQueue.h"
#include "movie/DigitalAudioFeed.h"
#include "movie/Iec61937Burst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Codec = Iec61937Burst::Codec;
using Status = Iec61937Burst::Status;

// An AC-3 frame whose header gives `size` bytes (48 kHz codes of 448 kbit/s: 1792 bytes;
// 32 kbit/s: 128) and a recognisable body.
Bytes ac3Frame(uint8_t fscodAndSize, uint8_t bsidAndMode, int size)
{
    // The size must be at least 6, since the header is written up to index 5. The multiplier 7
    // makes neighbouring bytes differ, so a missing or extra byte swap shows in the comparison.
    Bytes frame(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        frame[size_t(i)] = uint8_t(i * 7 + 3);
    frame[0] = 0x0B;
    frame[1] = 0x77;
    frame[4] = fscodAndSize;
    // The top five bits are the bitstream id and the low three the mode: 8 << 3 | 3 is id 8 with
    // mode 3, which the burst must repeat in Pc as 0x0301.
    frame[5] = bsidAndMode;
    return frame;
}

// Writes DTS core header fields as 16- or 14-bit words, in either byte order.
class DtsWriter {
public:
    explicit DtsWriter(int bitsPerWord) : mBitsPerWord(bitsPerWord) {}
    void put(uint32_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i)
            mBits.push_back((value >> i) & 1u);
    }
    // Cuts the collected bits into words of two bytes each and leaves the rest of the frame zero.
    // The size must cover the header: the 66 bits from dtsFrame() take 5 words, or 10 bytes, at
    // either word length.
    Bytes bytes(bool bigEndian, int size) const
    {
        Bytes out(size_t(size), 0);
        for (size_t word = 0; word * mBitsPerWord < mBits.size(); ++word) {
            // With 14-bit words the sync 0x7FFE8001 begins with 0x1FFF and 0x2800; the second has
            // bit 13 set and is stored as 0xE800.
            unsigned value = 0;
            for (int bit = 0; bit < mBitsPerWord; ++bit) {
                const size_t at = word * mBitsPerWord + size_t(bit);
                value = value << 1 | (at < mBits.size() ? mBits[at] : 0u);
            }
            // 14-bit words are sign-extended to 16 bits.
            if (mBitsPerWord == 14 && (value & 0x2000))
                value |= 0xC000;
            out[2 * word + (bigEndian ? 0 : 1)] = uint8_t(value >> 8);
            out[2 * word + (bigEndian ? 1 : 0)] = uint8_t(value);
        }
        return out;
    }

private:
    int mBitsPerWord;
    std::vector<unsigned> mBits;
};

// The header stores blocks and core bytes minus one, and a block is 32 samples: 16 blocks are
// stored as 15 and mean 512 samples. The packet size is separate so that a core can be shorter or
// longer than its packet.
Bytes dtsFrame(int bitsPerWord, bool bigEndian, int blocks, int coreBytes, int packetBytes)
{
    DtsWriter writer(bitsPerWord);
    writer.put(0x7FFE8001, 32);
    writer.put(1, 1);  // normal frame
    writer.put(31, 5); // no deficit samples
    writer.put(0, 1);
    writer.put(uint32_t(blocks - 1), 7);
    writer.put(uint32_t(coreBytes - 1), 14);
    writer.put(0x15, 6);
    return writer.bytes(bigEndian, packetBytes);
}

uint16_t word(const Bytes& burst, int offset, bool bigEndian)
{
    const uint8_t first = burst[size_t(offset)];
    const uint8_t second = burst[size_t(offset) + 1];
    return bigEndian ? uint16_t(first << 8 | second) : uint16_t(second << 8 | first);
}

Bytes swapped(const Bytes& in)
{
    Bytes out(in);
    for (size_t i = 0; i + 1 < out.size(); i += 2)
        std::swap(out[i], out[i + 1]);
    return out;
}

// When the status is not Ok, the fields from pitch on are not compared, so those rows leave them
// zero. pd is the payload length in bits (1792 bytes give 14336), and payloadSwapped tells whether
// the stream's byte order differs from the output's.
struct BurstCase {
    std::string name;
    Codec codec;
    Bytes frame;
    bool bigEndian;
    Status status;
    int pitch;
    uint16_t pc;
    uint16_t pd;
    int payloadBytes;
    bool payloadSwapped;
};

// A DTS pitch is four bytes per sample, so 512 samples give 2048. The 8 header bytes must fit as
// well: 2044 + 8 is 2052, hence TooLarge. In 14-bit words, 1225 core bytes are 9800 bits, or 700
// words, which take 1400 bytes.
TEST(Iec61937BurstTest, BurstsOfEachFrameKind)
{
    const std::vector<BurstCase> cases = {
        {"AC-3 1792 bytes, little-endian", Codec::AC3, ac3Frame(30, 8 << 3, 1792), false, Status::Ok, 6144, 0x0001, 14336, 1792, true},
        {"AC-3 bitstream mode in Pc", Codec::AC3, ac3Frame(30, 8 << 3 | 3, 1792), false, Status::Ok, 6144, 0x0301, 14336, 1792, true},
        {"AC-3 big-endian", Codec::AC3, ac3Frame(30, 8 << 3 | 3, 1792), true, Status::Ok, 6144, 0x0301, 14336, 1792, false},
        // 44.1 kHz, 32 kbit/s, odd code: one padding word, 140 bytes.
        {"AC-3 44.1 kHz padded size", Codec::AC3, ac3Frame(1 << 6 | 1, 8 << 3, 140), false, Status::Ok, 6144, 0x0001, 1120, 140, true},
        {"DTS 512 samples, big-endian stream", Codec::DTS, dtsFrame(16, true, 16, 2012, 2012), false, Status::Ok, 2048, 11, 16096, 2012, true},
        {"DTS little-endian stream copied", Codec::DTS, dtsFrame(16, false, 16, 2012, 2012), false, Status::Ok, 2048, 11, 16096, 2012, false},
        {"DTS big-endian output", Codec::DTS, dtsFrame(16, true, 16, 1000, 1000), true, Status::Ok, 2048, 11, 8000, 1000, false},
        {"DTS 1024 samples", Codec::DTS, dtsFrame(16, true, 32, 2048, 2048), false, Status::Ok, 4096, 12, 16384, 2048, true},
        {"DTS 2048 samples", Codec::DTS, dtsFrame(16, true, 64, 4096, 4096), false, Status::Ok, 8192, 13, 32768, 4096, true},
        // 14-bit words: 1400 bytes hold a core header that counts 1225 bytes.
        {"DTS 14-bit big-endian", Codec::DTS, dtsFrame(14, true, 16, 1225, 1400), false, Status::Ok, 2048, 11, 11200, 1400, true},
        {"DTS 14-bit little-endian", Codec::DTS, dtsFrame(14, false, 16, 1225, 1400), false, Status::Ok, 2048, 11, 11200, 1400, false},
        // The core goes out alone; what follows it in the packet is not for this burst type.
        {"DTS core of a longer packet", Codec::DTS, dtsFrame(16, true, 16, 1006, 3000), false, Status::Ok, 2048, 11, 8048, 1006, true},
        {"DTS frame without room for the header", Codec::DTS, dtsFrame(16, true, 16, 2044, 2044), false, Status::TooLarge, 0, 0, 0, 0, false},
        {"DTS 256 samples (no burst type)", Codec::DTS, dtsFrame(16, true, 8, 1000, 1000), false, Status::Malformed, 0, 0, 0, 0, false},
        {"DTS core longer than the packet", Codec::DTS, dtsFrame(16, true, 16, 2000, 1500), false, Status::Malformed, 0, 0, 0, 0, false},
        {"DTS without sync", Codec::DTS, Bytes(2000, 0x55), false, Status::Malformed, 0, 0, 0, 0, false},
        {"AC-3 without sync", Codec::AC3, Bytes(1792, 0x55), false, Status::Malformed, 0, 0, 0, 0, false},
        {"E-AC-3 is not AC-3", Codec::AC3, ac3Frame(30, 16 << 3, 1792), false, Status::Malformed, 0, 0, 0, 0, false},
        {"AC-3 reserved size code", Codec::AC3, ac3Frame(38, 8 << 3, 1792), false, Status::Malformed, 0, 0, 0, 0, false},
        {"AC-3 reserved sample rate", Codec::AC3, ac3Frame(3 << 6 | 30, 8 << 3, 1792), false, Status::Malformed, 0, 0, 0, 0, false},
        {"AC-3 cut short", Codec::AC3, ac3Frame(30, 8 << 3, 1000), false, Status::Malformed, 0, 0, 0, 0, false},
        {"AC-3 header cut short", Codec::AC3, Bytes{0x0B, 0x77, 0, 0}, false, Status::Malformed, 0, 0, 0, 0, false},
    };
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(c.name);
        Iec61937Burst::Frame frame;
        ASSERT_EQ(Iec61937Burst::parse(c.codec, c.frame.data(), int(c.frame.size()), frame), c.status);
        if (c.status != Status::Ok)
            continue;
        ASSERT_EQ(frame.pitch(), c.pitch);
        // With 0xEE in place beforehand, padding that write() left out and bytes written past the
        // pitch both show up below.
        Bytes burst(Iec61937Burst::kMaxPitch, 0xEE);
        Iec61937Burst::write(c.codec, frame, c.frame.data(), c.bigEndian, burst.data());
        if (c.bigEndian)
            EXPECT_EQ(Bytes(burst.begin(), burst.begin() + 4), (Bytes{0xF8, 0x72, 0x4E, 0x1F}));
        else
            EXPECT_EQ(Bytes(burst.begin(), burst.begin() + 4), (Bytes{0x72, 0xF8, 0x1F, 0x4E}));
        EXPECT_EQ(word(burst, 4, c.bigEndian), c.pc);
        EXPECT_EQ(word(burst, 6, c.bigEndian), c.pd);
        const Bytes source(c.frame.begin(), c.frame.begin() + c.payloadBytes);
        const Bytes payload(burst.begin() + 8, burst.begin() + 8 + c.payloadBytes);
        EXPECT_EQ(payload, c.payloadSwapped ? swapped(source) : source);
        EXPECT_TRUE(std::all_of(burst.begin() + 8 + c.payloadBytes, burst.begin() + c.pitch, [](uint8_t b) { return b == 0; }))
            << "padding";
        EXPECT_TRUE(std::all_of(burst.begin() + c.pitch, burst.end(), [](uint8_t b) { return b == 0xEE; })) << "past the burst";
    }
}

TEST(Iec61937BurstTest, OddPayloadIsPaddedToWholeWords)
{
    Bytes frame = dtsFrame(16, true, 16, 1001, 1001);
    // The bytes after the header are zero, so the last one gets a value that can be told from
    // padding. It has index 1000, the first half of a word; in little-endian output it must land
    // at 8 + 1001.
    frame.back() = 0xAB;
    Iec61937Burst::Frame parsed;
    ASSERT_EQ(Iec61937Burst::parse(Codec::DTS, frame.data(), int(frame.size()), parsed), Status::Ok);
    for (const bool bigEndian : {false, true}) {
        Bytes burst(Iec61937Burst::kMaxPitch, 0xEE);
        Iec61937Burst::write(Codec::DTS, parsed, frame.data(), bigEndian, burst.data());
        // The last byte sits in the high half of a word padded with zero.
        EXPECT_EQ(word(burst, 8 + 1000, bigEndian), 0xAB00) << bigEndian;
        EXPECT_EQ(burst[8 + 1002], 0) << bigEndian;
    }
}

constexpr int kPitch = 6144;
constexpr double kByteRate = 48000 * 4.0;
// 6144 bytes at 192000 bytes per second last 0.032 s, the spacing of the bursts in the feed tests.
constexpr double kBurstSeconds = kPitch / kByteRate;

Bytes burstOf(uint8_t fill)
{
    Bytes burst(kPitch, fill);
    return burst;
}

TEST(AudioRawDataQueueTest, RingOfBurstsReadInPieces)
{
    // Four slots hold three bursts: the ring counts as full with one slot empty.
    AudioRawDataQueue queue(4, Iec61937Burst::kMaxPitch);
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(queue.current(), -1);
    EXPECT_EQ(queue.lastTime(), -1);
    // The array behind data() dies with this statement, so the reads below can find its fill byte
    // only in a copy kept by the queue.
    EXPECT_TRUE(queue.putData(burstOf(1).data(), kPitch, 1.0));
    EXPECT_TRUE(queue.putData(burstOf(2).data(), 2048, 1.5));
    EXPECT_TRUE(queue.putData(burstOf(3).data(), kPitch, 2.0));
    EXPECT_TRUE(queue.isFull());
    EXPECT_FALSE(queue.putData(burstOf(4).data(), kPitch, 3.0));
    EXPECT_FALSE(AudioRawDataQueue(4, 100).putData(burstOf(4).data(), 101, 3.0)) << "a burst longer than a slot";
    EXPECT_EQ(queue.burstCount(), 3);
    EXPECT_EQ(queue.current(), 1.0);
    EXPECT_EQ(queue.lastTime(), 2.0);

    // Pieces that do not match the bursts: each read stops at the end of the front burst.
    Bytes out(5000);
    // The first read takes 5000 of 6144 bytes and the second gets the remaining 1144; the front
    // then moves to the burst of 1.5 s and the offset returns to 0.
    EXPECT_EQ(queue.read(out.data(), 5000), 5000);
    EXPECT_EQ(queue.frontOffset(), 5000);
    EXPECT_EQ(queue.read(out.data(), 5000), kPitch - 5000);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(queue.current(), 1.5);
    EXPECT_EQ(queue.frontOffset(), 0);
    EXPECT_EQ(queue.read(out.data(), 5000), 2048);
    EXPECT_EQ(out[0], 2);

    queue.removeDataUntilTime(2.5);
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_FALSE(queue.removeData());

    EXPECT_TRUE(queue.putData(burstOf(5).data(), kPitch, 4.0));
    EXPECT_EQ(queue.read(out.data(), 100), 100);
    queue.clear();
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(queue.frontOffset(), 0) << "clear forgets the place in a half-read burst";
}

// The difference is the burst's time minus the clock's, so positive means early. Below 0.01 s
// either way the burst plays uncorrected; from 0.01 up to and including 0.2 it plays and the whole
// difference is the correction; beyond 0.2 an early burst is held and a late one dropped.
TEST(DigitalAudioFeedTest, DecisionTable)
{
    struct Case {
        double diff;
        DigitalAudioFeed::Action action;
        double correction;
    };
    using A = DigitalAudioFeed::Action;
    const Case cases[] = {
        {0.0, A::Play, 0},       {0.009, A::Play, 0},      {-0.009, A::Play, 0},    {0.01, A::Play, 0.01},
        {0.1, A::Play, 0.1},     {-0.1, A::Play, -0.1},    {0.2, A::Play, 0.2},     {-0.2, A::Play, -0.2},
        {0.2001, A::Hold, 0},    {0.3, A::Hold, 0},        {-0.2001, A::DropLate, 0}, {-5, A::DropLate, 0},
    };
    for (const Case& c : cases) {
        const DigitalAudioFeed::Decision decision = DigitalAudioFeed::decide(c.diff);
        EXPECT_EQ(decision.action, c.action) << c.diff;
        EXPECT_DOUBLE_EQ(decision.correction, c.correction) << c.diff;
    }
}

// A queue of bursts 1, 2, 3... starting at `first`, one pitch apart.
struct FeedFixture {
    // One slot stays empty, so 15 bursts fit, the largest number a test queues. queueBursts()
    // ignores a refused put, so a larger count would lose the extra bursts silently.
    AudioRawDataQueue queue{16, Iec61937Burst::kMaxPitch};
    DigitalAudioFeed feed{kByteRate};

    void queueBursts(double first, int count)
    {
        for (int i = 0; i < count; ++i)
            queue.putData(burstOf(uint8_t(i + 1)).data(), kPitch, first + i * kBurstSeconds);
    }
    // Fills `count` bytes at clock time `now`; returns the correction.
    double fill(Bytes& out, int count, double now, bool playing = true, bool muted = false)
    {
        out.assign(size_t(count), 0xEE);
        return feed.fill(queue, out.data(), count, now, playing, muted);
    }
};

// Tests the half-open range between the two indexes, with the end clipped to the size. An empty
// range passes, and the start must not lie beyond the end.
bool allAre(const Bytes& bytes, uint8_t value, size_t from = 0, size_t to = SIZE_MAX)
{
    return std::all_of(bytes.begin() + long(from), bytes.begin() + long(std::min(to, bytes.size())), [value](uint8_t b) { return b == value; });
}

TEST(DigitalAudioFeedTest, SyncAgainstThePictureClock)
{
    struct Case {
        std::string name;
        double firstBurstAhead; // of the clock, seconds
        int bursts;
        double correction;
        uint8_t firstByte; // 0: silence
        int burstsLeft;
    };
    const std::vector<Case> cases = {
        {"on time", 0.0, 3, 0, 1, 2},
        {"within the floor", 0.005, 3, 0, 1, 2},
        {"0.1 s early plays and moves the clock", 0.1, 3, 0.1, 1, 2},
        {"0.1 s late plays and moves the clock", -0.1, 3, -0.1, 1, 2},
        {"0.3 s early waits, nothing consumed", 0.3, 3, 0, 0, 3},
        // Bursts of 32 ms from 0.3 s before the clock: 1..10 start before it and go, 11 plays.
        {"late bursts dropped up to the clock", -0.3, 15, 0.02, 11, 4},
        {"only late bursts: all dropped, silence", -0.5, 5, 0, 0, 0},
        {"empty queue: silence", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeedFixture f;
        f.queueBursts(10.0 + c.firstBurstAhead, c.bursts);
        Bytes out;
        // In the -0.3 row the bursts start at 9.7, 9.732 and so on; the eleventh starts at 10.02,
        // which gives the correction 0.02. Dropping, once begun, goes on up to the clock: the
        // fifth burst is 0.172 s late, which alone would still let it play, but it goes too.
        const double correction = f.fill(out, kPitch, 10.0);
        EXPECT_NEAR(correction, c.correction, 1e-9);
        EXPECT_TRUE(allAre(out, c.firstByte)) << int(out[0]);
        EXPECT_EQ(f.queue.burstCount(), c.burstsLeft);
    }
}

TEST(DigitalAudioFeedTest, LateBurstsNeverStallTheQueue)
{
    FeedFixture f;
    // The last of these bursts starts at 10.448, so at 12.0 a single fill must drop them all;
    // otherwise the full queue would refuse the new burst below.
    f.queueBursts(10.0, 15);
    Bytes out;
    // The clock jumped 2 s past everything queued.
    f.fill(out, kPitch, 12.0);
    EXPECT_TRUE(f.queue.isEmpty());
    EXPECT_TRUE(allAre(out, 0));
    EXPECT_TRUE(f.queue.putData(burstOf(9).data(), kPitch, 12.04));
    f.fill(out, kPitch, 12.04);
    EXPECT_TRUE(allAre(out, 9)) << "the next burst plays";
}

TEST(DigitalAudioFeedTest, PiecesKeepTheirPlaceAndWaitingKeepsThePitch)
{
    FeedFixture f;
    f.queueBursts(10.0, 2);
    Bytes stream;
    Bytes out;
    // Requests of any size hand the bursts out whole and in order.
    for (int i = 0; i < 7; ++i) {
        // The clock advances by the time 2000 bytes take, about 0.0104 s. Seven requests make
        // 14000 bytes: two bursts of 6144, then 1712 bytes of silence from the empty queue.
        f.fill(out, 2000, 10.0 + i * 2000 / kByteRate);
        stream.insert(stream.end(), out.begin(), out.end());
    }
    EXPECT_TRUE(allAre(stream, 1, 0, kPitch));
    EXPECT_TRUE(allAre(stream, 2, kPitch, 2 * kPitch));
    EXPECT_TRUE(allAre(stream, 0, 2 * kPitch));

    // A burst 0.3 s early is held back by whole bursts of silence: once it is due it still
    // starts on the pitch.
    FeedFixture g;
    g.queueBursts(10.3, 1);
    // This takes 2000 bytes of a silent stretch one pitch long and leaves 4144. The next request
    // must finish those although the burst is already due, so only its last 1856 bytes come from
    // the burst.
    g.fill(out, 2000, 10.0);
    EXPECT_TRUE(allAre(out, 0));
    g.fill(out, 6000, 10.3);
    EXPECT_TRUE(allAre(out, 0, 0, kPitch - 2000));
    EXPECT_TRUE(allAre(out, 1, kPitch - 2000));
}

TEST(DigitalAudioFeedTest, PausedAndMuted)
{
    FeedFixture f;
    f.queueBursts(10.0, 3);
    Bytes out;
    f.fill(out, 1000, 10.0);
    // Paused in the middle of a burst: the burst goes out whole, then silence, and the
    // queue keeps the rest.
    f.fill(out, kPitch, 10.0, false);
    EXPECT_TRUE(allAre(out, 1, 0, kPitch - 1000));
    EXPECT_TRUE(allAre(out, 0, kPitch - 1000));
    EXPECT_EQ(f.queue.burstCount(), 2);
    f.fill(out, kPitch, 10.0, false);
    EXPECT_TRUE(allAre(out, 0));
    EXPECT_EQ(f.queue.burstCount(), 2);

    // Muted: a burst per burst of output, as silence.
    f.fill(out, kPitch, 10.0 + kBurstSeconds, true, true);
    // The clock stood at 10.032, where the second burst starts, so that burst was due and left the
    // queue, with zeros in place of its bytes.
    EXPECT_TRUE(allAre(out, 0));
    EXPECT_EQ(f.queue.burstCount(), 1);
}

} // namespace

namespace {

// A baseline ELD with a four-letter monitor name and the given short audio descriptors'
// format codes.
Bytes eldWith(const std::vector<int>& formats, int size = -1)
{
    // The name starts at byte 20 and the three-byte descriptors at byte 24. Their count sits in
    // the high four bits of byte 5, which limits the list to 15. Format 2 is stored as 2 << 3 | 1,
    // or 0x11.
    Bytes eld(20, 0);
    eld[4] = 4;
    eld[5] = uint8_t(formats.size() << 4);
    for (const char c : std::string("TV01"))
        eld.push_back(uint8_t(c));
    for (const int format : formats)
        eld.insert(eld.end(), {uint8_t(format << 3 | 1), 0x07, 0x50});
    // Cutting {1, 2} to 26 bytes leaves two bytes of the first descriptor while the count still
    // says two.
    if (size >= 0)
        eld.resize(size_t(size));
    return eld;
}

TEST(AlsaDigitalDeviceTest, SinkFormatsFromTheEld)
{
    struct Case {
        std::string name;
        Bytes eld;
        bool surround;
    };
    const std::vector<Case> cases = {
        {"PCM and AC-3", eldWith({1, 2}), true},
        {"DTS", eldWith({7}), true},
        {"PCM only", eldWith({1}), false},
        {"AAC and E-AC-3 only", eldWith({6, 10}), false},
        {"nothing connected", Bytes{}, false},
        {"descriptors cut off", eldWith({1, 2}, 26), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlsaDigitalDevice::eldListsSurround(c.eld.data(), int(c.eld.size())), c.surround) << c.name;
}

// The parameters follow a colon when the name has none yet and a comma when it has some. The
// sample rate shows in AES3: 0x2 for 48000, 0x0 for 44100.
TEST(AlsaDigitalDeviceTest, NonAudioChannelStatusInTheName)
{
    EXPECT_EQ(AlsaDigitalDevice::nonAudioName("iec958", 48000), "iec958:AES0=0x6,AES1=0x82,AES2=0x0,AES3=0x2");
    EXPECT_EQ(AlsaDigitalDevice::nonAudioName("hdmi:CARD=PCH,DEV=1", 44100), "hdmi:CARD=PCH,DEV=1,AES0=0x6,AES1=0x82,AES2=0x0,AES3=0x0");
}

} // namespace
