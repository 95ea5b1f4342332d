/*
 * Probes generated media through MMovie::getMovieInfo and compares each result with a MovieInfo
 * built here from FFmpeg's full stream analysis. Other tests cover the error codes, the sequence
 * header parser and the rules of the movie model. A successful probe leaves its tracks and an open
 * format context in the MovieInfo, which the creation tests then move into MMovie_FFmpeg::create,
 * so each creation needs a probe of its own. The model tests need no media: they assemble a movie
 * from hand-made tracks.
 */
#include "TestMedia.h"

#include "movie/H264SequenceHeader.h"
#include "movie/MMovie.h"
#include "movie/MMovie_FFmpeg.h"
#include "movie/MTrackImpl.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <cmath>
#include <cstring>
#include <unistd.h>

namespace {

// Files whose streams the AVI header describes, or not, beside the shared test media.
std::string probeMediaDir()
{
    return madeMediaDir("probe-v1", [](const std::string& d) {
        // Two seconds at 30 pictures a second make 60 pictures. The sources are synthetic, so the
        // tests need no recorded material.
        const std::string picture = "-f lavfi -i testsrc2=size=320x180:rate=30:duration=2 ";
        const std::string sound = "-f lavfi -i sine=sample_rate=22050:duration=2 ";
        const std::string h264 = "-c:v libx264 -preset ultrafast -bf 0 ";
        // The sample ratio of 4:3 makes the pixels wider than tall: 320 of them cover the width of
        // about 427 square ones. A probe that ignored the ratio would report another display size
        // than the analysis.
        runFFmpeg(picture + sound + "-vf setsar=4/3 " + h264 + "-c:a pcm_s16le '" + d + "anamorphic.avi'");
        // 4:2:2 chroma needs one of the High profiles, whose sequence header carries chroma format
        // fields that a baseline header lacks, so the parser has more to read before it reaches
        // the size.
        runFFmpeg(picture + sound + h264 + "-pix_fmt yuv422p -x264-params cqm=jvt -c:a adpcm_ima_wav '" + d + "adpcm422.avi'");
        // Interlaced coding counts the height in pairs of macroblock rows, 32 lines each: the 180
        // lines are coded as 6 x 32 = 192 and cropped. This file also has no sound, so its audio
        // track list must be empty.
        runFFmpeg(picture + h264 + "-x264-params interlaced=1 '" + d + "interlaced.avi'");
        runFFmpeg(picture + sound + h264 + "-c:a libmp3lame '" + d + "mp3.avi'");
        runFFmpeg(picture + sound + h264 + "-c:a aac '" + d + "movie.mp4'");
        runFFmpeg(picture + sound + h264 + "-c:a aac '" + d + "movie.mkv'");
    });
}

// What the probe reported when it always analysed the streams.
MovieInfo analysedMovieInfo(const std::string& path)
{
    // It has to be null so that avformat_open_input allocates the context. A failed open leaves it
    // null again, which is why the early return has nothing to close.
    AVFormatContext* context = nullptr;
    MovieInfo info;
    if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0)
        return info;
    // No pictures are spent on estimating the frame rate of an AVI. The exact comparison leaves
    // the other containers alone, whose rate is still probed.
    if (std::strcmp(context->iformat->name, "avi") == 0)
        context->fps_probe_size = 0;
    // A failed analysis leaves the info without tracks, which the caller catches by asserting that
    // there is a video track. The index handed to a track counts all streams of the container, not
    // just those of its own kind.
    if (avformat_find_stream_info(context, nullptr) >= 0) {
        for (unsigned i = 0; i < context->nb_streams; ++i) {
            AVStream* stream = context->streams[i];
            if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
                info.videoTracks.push_back(MMovie::videoTrackWithAVStream(stream, int(i)));
            else if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
                info.audioTracks.push_back(MMovie::audioTrackWithAVStream(stream, int(i)));
        }
        // The division is done on integers before the cast, so fractions of a second are dropped:
        // 11400000 / 1000000 gives 11, not 11.4.
        info.startTime = float(context->start_time / AV_TIME_BASE);
        info.duration = float(context->duration / AV_TIME_BASE);
        info.bitRate = int32_t(context->bit_rate);
    }
    // Closed on the failing path too. The returned info never gets a format context, so callers
    // may read only its tracks and numbers.
    avformat_close_input(&context);
    return info;
}

// Compares the two lists pairwise, so the order of the tracks counts as well. ASSERT needs a void
// function and ends only this helper: the calling test goes on with its other checks.
void expectSameTracks(const std::vector<std::unique_ptr<MTrack>>& actual, const std::vector<std::unique_ptr<MTrack>>& expected,
                      const std::string& name)
{
    // Must come before the loop, which indexes both lists by the size of the first.
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (size_t i = 0; i < actual.size(); ++i) {
        const MTrack& a = *actual[i];
        const MTrack& e = *expected[i];
        EXPECT_EQ(a.summary(), e.summary()) << name << " track " << i;
        EXPECT_EQ(a.codecId(), e.codecId()) << name << " track " << i;
        EXPECT_EQ(a.encodedSize(), e.encodedSize()) << name << " track " << i;
        EXPECT_EQ(a.displaySize(), e.displaySize()) << name << " track " << i;
        EXPECT_EQ(a.rotation(), e.rotation()) << name << " track " << i;
        // Rates are floats that may have been computed by different routes, so they are allowed a
        // few units in the last place; sizes and names must match exactly.
        EXPECT_FLOAT_EQ(a.fps(), e.fps()) << name << " track " << i;
        EXPECT_EQ(a.audioChannels(), e.audioChannels()) << name << " track " << i;
        EXPECT_FLOAT_EQ(a.audioSampleRate(), e.audioSampleRate()) << name << " track " << i;
    }
}

// Camera recordings skip the stream analysis (it decodes a picture of every camera); whatever
// the probe then reports must be what the analysis would have given.
TEST(ProbeTest, HeaderOnlyProbeReportsWhatTheAnalysisWould)
{
    const TestMedia& media = TestMedia::get();
    const std::string d = probeMediaDir();
    // The flag says whether the probe is expected to have fallen back to the full analysis for
    // this file. The reported values must match in either case.
    struct Case {
        std::string path;
        bool analysed;
    };
    // Every file that may skip the analysis is an AVI, but being one is not enough: MP3 sound, a
    // missing index or a bad camera stream still calls for it. A new kind of file belongs here
    // with its flag, since a wrong shortcut would otherwise show only as a slow probe or odd track
    // data.
    const Case cases[] = {
        {media.camera, false},
        {media.counterAvi, false},
        // Without the index at their end the first picture is not found from the header.
        {media.cutAvi, true},
        {media.powerCut, true},
        {d + "anamorphic.avi", false},
        {d + "adpcm422.avi", false},
        {d + "interlaced.avi", false},
        {d + "mp3.avi", true},
        {media.oneBadCamera, true},
        {d + "movie.mp4", true},
        {d + "movie.mkv", true},
        {media.offsetTs, true},
    };
    for (const Case& c : cases) {
        MovieInfo info;
        Error error;
        ASSERT_TRUE(MMovie::getMovieInfo(info, c.path, error)) << c.path;
        // This opens the file a second time with a context of its own, so nothing the probe
        // learned can leak into the expected values.
        const MovieInfo expected = analysedMovieInfo(c.path);
        ASSERT_FALSE(expected.videoTracks.empty()) << c.path;
        // Only the analysis learns the pixel format before the first picture.
        const AVStream* first = info.formatContext->streams[0];
        // The format stays at -1, FFmpeg's value for none, until something sets it. The comparison
        // with the flag therefore fails both when the analysis ran needlessly and when it was
        // skipped wrongly.
        EXPECT_EQ(first->codecpar->format != -1, c.analysed) << c.path;
        expectSameTracks(info.videoTracks, expected.videoTracks, c.path);
        expectSameTracks(info.audioTracks, expected.audioTracks, c.path);
        // Whole seconds of this size are exact in a float, so plain equality is enough here and
        // below.
        EXPECT_EQ(info.startTime, expected.startTime) << c.path;
        EXPECT_EQ(info.duration, expected.duration) << c.path;
        EXPECT_EQ(info.bitRate, expected.bitRate) << c.path;
    }
}

TEST(ProbeTest, CameraRecordingHasTwoNamedVideoTracksAndASoundTrack)
{
    MovieInfo info;
    Error error;
    ASSERT_TRUE(MMovie::getMovieInfo(info, TestMedia::get().camera, error)) << error.code;
    ASSERT_EQ(info.videoTracks.size(), 2u);
    ASSERT_EQ(info.audioTracks.size(), 1u);
    // Numbers appear only where a kind has several tracks: two video tracks are numbered from 1,
    // while the single sound track keeps the bare name.
    EXPECT_EQ(info.videoTracks[0]->name(), "Video Track 1");
    EXPECT_EQ(info.videoTracks[1]->name(), "Video Track 2");
    EXPECT_EQ(info.audioTracks[0]->name(), "Sound Track");
    const MTrack& front = *info.videoTracks[0];
    EXPECT_EQ(front.codecId(), kCodecIdH264);
    EXPECT_EQ(front.summary(), "H264 DESC., 320 x 180");
    EXPECT_EQ(front.displaySize(), (MSize{320, 180}));
    EXPECT_TRUE(front.isVideoTrack());
    EXPECT_FLOAT_EQ(front.fps(), 30);
    EXPECT_FLOAT_EQ(info.fps, 30);
    const MTrack& sound = *info.audioTracks[0];
    EXPECT_FALSE(sound.isVideoTrack());
    EXPECT_EQ(sound.codecId(), 50000);
    EXPECT_EQ(sound.summary(), "PCM DESC., Mono, 16.000 kHz");
    EXPECT_EQ(info.duration, 6);
    EXPECT_EQ(info.startTime, 0);
    EXPECT_GT(info.fileSize, 0);
    EXPECT_FALSE(info.hasAC3Codec);
    // After success the file stays open in the info, ready for the movie that is created from it.
    EXPECT_TRUE(info.formatContext);
}

TEST(ProbeTest, DamagedSequenceHeadersAreRefused)
{
    // A 320x180 header as an encoder wrote it (cropped from 320x192, with an emulation
    // prevention byte), then cut short, zeroed and filled with ones.
    const std::vector<uint8_t> whole{0, 0, 0, 1, 0x67, 0x42, 0xc0, 0x0d, 0xda, 0x05, 0x06, 0x7e, 0x7c, 0x04, 0x40, 0x00, 0x00,
                                     0x03, 0x00, 0x40, 0x00, 0x00, 0x0f, 0x03, 0xc5, 0x0a, 0xa8, 0, 0, 0, 1, 0x68, 0xce};
    const std::optional<H264SequenceHeader> header = H264SequenceHeader::findInAnnexB(whole.data(), whole.size());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, 320);
    // The coded height is a multiple of 16, here 12 x 16 = 192, and cropping takes off 12 lines. A
    // parser that skipped the cropping fields would return 192.
    EXPECT_EQ(header->height, 180);
    // Each vector is exactly as long as its data, so the parser has to respect the size it is
    // given. Refusal means an empty optional, not a header with a doubtful size.
    const std::vector<std::vector<uint8_t>> damaged{
        {whole.begin(), whole.begin() + 10},
        {0, 0, 1, 0x67, 0x64, 0, 0x0c, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 1, 0x67},
        {0, 0, 1, 0x65, 0x88, 0x84},
        std::vector<uint8_t>(64, 0xff),
    };
    // The length printed on a failure identifies the entry, as all five differ: 10, 15, 4, 6 and
    // 64 bytes.
    for (const std::vector<uint8_t>& bytes : damaged)
        EXPECT_FALSE(H264SequenceHeader::findInAnnexB(bytes.data(), bytes.size())) << bytes.size();
}

TEST(ProbeTest, StartAndDurationAreWholeSeconds)
{
    MovieInfo info;
    Error error;
    ASSERT_TRUE(MMovie::getMovieInfo(info, TestMedia::get().offsetTs, error));
    EXPECT_EQ(info.startTime, 11) << "11.4 s truncated";
    EXPECT_EQ(info.duration, 5);
    EXPECT_EQ(info.videoTracks.size(), 1u);
    EXPECT_EQ(info.videoTracks[0]->name(), "Video Track");
}

TEST(ProbeTest, FailuresCarryTheirCodes)
{
    const TestMedia& media = TestMedia::get();
    struct Case {
        std::string path;
        int code;
    };
    // The three files fail at successive stages: the first does not exist, the second exists but
    // cannot be opened as media, and the third opens but has no picture stream.
    const Case cases[] = {
        {media.missing, kMMovieErrorFileMissing},
        {media.notMedia, kMMovieErrorCannotOpen},
        {media.audioOnly, kMMovieErrorNoVideo},
    };
    for (const Case& c : cases) {
        // Fresh objects in each round keep a code or context of the previous file from satisfying
        // the checks of this one.
        MovieInfo info;
        Error error;
        EXPECT_FALSE(MMovie::getMovieInfo(info, c.path, error)) << c.path;
        EXPECT_EQ(error.domain, kMMovieErrorDomain) << c.path;
        EXPECT_EQ(error.code, c.code) << c.path;
        // A refused file must leave no open context behind, even when it was opened before the
        // refusal, as with the sound-only one.
        EXPECT_FALSE(info.formatContext) << c.path;
    }
}

TEST(ProbeTest, UnreadableFileIsCode2)
{
    // Permission bits do not stop root from reading, so the check below could not fail as
    // expected.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::string path = ::testing::TempDir() + "unreadable.avi";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_TRUE(file);
    std::fclose(file);
    // Mode 0 takes the read permission from the owner too. The file still exists, so the result
    // must differ from the code for a missing file.
    chmod(path.c_str(), 0);
    Error error;
    EXPECT_FALSE(MMovie::checkMovieURL(path, error));
    EXPECT_EQ(error.code, kMMovieErrorFileNotReadable);
    // Removing a file needs write permission on its directory, not on the file, so this works
    // despite mode 0.
    unlink(path.c_str());
}

TEST(ProbeTest, MovieCreationFailures)
{
    const TestMedia& media = TestMedia::get();
    MovieInfo info;
    Error error;
    // The probe accepts this file: a missing decoder shows only when the movie is created.
    ASSERT_TRUE(MMovie::getMovieInfo(info, media.undecodable, error));
    EXPECT_FALSE(MMovie_FFmpeg::create(media.undecodable, std::move(info), false, error));
    EXPECT_EQ(error.domain, kFFmpegErrorDomain);
    EXPECT_EQ(error.code, kFFmpegErrorNoDecoder);

    MovieInfo other;
    ASSERT_TRUE(MMovie::getMovieInfo(other, media.camera, error));
    // Without the reset, the code left by the first failure would still be there if create failed
    // without setting one.
    error = {};
    EXPECT_FALSE(MMovie_FFmpeg::create("http://example.invalid/a.avi", std::move(other), false, error));
    EXPECT_EQ(error.code, kFFmpegErrorNotFileURL);
    EXPECT_TRUE(MMovie::checkMovieURL("http://example.invalid/a.avi", error)) << "only file URLs are checked";
}

// A movie of the base class, for the model's own rules.
class ModelMovie : public MMovie {
public:
    ModelMovie(MovieInfo& info) : MMovie("model", info) {}
    using MMovie::isIndexing;
};

// The smallest track implementation: it just remembers its flag. MTrack passes enabling through to
// it, which the naming and enabling test relies on.
class FlagTrack : public MTrackImpl {
public:
    bool isEnabled() const override { return mEnabled; }
    void setEnabled(bool enabled) override { mEnabled = enabled; }

private:
    bool mEnabled = false;
};

// Builds a disabled track with the given sizes. Display and encoded size are separate because the
// aspect ratio codes choose between them.
std::unique_ptr<MTrack> videoTrack(MSize display, MSize encoded)
{
    auto track = std::make_unique<MTrack>(std::make_shared<FlagTrack>());
    track->setDisplaySize(display);
    track->setEncodedSize(encoded);
    return track;
}

TEST(MovieModelTest, AspectRatioCodesSizeTheSelectedTrack)
{
    MovieInfo info;
    // The encoded height of 736 differs from the shown 720, so codes 0 and 1 cannot be mistaken
    // for each other.
    info.videoTracks.push_back(videoTrack({1280, 720}, {1280, 736}));
    info.videoTracks.push_back(videoTrack({640, 480}, {640, 480}));
    ModelMovie movie(info);
    // Code 0 gives the display size and 1 the encoded size. The others keep the width of 1280 and
    // derive the height: 4:3 gives 960, 16:9 gives 720, 1.85 about 691.9 and 2.35 about 544.7.
    const std::pair<int, MSize> cases[] = {
        {0, {1280, 720}}, {1, {1280, 736}}, {2, {1280, 960}}, {3, {1280, 720}},
        {4, {1280, 1280 / 1.85}}, {5, {1280, 1280 / 2.35}},
    };
    for (const auto& [code, size] : cases) {
        movie.setAspectRatio(code);
        EXPECT_NEAR(movie.adjustedSizeByAspectRatio().width, size.width, 1e-3) << code;
        EXPECT_NEAR(movie.adjustedSizeByAspectRatio().height, size.height, 1e-3) << code;
    }
    // The size follows the selected track, so the same code 0 now yields the second track's
    // display size.
    movie.setSelectVideoTrack(1);
    movie.setAspectRatio(0);
    EXPECT_EQ(movie.adjustedSizeByAspectRatio(), (MSize{640, 480}));
}

TEST(MovieModelTest, TrackNamesAndEnabling)
{
    std::vector<std::unique_ptr<MTrack>> tracks;
    tracks.push_back(videoTrack({1, 1}, {1, 1}));
    MMovie::setNamesForTracks(tracks, "Sound Track");
    EXPECT_EQ(tracks[0]->name(), "Sound Track");
    tracks.push_back(videoTrack({1, 1}, {1, 1}));
    // Naming again replaces the earlier names, and with two tracks the numbering starts.
    MMovie::setNamesForTracks(tracks, "Video Track");
    EXPECT_EQ(tracks[1]->name(), "Video Track 2");
    tracks[1]->setEnabled(true);
    EXPECT_TRUE(tracks[1]->isEnabled());
    EXPECT_FALSE(tracks[0]->isEnabled());
}

TEST(MovieModelTest, IndexedDurationNotifiesOnlyOnChange)
{
    // The movie is given the observer's address. Declared first, the counter is destroyed after
    // the movie.
    struct Counter : MMovieObserver {
        int count = 0;
        void movieIndexedDurationChanged(MMovie&) override { ++count; }
    } counter;
    MovieInfo info;
    info.duration = 180;
    ModelMovie movie(info);
    movie.addObserver(&counter);
    movie.indexedDurationUpdated(40);
    movie.indexedDurationUpdated(40);
    EXPECT_EQ(counter.count, 1);
    // NaN compares unequal even to itself, so both calls notify and the count goes from 1 to 3.
    movie.indexedDurationUpdated(NAN);
    movie.indexedDurationUpdated(NAN);
    EXPECT_EQ(counter.count, 3) << "a NaN always differs";
    // Setting the index duration directly is silent, unlike indexedDurationUpdated.
    movie.setIndexDuration(10);
    EXPECT_EQ(counter.count, 3);
    EXPECT_FALSE(movie.isIndexing());
    EXPECT_EQ(movie.indexedDuration(), 180) << "without an indexer the whole file is seekable";
    movie.removeObserver(&counter);
    // The value does change here, so only the removal can keep the count at 3.
    movie.indexedDurationUpdated(50);
    EXPECT_EQ(counter.count, 3);
}

} // namespace
