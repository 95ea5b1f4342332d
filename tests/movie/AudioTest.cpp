/*
 * These tests play generated clips through the real player and check that sound and picture stay
 * together. The main clip pairs a white flash with a beep at every whole second. SDL's disk driver
 * writes the sound to a raw file while a thread notes when that file grows, so a beep's first
 * frame can be turned into a host time. That time is compared with the host time at which the
 * display showed the flash. A recording has to exist before the player whose output it captures,
 * because its constructor sets the environment variables that choose the driver and the file.
 */
#include "MoviePlayer.h"
#include "TestMedia.h"

#include "movie/FFAudioTrack.h"
#include "movie/HeadlessDisplay.h"
#include "movie/MMovie_FFmpeg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Shown = HeadlessDisplay::Shown;

constexpr double kWait = 20;
constexpr double kSyncLimit = 0.040;
constexpr int kRecordRate = 48000;
// Bytes per second of the recorded file: a frame is two 16-bit channels, 4 bytes, so this is
// 192000.
constexpr double kRecordByteRate = kRecordRate * 4.0;

struct AudioMedia {
    std::string sync; // 30 fps; a white frame at every whole second with a 1 kHz beep of 0.1 s; PCM 48 kHz stereo
    std::string dir;

    static const AudioMedia& get()
    {
        // The function-local static builds the clips on the first call, and later tests in the
        // process reuse them.
        static const AudioMedia media = [] {
            const std::string d = madeMediaDir("audio-v1", [](const std::string& dir) {
                // At 30 fps the frames after a whole second fall at 0.033 s and later, past the
                // 0.02 s limit, so exactly one frame per second is white. The beep's condition
                // uses the same clock with a limit of 0.1 s, so both begin together.
                runFFmpeg("-f lavfi -i \"color=c=black:s=160x90:r=30:d=7,drawbox=x=0:y=0:w=iw:h=ih:color=white:t=fill:"
                          "enable='lt(mod(t,1),0.02)'\" -f lavfi -i \"aevalsrc='if(lt(mod(t,1),0.1),0.5*sin(2*PI*1000*t),0)':s=48000:d=7\" "
                          "-map 0:v -map 1:a -c:v libx264 -preset ultrafast -bf 0 -g 30 -pix_fmt yuv420p -ac 2 -c:a pcm_s16le -f avi '"
                    + dir + "sync.avi'");
                const auto make = [&](const char* rate, const std::string& audio, const char* file) {
                    runFFmpeg(std::string("-f lavfi -i testsrc2=size=64x64:rate=10:duration=2 -f lavfi -i sine=frequency=440:duration=2:sample_rate=")
                        + rate + " -c:v libx264 -preset ultrafast -pix_fmt yuv420p " + audio + " '" + dir + file + "'");
                };
                make("44100", "-c:a aac -f mp4", "aac.mp4");
                make("48000", "-ac 6 -c:a ac3 -f matroska", "ac3.mkv");
                make("44100", "-c:a libmp3lame -f avi", "mp3.avi");
                make("22050", "-c:a adpcm_ms -f avi", "adpcm.avi");
                make("16000", "-c:a pcm_s16le -f avi", "pcm.avi");
            });
            return AudioMedia{d + "sync.avi", d};
        }();
        return media;
    }
};

// SDL's driver for the outputs opened while it lives; restores the tests' dummy driver.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    ~AudioDriver() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

// What the disk driver wrote, with the host time at which the file grew: a byte's time
// is when it was written.
class DiskRecording {
public:
    // The thread starts in the body, not in the initializer list, because poll() uses mStop,
    // mMutex and mGrowth, which are declared after mThread and would not be constructed yet. The
    // old file is removed first so that a previous recording of this process is not measured. The
    // path depends only on the process id, so two recordings must not live at once.
    DiskRecording()
        : mDriver("disk")
        , mPath(fs::temp_directory_path() / ("dashview-audio-" + std::to_string(getpid()) + ".raw"))
    {
        fs::remove(mPath);
        setenv("SDL_DISKAUDIOFILE", mPath.c_str(), 1);
        mThread = std::thread([this] { poll(); });
    }

    ~DiskRecording()
    {
        stop();
        fs::remove(mPath);
    }

    // Ends the timing but keeps the file, so samples() still works afterwards. The joinable()
    // check lets a test call this early and the destructor call it again.
    void stop()
    {
        mStop = true;
        if (mThread.joinable())
            mThread.join();
    }

    // The left channel.
    std::vector<int16_t> samples() const
    {
        std::ifstream in(mPath, std::ios::binary);
        std::vector<int16_t> left;
        int16_t frame[2];
        // A frame only partly written at the end fails the read and is dropped.
        while (in.read(reinterpret_cast<char*>(frame), sizeof frame))
            left.push_back(frame[0]);
        return left;
    }

    // When the frame was written; negative when it was not seen.
    double hostTimeOfFrame(size_t frame) const
    {
        const double byte = frame * 4.0;
        std::lock_guard guard(mMutex);
        // The first growth past the byte is the block that holds it. The block's first byte gets
        // the time the growth was seen, and later bytes follow at the playing rate. With sizes 0
        // and then 8192, frame 1024 is byte 4096, so its time is the growth's time plus 4096 /
        // 192000, about 21 ms.
        for (size_t i = 1; i < mGrowth.size(); ++i)
            if (mGrowth[i].size > byte)
                return mGrowth[i].hostTime + (byte - mGrowth[i - 1].size) / kRecordByteRate;
        return -1;
    }

    size_t size() const
    {
        std::lock_guard guard(mMutex);
        return mGrowth.empty() ? 0 : mGrowth.back().size;
    }

private:
    // One observed change of the file: its new size in bytes and the host time at which the poll
    // saw it.
    struct Growth {
        double hostTime;
        double size;
    };

    void poll()
    {
        while (!mStop) {
            std::error_code error;
            const auto size = fs::file_size(mPath, error);
            const double now = MMovie::hostTime();
            {
                std::lock_guard guard(mMutex);
                // A file that does not exist yet counts as 0 bytes, which gives the first real
                // block an earlier size to start from.
                const double bytes = error ? 0 : static_cast<double>(size);
                // A reopened output starts the file again.
                if (!mGrowth.empty() && bytes < mGrowth.back().size)
                    mGrowth.clear();
                // Unchanged sizes are skipped, so the stored time is the first sighting of that
                // size, not the latest.
                if (mGrowth.empty() || mGrowth.back().size != bytes)
                    mGrowth.push_back({now, bytes});
            }
            // The pause bounds how late a growth is normally noticed, about half a millisecond,
            // well under kSyncLimit.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }

    // Declared first, so the dummy driver is restored only after the other members are gone.
    AudioDriver mDriver;
    fs::path mPath;
    std::thread mThread;
    std::atomic<bool> mStop = false;
    mutable std::mutex mMutex;
    std::vector<Growth> mGrowth;
};

// Asks for pictures more often than a screen would, to place them finely in time.
struct Player : MoviePlayer {
    explicit Player(const std::string& path, double refreshRate = 250) : MoviePlayer(path, refreshRate) {}

    // Throws if the movie has no audio track or if the track is of another implementation, which
    // fails the test rather than going on with a bad reference.
    FFAudioTrack& audio() const { return dynamic_cast<FFAudioTrack&>(*movie->audioTracks().at(0)->impl()); }

    bool waitForPicture(double from, size_t after = 0) const { return MoviePlayer::waitForPicture(from, 1e9, after); }
};

void sleepFor(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// First frames of the beeps: sound after at least 0.15 s of silence.
std::vector<size_t> beepOnsets(const std::vector<int16_t>& samples)
{
    std::vector<size_t> onsets;
    // The recording starts after silence.
    size_t quiet = kRecordRate;
    for (size_t i = 0; i < samples.size(); ++i) {
        // A sine passes through zero twice a cycle, so quiet samples also occur inside a beep.
        // They only add to the count, and it takes 7200 in a row, 0.15 s, before the next loud
        // sample counts as a new beep. The 0.9 s between beeps is far more than that.
        if (std::abs(samples[i]) < 200) {
            ++quiet;
            continue;
        }
        if (quiet >= kRecordRate * 15 / 100)
            onsets.push_back(i);
        quiet = 0;
    }
    return onsets;
}

// Returns 0 for an empty recording too, so a silence check proves something only if the output is
// known to have written. Samples are widened first because the magnitude of -32768 does not fit in
// 16 bits.
int peak(const std::vector<int16_t>& samples)
{
    int level = 0;
    for (const int16_t sample : samples)
        level = std::max(level, std::abs(static_cast<int>(sample)));
    return level;
}

// Each white picture shown between `from` and `to` (host seconds) against the nearest beep.
// The times come from threads of a shared machine: a desync shows in the mean over the
// stretch, while one late wake-up may only stretch a single flash, up to twice the limit.
void expectBeepsWithFlashes(const Player& player, const DiskRecording& recording, double from, double to, int& checked)
{
    const std::vector<size_t> onsets = beepOnsets(recording.samples());
    const std::vector<Shown> shown = player.display->shown();
    double offsetSum = 0;
    int flashes = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        const Shown& flash = shown[i];
        // Only the change from dark to white counts, so a white picture shown several times is one
        // flash.
        const bool first = flash.luma > 128 && (i == 0 || shown[i - 1].luma <= 128);
        if (!first || flash.hostTime < from || flash.hostTime > to)
            continue;
        // If no beep was recorded this value stays and fails the limit below. A positive offset
        // means the beep came after the flash.
        double nearest = 1e9;
        for (const size_t onset : onsets) {
            const double offset = recording.hostTimeOfFrame(onset) - flash.hostTime;
            if (std::abs(offset) < std::abs(nearest))
                nearest = offset;
        }
        EXPECT_LE(std::abs(nearest), 2 * kSyncLimit) << "flash of " << flash.pictureTime << " s: beep " << nearest * 1000 << " ms off";
        // Absolute values are summed so that early and late beeps cannot cancel out in the mean.
        offsetSum += std::abs(nearest);
        ++flashes;
    }
    if (flashes > 0) {
        EXPECT_LE(offsetSum / flashes, kSyncLimit) << "mean offset of " << flashes << " flashes";
    }
    // Added, not assigned, so a caller can total several stretches. No flash at all passes here,
    // so callers must check this count themselves.
    checked += flashes;
}

TEST(AudioTest, BeepsSoundWithTheirFlashesAtStartAfterSeekAndAfterPause)
{
    const AudioMedia& media = AudioMedia::get();
    DiskRecording recording;
    Player player(media.sync);
    ASSERT_TRUE(player.audio().isRunning());
    MMovie& movie = *player.movie;
    int checked = 0;

    double start = MMovie::hostTime();
    movie.setRate(1.0f);
    ASSERT_TRUE(player.waitForPicture(2.3));
    double end = MMovie::hostTime();

    movie.setRate(0);
    sleepFor(0.4);
    const double resumed = MMovie::hostTime();
    movie.setRate(1.0f);
    // Passing the current count makes the wait ignore pictures shown before the pause.
    ASSERT_TRUE(player.waitForPicture(3.3, player.display->count()));
    movie.gotoTime(1.0f); // lands on the flash at 1 s, playing on
    // Playback was already past 3.3 s, so a picture between 2.3 and 3 s can only come from after
    // the seek.
    ASSERT_TRUE(player.display->waitFor([](const Shown& s) { return s.pictureTime > 2.3 && s.pictureTime < 3; }, kWait, player.display->count()));
    sleepFor(0.1);
    recording.stop();
    // The first picture is out as play begins, ahead of the first render: from the next on.
    expectBeepsWithFlashes(player, recording, start + 0.5, end, checked);
    EXPECT_GE(checked, 2) << "at start";
    // The first stretch gives the flashes at 1 and 2 s. This one adds 3 s after the pause, then 1
    // and 2 s again after the seek, which makes five.
    expectBeepsWithFlashes(player, recording, resumed, MMovie::hostTime(), checked);
    EXPECT_GE(checked, 5) << "after pause and play, and after the seek";
}

// Until the seek's first picture is out, the clock still tells the old place: sound let out
// against it is taken for late and thrown away. A view that asks rarely (a busy machine)
// leaves that window open long enough to lose the beeps at 1 and 2 s.
TEST(AudioTest, SoundAfterASeekWaitsForThePictureThatSetsTheClock)
{
    DiskRecording recording;
    Player player(AudioMedia::get().sync, 5);
    MMovie& movie = *player.movie;
    movie.setRate(1.0f);
    ASSERT_TRUE(player.waitForPicture(3.3));
    const double sought = MMovie::hostTime();
    movie.gotoTime(1.0f);
    ASSERT_TRUE(player.display->waitFor([](const Shown& s) { return s.pictureTime > 2.3 && s.pictureTime < 3; }, kWait, player.display->count()));
    sleepFor(0.1);
    recording.stop();
    std::vector<double> beeps;
    for (const size_t onset : beepOnsets(recording.samples()))
        if (const double at = recording.hostTimeOfFrame(onset); at > sought)
            beeps.push_back(at);
    ASSERT_EQ(beeps.size(), 2u) << "the beeps at 1 and 2 s";
    // At 5 requests a second a one-frame flash may never be shown, so the beeps are measured
    // against each other instead.
    EXPECT_NEAR(beeps[1] - beeps[0], 1.0, kSyncLimit);
}

TEST(AudioTest, SilentWhilePausedSeekingOrSteppingWithTheQueueKept)
{
    DiskRecording recording;
    Player player(AudioMedia::get().sync);
    // The seek lands where a beep starts, so any sound let out while paused would be recorded.
    player.movie->gotoTime(2.0f);
    ASSERT_TRUE(player.waitForPicture(2.0));
    sleepFor(0.5);
    EXPECT_GT(recording.size(), 0u) << "the output ran";
    EXPECT_EQ(peak(recording.samples()), 0);
    AudioDataQueue& queue = *player.audio().dataQueue();
    const int queued = queue.dataSize();
    EXPECT_GT(queued, 0);
    sleepFor(0.2);
    EXPECT_EQ(queue.dataSize(), queued) << "the paused output took nothing";

    // Stepping through the beep at 2 s.
    for (const int direction : {1, 1, 1, -1, 1, 1}) {
        const size_t before = player.display->count();
        direction > 0 ? player.movie->stepForward() : player.movie->stepBackward();
        ASSERT_TRUE(player.display->waitFor([](const Shown&) { return true; }, kWait, before));
    }
    sleepFor(0.3);
    EXPECT_EQ(peak(recording.samples()), 0) << "steps are silent";

    player.movie->setRate(1.0f);
    ASSERT_TRUE(player.waitForPicture(3.2)) << "the beep at 3 s";
    sleepFor(0.1);
    EXPECT_GT(peak(recording.samples()), 5000);
}

TEST(AudioTest, MutedPlaysSilenceButKeepsConsumingInStep)
{
    DiskRecording recording;
    Player player(AudioMedia::get().sync);
    MMovie& movie = *player.movie;
    movie.setMuted(true);
    movie.setRate(1.0f);
    ASSERT_TRUE(player.waitForPicture(1.6));
    const double frontTime = player.audio().dataQueue()->frontTime();
    EXPECT_NEAR(frontTime, movie.currentTime(), 0.1) << "the queue moved on with the picture";
    EXPECT_EQ(peak(recording.samples()), 0);

    movie.setMuted(false);
    const double unmuted = MMovie::hostTime();
    ASSERT_TRUE(player.waitForPicture(3.3));
    recording.stop();
    int checked = 0;
    expectBeepsWithFlashes(player, recording, unmuted, MMovie::hostTime(), checked);
    EXPECT_GE(checked, 1);
}

TEST(AudioTest, EveryCodecIsAudible)
{
    for (const char* name : {"aac.mp4", "ac3.mkv", "mp3.avi", "adpcm.avi", "pcm.avi"}) {
        SCOPED_TRACE(name);
        // A new recording for each codec removes the old file, so an audible clip cannot hide a
        // silent one after it.
        DiskRecording recording;
        Player player(AudioMedia::get().dir + name, 60);
        ASSERT_TRUE(player.audio().isRunning());
        player.movie->setRate(1.0f);
        ASSERT_TRUE(player.waitForPicture(0.8));
        sleepFor(0.1);
        player.movie->setRate(0);
        EXPECT_GT(peak(recording.samples()), 1000);
    }
}

TEST(AudioTest, VolumeScalesTheOutput)
{
    DiskRecording recording;
    Player player(AudioMedia::get().sync);
    player.movie->setVolume(0.25f);
    player.movie->setRate(1.0f);
    ASSERT_TRUE(player.waitForPicture(1.3));
    const int level = peak(recording.samples());
    // The beep's amplitude of 0.5 is about 16384, and spreading mono over two channels scales it
    // by 1/√2 to 11585. A quarter of that is 2896.
    EXPECT_NEAR(level, 11585 / 4, 2) << "a quarter of the beep's peak";
}

TEST(AudioTest, WithoutADeviceTheTrackFailsAndTheVideoPlays)
{
    // Must come before the player, whose output is opened under this driver name.
    AudioDriver driver("no-such-driver");
    Player player(AudioMedia::get().sync);
    MTrack& track = *player.movie->audioTracks().at(0);
    EXPECT_FALSE(track.isEnabled());
    int errorCode = 0;
    EXPECT_FALSE(player.audio().startAudio(errorCode));
    EXPECT_EQ(errorCode, kFFmpegErrorAudioOutput);
    // Enabling again must fail as well and leave the track disabled, not marked as enabled without
    // an output.
    track.setEnabled(true);
    EXPECT_FALSE(track.isEnabled());
    player.movie->setRate(1.0f);
    EXPECT_TRUE(player.waitForPicture(1.0));
}

TEST(AudioTest, TogglingTheTrackWhilePlayingLeavesItAudible)
{
    DiskRecording recording;
    Player player(AudioMedia::get().sync);
    MTrack& track = *player.movie->audioTracks().at(0);
    player.movie->setRate(1.0f);
    for (int i = 0; i < 10; ++i) {
        track.setEnabled(false);
        sleepFor(0.01);
        track.setEnabled(true);
    }
    ASSERT_TRUE(track.isEnabled());
    ASSERT_TRUE(player.audio().isRunning());
    const double enabled = MMovie::hostTime();
    ASSERT_TRUE(player.waitForPicture(3.3));
    recording.stop();
    int checked = 0;
    // The first 0.2 s are left out to give the output time to settle after the last toggle.
    expectBeepsWithFlashes(player, recording, enabled + 0.2, MMovie::hostTime(), checked);
    EXPECT_GE(checked, 1);
}

} // namespace

namespace {

TEST(AudioTest, HeardSoundIsReportedInStepWithThePictures)
{
    const AudioMedia& media = AudioMedia::get();
    Player player(media.sync);
    FFAudioTrack::HeardSound heard;
    EXPECT_FALSE(player.audio().lastHeard(heard)); // nothing plays before play
    player.movie->setRate(1.0f);
    ASSERT_TRUE(player.waitForPicture(1.5));
    ASSERT_TRUE(player.audio().lastHeard(heard));
    EXPECT_GT(heard.seconds, 0);
    // What was heard as the last picture went out, by the latest report, against that picture.
    const Shown last = player.display->shown().back();
    // Movie time and host time advance alike at rate 1, so the report can be carried to the moment
    // of the picture. Sound at 1.48 s heard 0.03 s before the picture went out gives 1.51 s to
    // compare.
    EXPECT_NEAR(heard.movieTime + (last.hostTime - heard.hostTime), last.pictureTime, kSyncLimit);
}

} // namespace
