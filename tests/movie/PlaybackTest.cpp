/*
 * Plays media files through the movie and checks which pictures reach a display, when they do, and
 * which notifications are sent. Commands such as setRate() and gotoTime() can still be waiting
 * when they return, so the tests wait for a picture or a notification, and sleep where they must
 * show that nothing more comes. The display's count, taken before a command, is the index from
 * which later pictures are searched, which keeps earlier ones from satisfying a wait. Luma tells
 * the cameras apart: above 60 is the first, below 45 the second.
 */
#include "MoviePlayer.h"
#include "TestMedia.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Shown = HeadlessDisplay::Shown;

constexpr double kWait = MoviePlayer::kWait;
constexpr double kFrame = 1.0 / 30;

using Player = MoviePlayer;

TEST(PlaybackTest, PlaysPicturesInOrderAtNormalSpeedWhateverTheRate)
{
    Player player(TestMedia::get().camera);
    // The requested rate is kept and reported, but the pictures still run at normal speed, which
    // the comparison of spans below measures.
    player.movie->setRate(2.0f);
    ASSERT_TRUE(player.waitForPicture(2.0, 99));
    EXPECT_EQ(player.movie->rate(), 2.0f);
    EXPECT_GE(player.recorder.count(MMovieNotification::RateChange), 1u);
    EXPECT_GT(player.recorder.count(MMovieNotification::CurrentTime), 60u);

    const std::vector<Shown> shown = player.display->shown();
    ASSERT_GT(shown.size(), 30u);
    EXPECT_LT(shown.front().pictureTime, 0.5);
    for (size_t i = 1; i < shown.size(); ++i) {
        ASSERT_GT(shown[i].pictureTime, shown[i - 1].pictureTime) << i;
        // The step must be a whole number of frames to within 0.01, about 0.3 ms: a skipped
        // picture is allowed, a time between frames is not.
        const double frames = (shown[i].pictureTime - shown[i - 1].pictureTime) / kFrame;
        EXPECT_NEAR(frames, std::round(frames), 0.01) << "pictures keep their frame times";
    }
    // The first five pictures are left out so that start-up does not distort the speed; the size
    // check above guarantees that index 5 exists.
    const double movieSpan = shown.back().pictureTime - shown[5].pictureTime;
    const double hostSpan = shown.back().hostTime - shown[5].hostTime;
    EXPECT_NEAR(movieSpan / hostSpan, 1.0, 0.15);
    EXPECT_GT(shown.front().luma, 60) << "the first camera is shown";
}

// A display that stalls finds several pictures due at once: those trailing the clock, which
// the sound follows, are passed over; then the pictures go on one frame apart.
TEST(PlaybackTest, PicturesAfterAStallCatchUpWithTheClockThenFollowFrameByFrame)
{
    Player player(TestMedia::get().camera);
    player.movie->setRate(1.0f);
    ASSERT_TRUE(player.waitForPicture(0.3, 99));
    // With the display stopped, the loop below is what takes the pictures from the movie.
    player.display->stop();
    const double beforeStall = player.movie->currentTime();
    // 150 ms is four and a half frames, so the first picture after it must lie at least three
    // frames on. Without passing any over, it would be the very next one.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    std::vector<double> times;
    for (int refresh = 0; refresh < 30; ++refresh) {
        // Asking every 16 ms is about twice per picture, so some calls return nothing. 30
        // refreshes span about 0.48 s, or 14 pictures, of which 10 are required.
        if (const MImageRef picture = player.movie->nextImage(MMovie::hostTime()))
            times.push_back(picture->time());
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    ASSERT_GE(times.size(), 10u);
    EXPECT_GE(times.front() - beforeStall, 3 * kFrame) << "the stalled pictures were passed over";
    size_t oneFrameSteps = 0;
    for (size_t i = 1; i < times.size(); ++i)
        oneFrameSteps += std::abs(times[i] - times[i - 1] - kFrame) < 0.005;
    // There is one step fewer than there are times, so this allows two uneven steps. The
    // subtraction cannot wrap, since at least 10 times were required above.
    EXPECT_GE(oneFrameSteps, times.size() - 3) << "after catching up nothing more is skipped";
}

TEST(PlaybackTest, PauseStopsThePicturesAndReportsRateZero)
{
    Player player(TestMedia::get().camera);
    player.movie->setRate(1.0f);
    ASSERT_TRUE(player.waitForPicture(0.5, 99));
    player.movie->setRate(0);
    // The first RateChange comes from starting to play, the second from the pause.
    ASSERT_TRUE(player.recorder.waitFor(MMovieNotification::RateChange, 2, kWait)) << "a play run ended by a pause";
    EXPECT_EQ(player.movie->rate(), 0);
    // Gives a picture already being handed out time to be recorded before the count is taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const size_t count = player.display->count();
    const float time = player.movie->currentTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(player.display->count(), count);
    EXPECT_EQ(player.movie->currentTime(), time);
}

TEST(PlaybackTest, PlaysToTheEndThenRestartsFromTheBeginning)
{
    Player player(TestMedia::get().camera);
    const float duration = player.movie->duration();
    player.movie->gotoTime(4.5f);
    player.movie->setRate(1.0f); // behind the waiting seek: play after it
    ASSERT_TRUE(player.recorder.waitFor(MMovieNotification::End, 1, kWait));
    EXPECT_EQ(player.movie->currentTime(), duration);
    EXPECT_EQ(player.movie->rate(), 0);

    // The display records a picture once nextImage() returned, which may be after the end.
    EXPECT_TRUE(player.waitForPicture(duration - kFrame - 0.001, duration)) << "the decoder was drained";
    const std::vector<Shown> shown = player.display->shown();
    EXPECT_NEAR(shown.front().pictureTime, 4.5, 1.0);

    const auto entries = player.recorder.entries();
    // The order at the end matters: the last time report, equal to the duration, comes before End,
    // so a listener already has the final position when it learns that play ended.
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries.back().kind, MMovieNotification::End);
    EXPECT_EQ(entries[entries.size() - 2].kind, MMovieNotification::CurrentTime);
    EXPECT_EQ(entries[entries.size() - 2].currentTime, duration);

    // Play from the end starts over; the index shown.size() makes the wait pass over the pictures
    // of the first run.
    player.movie->setRate(1.0f);
    ASSERT_TRUE(player.waitForPicture(0, 0.5, shown.size()));
}

// Play that starts holds the clock until the decoder is ahead; at the end of the file the
// command thread ends play once nothing moved for a while. A view that did not ask in that
// time (a busy machine) still gets the last picture when it asks again, and the movie stays
// at its end: play starts it from the beginning.
TEST(PlaybackTest, PlayEndedWhileTheViewDidNotAskStillHandsOutTheLastPicture)
{
    enum class Start { PlayAfterPausedSeek, SeekWhilePlaying };
    for (const Start start : {Start::PlayAfterPausedSeek, Start::SeekWhilePlaying}) {
        SCOPED_TRACE(start == Start::PlayAfterPausedSeek ? "play after a paused seek" : "seek while playing");
        Player player(TestMedia::get().camera);
        MMovie& movie = *player.movie;
        const float nearEnd = movie.duration() - 0.5f;
        if (start == Start::PlayAfterPausedSeek) {
            movie.gotoTime(nearEnd);
            ASSERT_TRUE(player.waitForSeekPicture(nearEnd, 0));
        } else {
            movie.setRate(1.0f);
            ASSERT_TRUE(player.waitForPicture(0.3, 99));
        }
        // From here until start() nobody asks for pictures, so End has to come without one being
        // fetched.
        player.display->stop();
        const size_t before = player.display->count();
        if (start == Start::PlayAfterPausedSeek)
            movie.setRate(1.0f);
        else
            movie.gotoTime(nearEnd);
        ASSERT_TRUE(player.recorder.waitFor(MMovieNotification::End, 1, kWait)) << "play ended with no view asking";
        player.display->start();
        ASSERT_TRUE(player.waitForPicture(movie.duration() - kFrame - 0.001, movie.duration(), before));
        // Handing out a picture that starts a frame before the end must not pull the position back
        // to it.
        EXPECT_EQ(movie.currentTime(), movie.duration()) << "the movie stays at its end";
        const size_t atEnd = player.display->count();
        movie.setRate(1.0f);
        EXPECT_TRUE(player.waitForPicture(0, 0.5, atEnd)) << "play starts again from the beginning";
    }
}

TEST(PlaybackTest, SeeksBeyondTheEndEndOnceAndRefusedOnesKeepThePosition)
{
    Player player(TestMedia::get().camera);
    player.movie->gotoTime(100);
    ASSERT_TRUE(player.recorder.waitFor(MMovieNotification::End, 1, kWait));
    player.movie->gotoTime(3.2f);
    ASSERT_TRUE(player.waitForSeekPicture(3.2, 0));
    // This second seek past the end is followed at once by one to 1.0 s. The count below shows
    // that it adds no End to the one from the seek to 100.
    player.movie->gotoTime(200);
    player.movie->gotoTime(1.0f);
    ASSERT_TRUE(player.waitForSeekPicture(1.0, player.display->count()));
    EXPECT_EQ(player.recorder.count(MMovieNotification::End), 1u);
}

TEST(PlaybackTest, SeekWhilePausedShowsOnePictureAtTheTarget)
{
    Player player(TestMedia::get().camera);
    player.movie->gotoTime(3.5f);
    ASSERT_TRUE(player.waitForSeekPicture(3.5, 0));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::vector<Shown> shown = player.display->shown();
    ASSERT_EQ(shown.size(), 1u) << "paused: only the sought picture";
    // The position is the shown picture's own time, not the requested 3.5; the cast brings it to
    // the float precision of currentTime().
    EXPECT_EQ(player.movie->currentTime(), static_cast<float>(shown.back().pictureTime));
    EXPECT_EQ(player.movie->rate(), 0);

    // Ten seconds back from about 3.5 would be negative, so the target becomes 0.
    player.movie->seekByTime(-10);
    ASSERT_TRUE(player.waitForPicture(0, 0.01, 1)) << "held to the beginning";
}

TEST(PlaybackTest, SeekDuringPlayResumesAtTheTarget)
{
    Player player(TestMedia::get().camera);
    player.movie->setRate(1.0f);
    ASSERT_TRUE(player.waitForPicture(0.3, 99));
    const size_t before = player.display->count();
    player.movie->gotoTime(4.0f);
    ASSERT_TRUE(player.waitForSeekPicture(4.0, before));
    // A picture 0.4 s beyond the target proves that play went on by itself after the seek.
    ASSERT_TRUE(player.waitForPicture(4.4, 99, before));
    EXPECT_EQ(player.movie->rate(), 1.0f);
    const std::vector<Shown> shown = player.display->shown();
    size_t first = before;
    // Pictures from before the seek may still arrive after the count was taken, so they are
    // skipped here. The limit 2.9 leaves room for landing ahead of 4.0, and the loop ends because
    // the waits above found later pictures.
    while (shown[first].pictureTime < 2.9)
        ++first;
    for (size_t i = first; i < shown.size(); ++i)
        EXPECT_GE(shown[i].pictureTime, 2.9) << "no picture from before the seek once it landed";
}

TEST(PlaybackTest, SwitchingToTheSecondTrackShowsItsPictures)
{
    Player player(TestMedia::get().camera);
    MMovie& movie = *player.movie;
    ASSERT_TRUE(movie.videoTracks()[0]->isEnabled());
    ASSERT_FALSE(movie.videoTracks()[1]->isEnabled());
    movie.setRate(1.0f);
    ASSERT_TRUE(player.display->waitFor([](const Shown& s) { return s.pictureTime > 0.5 && s.luma > 60; }, kWait));
    const size_t before = player.display->count();
    // Enabling the second track before disabling the first leaves no moment with both disabled.
    movie.videoTracks()[1]->setEnabled(true);
    movie.videoTracks()[0]->setEnabled(false);
    ASSERT_TRUE(player.display->waitFor([](const Shown& s) { return s.luma < 45; }, kWait, before));
    // Counting starts once a dark picture was seen, so pictures of the first camera that came out
    // before the switch took effect are not held against it.
    const size_t switched = player.display->count();
    ASSERT_TRUE(player.waitForPicture(player.display->shown().back().pictureTime + 0.5, 99, switched));
    const std::vector<Shown> shown = player.display->shown();
    for (size_t i = switched; i < shown.size(); ++i)
        EXPECT_LT(shown[i].luma, 45) << "only the second camera after the switch";
}

TEST(PlaybackTest, ATrackThatFailedToOpenCannotBeEnabled)
{
    Player player(TestMedia::get().oneBadCamera);
    MMovie& movie = *player.movie;
    ASSERT_EQ(movie.videoTracks().size(), 2u);
    // The track is listed although it did not open; the request has no effect and the first track
    // stays enabled.
    movie.videoTracks()[1]->setEnabled(true);
    EXPECT_FALSE(movie.videoTracks()[1]->isEnabled());
    EXPECT_TRUE(movie.videoTracks()[0]->isEnabled());
    movie.setRate(1.0f);
    ASSERT_TRUE(player.waitForPicture(1.0, 99));
    for (const Shown& s : player.display->shown())
        EXPECT_GT(s.luma, 60) << "still the first camera";
}

TEST(PlaybackTest, TimesStartAtTheStreamStartWithBFrames)
{
    Player player(TestMedia::get().offsetTs);
    player.movie->setRate(1.0f);
    ASSERT_TRUE(player.waitForPicture(1.5, 99));
    const std::vector<Shown> shown = player.display->shown();
    EXPECT_LT(shown.front().pictureTime, 0.1) << "times count from the stream's start, not 11.4 s";
    for (size_t i = 1; i < shown.size(); ++i)
        ASSERT_GT(shown[i].pictureTime, shown[i - 1].pictureTime) << "B-frames come out in order";
    player.movie->setRate(0);
    player.movie->gotoTime(3.0f);
    ASSERT_TRUE(player.waitForSeekPicture(3.0, shown.size()));
    ASSERT_TRUE(player.recorder.waitFor(MMovieNotification::RateChange, 2, kWait)) << "the pause behind the seek ended the run";
}

TEST(PlaybackTest, RecordingCutShortPlaysToItsEnd)
{
    Player player(TestMedia::get().cutAvi);
    player.movie->gotoTime(1.0f);
    player.movie->setRate(1.0f);
    ASSERT_TRUE(player.recorder.waitFor(MMovieNotification::End, 1, kWait));
    EXPECT_GT(player.display->count(), 30u);
}

TEST(PlaybackTest, DamagedPicturesDoNotStopPlayback)
{
    Player player(TestMedia::get().corruptAvi);
    player.movie->gotoTime(2.0f);
    player.movie->setRate(1.0f);
    ASSERT_TRUE(player.recorder.waitFor(MMovieNotification::End, 1, kWait));
}

// libavformat stops reading a Matroska file at a subtitle frame that inflates beyond what it
// restores; the engine plays no subtitles, so their frames are never read.
TEST(PlaybackTest, AHugeCompressedSubtitleFrameDoesNotStopThePictures)
{
    const std::string d = madeMediaDir("huge-subtitle-v1", [](const std::string& dir) {
        // 12 << 20 is 12,582,912 copies of one letter, which zlib packs very small, so the frame
        // is huge only once inflated. The temporary stream closes at the end of the statement,
        // before mkvmerge reads the file.
        std::ofstream(dir + "huge.srt") << "1\n00:00:01,000 --> 00:00:02,000\n" << std::string(12 << 20, 'x') << "\n\n";
        runFFmpeg("-i '" + TestMedia::get().camera + "' -map 0:0 -map 0:2 -c copy '" + dir + "plain.mkv'");
        // The compression option applies to track 0 of the file named after it, so it is the
        // subtitles that get compressed.
        const std::string merge = "mkvmerge -q -o '" + dir + "movie.mkv' '" + dir + "plain.mkv' --compression 0:zlib '" + dir + "huge.srt'";
        if (std::system(merge.c_str()) != 0)
            throw std::runtime_error("mkvmerge failed: " + merge);
    });
    Player player(d + "movie.mkv");
    player.movie->setRate(1.0f);
    ASSERT_TRUE(player.recorder.waitFor(MMovieNotification::End, 1, kWait));
    // The subtitle starts at 1 s; more than 150 pictures, 5 s at 30 a second, prove that reading
    // went on well past it.
    EXPECT_GT(player.display->count(), 150u);
}

TEST(PlaybackTest, TeardownDuringPlayASeekOrSteps)
{
    enum class During { Play, Seek, Steps };
    for (const During during : {During::Play, During::Seek, During::Steps}) {
        Player player(TestMedia::get().camera);
        player.movie->setRate(1.0f);
        ASSERT_TRUE(player.waitForPicture(0.2, 99));
        if (during == During::Seek)
            player.movie->gotoTime(4.0f);
        // Up to 20 steps may still be waiting or running when cleanup() is called.
        for (int i = 0; during == During::Steps && i < 20; ++i)
            player.movie->stepBackward();
        player.movie->cleanup();
        // Counted after cleanup() returned: notifications sent while it runs are accepted, later
        // ones are not.
        const size_t notifications = player.recorder.entries().size();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(player.recorder.entries().size(), notifications) << "nothing after cleanup";
        EXPECT_FALSE(player.movie->nextImage(MMovie::hostTime()));
        EXPECT_TRUE(player.movie->videoTracks().empty());
    }
}

TEST(PlaybackTest, FiveHundredRandomSeeksAndStepsDoNotHang)
{
    Player player(TestMedia::get().camera);
    // The fixed seed repeats the same commands and pauses in each run, though thread timing still
    // varies.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> target(0, 6.5f);
    std::uniform_int_distribution<int> action(0, 11);
    std::uniform_int_distribution<int> pause(0, 3);
    for (int i = 0; i < 500; ++i) {
        // Values 5 to 11 seek, on average 7 actions of 12, and pauses of at most 3 ms let new
        // commands arrive while earlier ones are still running.
        switch (action(random)) {
        case 0: player.movie->setRate(1.0f); break;
        case 1: player.movie->setRate(0); break;
        case 2: player.movie->seekByTime(-2); break;
        case 3: player.movie->stepForward(); break;
        case 4: player.movie->stepBackward(); break;
        default: player.movie->gotoTime(target(random)); break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
    }
    player.movie->setRate(0);
    const size_t before = player.display->count();
    // Not gotoTime(): it ignores a target in the second of a seek still running.
    player.movie->gotoBeginning();
    // A picture at 0 after all this proves that commands are still carried out and pictures still
    // reach the display.
    ASSERT_TRUE(player.waitForPicture(0, 0.01, before));
}

} // namespace
