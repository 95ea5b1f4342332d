#include "TestMedia.h"

#include "movie/MMovie.h"
#include "movie/MMovie_FFmpeg.h"
#include "movie/MTrackImpl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

namespace {

TEST(ProbeTest, CameraRecordingHasTwoNamedVideoTracksAndASoundTrack)
{
    MovieInfo info;
    Error error;
    ASSERT_TRUE(MMovie::getMovieInfo(info, TestMedia::get().camera, error)) << error.code;
    ASSERT_EQ(info.videoTracks.size(), 2u);
    ASSERT_EQ(info.audioTracks.size(), 1u);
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
    EXPECT_TRUE(info.formatContext);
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
    const Case cases[] = {
        {media.missing, kMMovieErrorFileMissing},
        {media.notMedia, kMMovieErrorCannotOpen},
        {media.audioOnly, kMMovieErrorNoVideo},
    };
    for (const Case& c : cases) {
        MovieInfo info;
        Error error;
        EXPECT_FALSE(MMovie::getMovieInfo(info, c.path, error)) << c.path;
        EXPECT_EQ(error.domain, kMMovieErrorDomain) << c.path;
        EXPECT_EQ(error.code, c.code) << c.path;
        EXPECT_FALSE(info.formatContext) << c.path;
    }
}

TEST(ProbeTest, UnreadableFileIsCode2)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::string path = ::testing::TempDir() + "unreadable.avi";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_TRUE(file);
    std::fclose(file);
    chmod(path.c_str(), 0);
    Error error;
    EXPECT_FALSE(MMovie::checkMovieURL(path, error));
    EXPECT_EQ(error.code, kMMovieErrorFileNotReadable);
    unlink(path.c_str());
}

TEST(ProbeTest, MovieCreationFailures)
{
    const TestMedia& media = TestMedia::get();
    MovieInfo info;
    Error error;
    ASSERT_TRUE(MMovie::getMovieInfo(info, media.undecodable, error));
    EXPECT_FALSE(MMovie_FFmpeg::create(media.undecodable, std::move(info), false, error));
    EXPECT_EQ(error.domain, kFFmpegErrorDomain);
    EXPECT_EQ(error.code, kFFmpegErrorNoDecoder);

    MovieInfo other;
    ASSERT_TRUE(MMovie::getMovieInfo(other, media.camera, error));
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

class FlagTrack : public MTrackImpl {
public:
    bool isEnabled() const override { return mEnabled; }
    void setEnabled(bool enabled) override { mEnabled = enabled; }

private:
    bool mEnabled = false;
};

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
    info.videoTracks.push_back(videoTrack({1280, 720}, {1280, 736}));
    info.videoTracks.push_back(videoTrack({640, 480}, {640, 480}));
    ModelMovie movie(info);
    const std::pair<int, MSize> cases[] = {
        {0, {1280, 720}}, {1, {1280, 736}}, {2, {1280, 960}}, {3, {1280, 720}},
        {4, {1280, 1280 / 1.85}}, {5, {1280, 1280 / 2.35}},
    };
    for (const auto& [code, size] : cases) {
        movie.setAspectRatio(code);
        EXPECT_NEAR(movie.adjustedSizeByAspectRatio().width, size.width, 1e-3) << code;
        EXPECT_NEAR(movie.adjustedSizeByAspectRatio().height, size.height, 1e-3) << code;
    }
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
    MMovie::setNamesForTracks(tracks, "Video Track");
    EXPECT_EQ(tracks[1]->name(), "Video Track 2");
    tracks[1]->setEnabled(true);
    EXPECT_TRUE(tracks[1]->isEnabled());
    EXPECT_FALSE(tracks[0]->isEnabled());
}

TEST(MovieModelTest, IndexedDurationNotifiesOnlyOnChange)
{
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
    movie.indexedDurationUpdated(NAN);
    movie.indexedDurationUpdated(NAN);
    EXPECT_EQ(counter.count, 3) << "a NaN always differs";
    movie.setIndexDuration(10);
    EXPECT_EQ(counter.count, 3);
    EXPECT_FALSE(movie.isIndexing());
    EXPECT_EQ(movie.indexedDuration(), 180) << "without an indexer the whole file is seekable";
    movie.removeObserver(&counter);
    movie.indexedDurationUpdated(50);
    EXPECT_EQ(counter.count, 3);
}

} // namespace
