/*
 * These tests check the audio building blocks without a player or a sound device. The queue is
 * checked for its byte order, its limits and the times it derives from byte counts, the gain for
 * its scaling and clipping, and the output's closing routine against a stub that counts calls.
 */
#include "movie/AudioDataQueue.h"
#include "movie/AudioGain.h"
#include "movie/AudioOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(AudioDataQueueTest, TimesFollowTheQueuedBytes)
{
    AudioDataQueue queue(1 << 16);
    // The rate acts as bytes per second: 2048 bytes move the time on by 2048 / 192000 = 0.010667
    // s.
    queue.setBitRate(192000); // 48 kHz stereo 16-bit
    const std::vector<uint8_t> bytes(4096, 7);
    ASSERT_TRUE(queue.putData(bytes.data(), 4096, 10.0));
    EXPECT_NEAR(queue.frontTime(), 10.0, 1e-9);
    std::vector<uint8_t> out(2048);
    double time = 0;
    ASSERT_TRUE(queue.getData(out.data(), 2048, time));
    // The time handed back belongs to the end of the bytes taken, so it equals the new front time.
    EXPECT_NEAR(time, 10.010667, 1e-6);
    EXPECT_NEAR(queue.frontTime(), 10.010667, 1e-6);
    EXPECT_FALSE(queue.getData(out.data(), 4096, time)) << "fewer bytes queued than asked";
    // The refused read took nothing.
    EXPECT_EQ(queue.dataSize(), 2048);
}

TEST(AudioDataQueueTest, WrapsAroundAndRefusesWhatDoesNotFit)
{
    AudioDataQueue queue(10);
    queue.setBitRate(1);
    const uint8_t first[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(queue.putData(first, 6, 0));
    EXPECT_EQ(queue.discard(4), 4);
    const uint8_t second[7] = {7, 8, 9, 10, 11, 12, 13};
    // Two bytes are left after the discard, and seven more make nine, the most a queue of capacity
    // 10 holds.
    ASSERT_TRUE(queue.putData(second, 7, 6));
    EXPECT_TRUE(queue.isFull()) << "capacity - 1 bytes queued";
    EXPECT_FALSE(queue.putData(second, 1, 13));
    uint8_t out[9] = {};
    double time = 0;
    ASSERT_TRUE(queue.getData(out, 9, time));
    const uint8_t expected[9] = {5, 6, 7, 8, 9, 10, 11, 12, 13};
    EXPECT_TRUE(std::equal(out, out + 9, expected));
    // At one byte per second, seven bytes put at time 6 end at 13.
    EXPECT_DOUBLE_EQ(time, 13);
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(queue.discard(5), 0);
}

TEST(AudioGainTest, ScalesAndClipsToFullScale)
{
    struct Case {
        float gain;
        int16_t in;
        int16_t out;
    };
    // Results beyond 16 bits stop at the nearest limit: 20000 doubled is 40000 and becomes 32767.
    // Negative and NaN gains act as 0.
    const Case cases[] = {
        {1.0f, -1234, -1234},
        {0.0f, 30000, 0},
        {0.5f, 1000, 500},
        {2.0f, 20000, 32767},
        {2.0f, -20000, -32768},
        {9.0f, 1000, 4000}, // above the movie's range: 4
        {-1.0f, 1000, 0},
        {std::numeric_limits<float>::quiet_NaN(), 1000, 0},
    };
    for (const Case& c : cases) {
        int16_t sample = c.in;
        applyAudioGain(&sample, 1, c.gain);
        EXPECT_EQ(sample, c.out) << "gain " << c.gain << " on " << c.in;
    }
}

// An output whose stop succeeds only at a given attempt (0: never).
class StubbornOutput : public AudioOutput {
public:
    explicit StubbornOutput(int stopsAt) : mStopsAt(stopsAt) {}
    bool open(int, RenderCallback, std::string&) override { return true; }
    int sampleRate() const override { return 48000; }
    double latency() const override { return 0; }
    void start() override {}
    // The count is raised before the comparison, so it starts at 1 and never matches 0.
    bool stop() override { return ++attempts == mStopsAt; }
    void close() override { ++closes; }

    int attempts = 0;
    int closes = 0;

private:
    int mStopsAt;
};

TEST(AudioOutputTest, ClosingRetriesABoundedNumberOfTimesThenForces)
{
    struct Case {
        int stopsAt;
        bool stopped;
        int attempts;
    };
    // The cases stop at once, stop on a later try, and use up all five tries.
    for (const Case c : {Case{1, true, 1}, Case{3, true, 3}, Case{0, false, 5}}) {
        StubbornOutput output(c.stopsAt);
        EXPECT_EQ(output.stopAndClose(5, std::chrono::milliseconds(1)), c.stopped);
        EXPECT_EQ(output.attempts, c.attempts);
        EXPECT_EQ(output.closes, 1) << "closed whether it stopped or not";
    }
}

} // namespace
