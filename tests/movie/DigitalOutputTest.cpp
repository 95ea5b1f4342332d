/*
 * Plays AC-3 through ALSA devices that exist only as configuration text, and checks the bytes that
 * arrive. AlsaConfig points the process at one definition of "pcm.iec958"; the output is first
 * driven alone by a render callback, then by a whole movie through MoviePlayer. What was played is
 * read back from a file once the output is closed. Counting the open descriptors of /dev/null
 * shows whether a device was released.
 */
#include "MoviePlayer.h"
#include "TestMedia.h"

#include "movie/DigitalOutput_ALSA.h"
#include "movie/FFAudioTrack.h"
#include "movie/Iec61937Burst.h"
#include "movie/MMovie_FFmpeg.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// The channel status arguments every iec958 PCM of the cards' configuration takes.
const std::string kStatusArgs = R"(
  @args [ CARD AES0 AES1 AES2 AES3 ]
  @args.CARD { type string default "0" }
  @args.AES0 { type integer default 4 }
  @args.AES1 { type integer default 0 }
  @args.AES2 { type integer default 0 }
  @args.AES3 { type integer default 0 }
)";

// A device that writes what it plays into a file named after the AES0 byte it was opened
// with; no sound card needed.
std::string filePcm(const fs::path& dir)
{
    // The file name tells how the device was opened: AES0 = 6 writes aes0-6.raw, the default 4
    // would write aes0-4.raw. played() reads the first name only, so a device opened without the
    // non-audio bit shows up as an empty result.
    return "pcm.iec958 {" + kStatusArgs + R"(
  type file
  slave.pcm { type null }
  file { @func concat strings [ ")" + dir.string() + R"(/aes0-" $AES0 ".raw" ] }
  format raw
})";
}

// A device that opens but plays mono only.
const std::string kMonoPcm = "pcm.iec958 {" + kStatusArgs + R"(
  type multi
  slaves.a.pcm { type null }
  slaves.a.channels 1
  bindings.0.slave a
  bindings.0.channel 0
})";

// This process's ALSA configuration while it lives: only the PCM given.
class AlsaConfig {
public:
    // The process id keeps test programs running at the same time out of each other's directory.
    AlsaConfig() : mDir(fs::temp_directory_path() / ("dashview-spdif-" + std::to_string(getpid())))
    {
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    // Drops the variable and the loaded configuration before the files go, so that later tests in
    // this process get the usual devices again.
    ~AlsaConfig()
    {
        unsetenv("ALSA_CONFIG_PATH");
        snd_config_update_free_global();
        fs::remove_all(mDir);
    }
    const fs::path& dir() const { return mDir; }
    // Call this before opening a device. ALSA keeps its configuration loaded for the process, so
    // without freeing it the next open would still see the previous definition.
    void use(const std::string& pcm)
    {
        const fs::path path = mDir / "asound.conf";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // ALSA reads it.
        std::ofstream(path) << pcm << "\n";
        setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
        snd_config_update_free_global();
    }
    // What the non-audio device received.
    Bytes played() const
    {
        // A file that was not written gives empty bytes.
        std::ifstream in(mDir / "aes0-6.raw", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    fs::path mDir;
};

// The process's open descriptors of /dev/null: ALSA's null PCM holds one while it is open.
int openNullDevices()
{
    // The count can include descriptors that have nothing to do with ALSA, so it means something
    // only compared with an earlier one.
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        // With an error code, a descriptor that vanished during the walk is skipped instead of
        // throwing.
        std::error_code error;
        if (fs::read_symlink(entry.path(), error) == "/dev/null")
            ++count;
    }
    return count;
}

TEST(DigitalOutputTest, FailedStartReleasesTheDeviceAndEachStartLooksItUpAgain)
{
    // Declared before the output, so it is destroyed after it and the device is closed while its
    // directory still exists.
    AlsaConfig config;
    config.use(kMonoPcm);
    const int before = openNullDevices();
    DigitalOutput_ALSA output;
    // Counted on the output's thread and read by the test's, hence atomic.
    std::atomic<int> renders = 0;
    const auto render = [&](uint8_t* bytes, int count, double) {
        // A fixed non-zero byte, so that added silence or a changed sample would show in the file.
        std::fill_n(bytes, count, uint8_t(0x5A));
        ++renders;
    };
    std::string message;
    EXPECT_FALSE(output.open(48000, render, message));
    EXPECT_NE(message.find("iec958"), std::string::npos) << message;
    EXPECT_FALSE(output.isOpen());
    EXPECT_EQ(openNullDevices(), before) << "the refused device stayed open";

    // The device changed: the next start finds the new one.
    config.use(filePcm(config.dir()));
    ASSERT_TRUE(output.open(48000, render, message)) << message;
    EXPECT_EQ(output.device(), "iec958");
    EXPECT_FALSE(output.bigEndian());
    output.start();
    // Three rendered periods are what the size check below relies on.
    while (renders < 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    output.close();
    EXPECT_EQ(openNullDevices(), before);
    // Opened with the non-audio bit (AES0 = 6), written a period at a time unchanged.
    const Bytes played = config.played();
    EXPECT_GE(played.size(), 3u * Iec61937Burst::kAc3Pitch);
    EXPECT_EQ(played.size() % Iec61937Burst::kAc3Pitch, 0u);
    EXPECT_TRUE(std::all_of(played.begin(), played.end(), [](uint8_t b) { return b == 0x5A; }));
}

// 3 s of 25 fps pictures with AC-3 stereo at 448 kbit/s: 1792-byte frames.
std::string ac3Movie()
{
    return madeMediaDir("passthrough-v1", [](const std::string& dir) {
        // An AC-3 frame holds 1536 samples, 32 ms at 48 kHz, and 448000 bit/s * 0.032 s / 8 makes
        // the 1792 bytes.
        runFFmpeg("-f lavfi -i testsrc2=size=64x64:rate=25:duration=3 -f lavfi -i sine=frequency=440:duration=3:sample_rate=48000 "
                  "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -ac 2 -c:a ac3 -b:a 448k -f matroska '"
            + dir + "ac3.mkv'");
    }) + "ac3.mkv";
}

// Reads the packets without decoding them, to compare with what the device received. A file that
// does not open gives no frames, which the caller's size check catches.
std::vector<Bytes> audioFrames(const std::string& path)
{
    AVFormatContext* context = nullptr;
    std::vector<Bytes> frames;
    if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0)
        return frames;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(context, packet) >= 0) {
        if (context->streams[packet->stream_index]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            frames.emplace_back(packet->data, packet->data + packet->size);
        // Needed for the video packets too: each read hands over a new reference.
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&context);
    return frames;
}

// Low byte first: the bytes 01 02 give 0x0201. Both bytes must exist.
uint16_t le16(const Bytes& bytes, size_t at)
{
    return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

TEST(DigitalOutputTest, Ac3MoviePlaysAsBurstsAtTheirPitch)
{
    AlsaConfig config;
    config.use(filePcm(config.dir()));
    const std::string path = ac3Movie();
    const std::vector<Bytes> frames = audioFrames(path);
    // 3 s in 32 ms frames are about 94.
    ASSERT_GT(frames.size(), 80u);
    ASSERT_EQ(frames.front().size(), 1792u);
    {
        // The player lives in a block of its own: its destructor cleans up the movie, and the file
        // is read only after that.
        MoviePlayer player(path, 60, {}, true);
        auto& audio = dynamic_cast<FFAudioTrack&>(*player.movie->audioTracks().at(0)->impl());
        ASSERT_TRUE(audio.isPassThrough());
        ASSERT_TRUE(audio.isRunning());
        player.movie->setRate(1.0f);
        // 2 s are about 62 frames, which leaves some room above the 55 bursts asked for at the
        // end.
        ASSERT_TRUE(player.display->waitFor([](const MoviePlayer::Shown& s) { return s.pictureTime > 2.0; }, MoviePlayer::kWait));
        EXPECT_EQ(audio.droppedFrames(), 0);
    }
    const Bytes played = config.played();
    constexpr size_t pitch = Iec61937Burst::kAc3Pitch;
    ASSERT_EQ(played.size() % pitch, 0u) << "whole periods";
    // Every period is one whole burst or silence; the bursts carry the movie's frames in order.
    int bursts = 0;
    // Index of the last frame found; -1 makes the first search begin at frame 0.
    long lastFrame = -1;
    for (size_t at = 0; at < played.size(); at += pitch) {
        const Bytes period(played.begin() + long(at), played.begin() + long(at + pitch));
        if (std::all_of(period.begin(), period.end(), [](uint8_t b) { return b == 0; }))
            continue;
        SCOPED_TRACE("burst at " + std::to_string(at));
        ASSERT_EQ(le16(period, 0), Iec61937Burst::kPa);
        ASSERT_EQ(le16(period, 2), Iec61937Burst::kPb);
        EXPECT_EQ(le16(period, 4) & 0xFF, 1) << "AC-3";
        // The length word counts bits: 1792 bytes are 14336.
        ASSERT_EQ(le16(period, 6), 1792 * 8);
        // The payload follows four 16-bit header words. It is sent as little-endian words, so each
        // pair of bytes is swapped back before comparing it with the movie's packet.
        Bytes payload(period.begin() + 8, period.begin() + 8 + 1792);
        for (size_t i = 0; i + 1 < payload.size(); i += 2)
            std::swap(payload[i], payload[i + 1]);
        // Searching behind the previous match rejects frames that go backwards, while a gap
        // between two frames is accepted.
        const auto frame = std::find(frames.begin() + (lastFrame + 1), frames.end(), payload);
        ASSERT_NE(frame, frames.end()) << "a frame of the movie, after the one before";
        lastFrame = frame - frames.begin();
        EXPECT_TRUE(std::all_of(period.begin() + 8 + 1792, period.end(), [](uint8_t b) { return b == 0; })) << "padding";
        ++bursts;
    }
    // Two seconds and more of 32 ms frames.
    EXPECT_GE(bursts, 55);
}

TEST(DigitalOutputTest, MovieWithARefusingDevicePlaysSilentAndHoldsNothing)
{
    AlsaConfig config;
    config.use(kMonoPcm);
    const int before = openNullDevices();
    {
        MoviePlayer player(ac3Movie(), 60, {}, true);
        auto& audio = dynamic_cast<FFAudioTrack&>(*player.movie->audioTracks().at(0)->impl());
        EXPECT_FALSE(audio.isRunning());
        EXPECT_FALSE(audio.isEnabled());
        player.movie->setRate(1.0f);
        EXPECT_TRUE(player.display->waitFor([](const MoviePlayer::Shown& s) { return s.pictureTime > 0.5; }, MoviePlayer::kWait));
        // Compared while the player is still open: the refused device must not be held during
        // playback either.
        EXPECT_EQ(openNullDevices(), before);
    }
}

} // namespace
