/*
 * Presses single steps on a movie shown by a headless display and checks the time of every picture
 * they bring. The helpers note how many pictures the display has, make the request, and look only
 * at those that came later, so each must run on a movie that stands still. The tests cover steps
 * across key frames, at both ends, during play, and in quick bursts that later requests replace.
 */
#include "MoviePlayer.h"
#include "TestMedia.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

using Shown = HeadlessDisplay::Shown;
constexpr double kWait = MoviePlayer::kWait;
// Picture times of one stream come from its time stamps: equal to well below a millisecond.
constexpr double kSameTime = 0.001;

// A film to step through, with the length of one picture in seconds, by which the expected time
// moves at each step.
struct SteppedMedia {
    const char* name;
    std::string path;
    double frame;
};

std::vector<SteppedMedia> steppedMedia()
{
    const TestMedia& media = TestMedia::get();
    return {{"AVI without B-frames", media.camera, 1.0 / 30}, {"MPEG-TS with B-frames and a start offset", media.offsetTs, 1.0 / 25}};
}

// Presses a step and returns the time of the picture the display got for it (NaN: none).
double step(MoviePlayer& player, int direction)
{
    // Also the index of the first picture that comes after the press, which is the one returned.
    const size_t before = player.display->count();
    if (direction > 0)
        player.movie->stepForward();
    else
        player.movie->stepBackward();
    if (!player.display->waitFor([](const Shown&) { return true; }, kWait, before))
        return NAN;
    return player.display->shown()[before].pictureTime;
}

bool waitForTime(const MoviePlayer& player, double time, size_t after)
{
    // One millisecond is far below the 33 or 40 ms between pictures, so a neighbour cannot match.
    return player.display->waitFor([&](const Shown& s) { return std::abs(s.pictureTime - time) < kSameTime; }, kWait, after);
}

double seekAndWait(MoviePlayer& player, float target)
{
    const size_t before = player.display->count();
    player.movie->gotoTime(target);
    if (!player.waitForSeekPicture(target, before))
        return NAN;
    // Lets late pictures arrive now, as the next step would otherwise take one of them for its
    // own.
    player.waitUntilStill();
    return player.display->shown().back().pictureTime;
}

TEST(StepTest, StepsWalkPictureByPictureAcrossKeyFrames)
{
    for (const SteppedMedia& media : steppedMedia()) {
        SCOPED_TRACE(media.name);
        MoviePlayer player(media.path);
        // Key frames are a second apart: the first steps back cross the one at 2 s.
        double expected = seekAndWait(player, 2.1f);
        ASSERT_FALSE(std::isnan(expected));
        const size_t notifications = player.recorder.count(MMovieNotification::CurrentTime);
        // Five back, ten forward, three back. From 2.1 s at 30 pictures a second that is picture
        // 63 to 58, on to 68 and back to 65, so the key frame at 60 is crossed in both directions.
        const int walk[] = {-1, -1, -1, -1, -1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1, -1, -1};
        for (size_t i = 0; i < std::size(walk); ++i) {
            // Summed from the sought picture and not from the last one shown, so small errors
            // cannot creep along unnoticed.
            expected += walk[i] * media.frame;
            const double shown = step(player, walk[i]);
            // A step without a picture returns NaN, which fails this comparison too.
            ASSERT_NEAR(shown, expected, kSameTime) << "step " << i;
            EXPECT_FLOAT_EQ(player.movie->currentTime(), static_cast<float>(shown)) << "step " << i;
        }
        EXPECT_GE(player.recorder.count(MMovieNotification::CurrentTime), notifications + std::size(walk));
        EXPECT_EQ(player.movie->rate(), 0);
    }
}

TEST(StepTest, StepsStayAtTheFirstAndTheLastPicture)
{
    MoviePlayer player(TestMedia::get().camera);
    MMovie& movie = *player.movie;
    const double frame = 1.0 / 30;
    movie.gotoBeginning();
    ASSERT_TRUE(waitForTime(player, 0, 0));
    // Two steps back at the first picture must each show it again, and the step forward must then
    // reach the second picture, as if the steps before it had not been counted.
    for (const double expected : {0.0, 0.0, frame}) {
        const size_t before = player.display->count();
        if (expected == 0)
            movie.stepBackward();
        else
            movie.stepForward();
        ASSERT_TRUE(waitForTime(player, expected, before));
        player.waitUntilStill();
        // Looks at everything shown for the step, so that a wrong picture flashing by before the
        // right one is caught.
        for (size_t i = before; i < player.display->count(); ++i)
            EXPECT_NEAR(player.display->shown()[i].pictureTime, expected, kSameTime);
        EXPECT_NEAR(movie.currentTime(), expected, kSameTime);
    }

    // Starting near the end keeps the wait for the end of play short.
    movie.gotoTime(4.5f);
    movie.setRate(1.0f);
    ASSERT_TRUE(player.recorder.waitFor(MMovieNotification::End, 1, kWait));
    player.waitUntilStill();
    const double last = player.display->shown().back().pictureTime;
    EXPECT_NEAR(step(player, -1), last - frame, kSameTime) << "back from the end of the movie";
    EXPECT_NEAR(step(player, 1), last, kSameTime);

    const size_t before = player.display->count();
    movie.stepForward();
    movie.stepForward();
    // That nothing appears can only be tested by giving it time to appear.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(player.display->count(), before) << "nothing after the last picture";
    EXPECT_FLOAT_EQ(movie.currentTime(), static_cast<float>(last));
    EXPECT_EQ(player.recorder.count(MMovieNotification::End), 1u) << "a step is not the end of the movie";
    // Had the two presses beyond the end been remembered, this step back would only have worked
    // one of them off.
    EXPECT_NEAR(step(player, -1), last - frame, kSameTime) << "the steps at the end were not counted";
}

TEST(StepTest, AStepWhilePlayingPausesAndPlayGoesOnFromTheSteppedPicture)
{
    MoviePlayer player(TestMedia::get().camera);
    MMovie& movie = *player.movie;
    const double frame = 1.0 / 30;
    movie.setRate(1.0f);
    ASSERT_TRUE(player.waitForPicture(1.0, 99));
    movie.stepForward();
    ASSERT_TRUE(player.recorder.waitFor(MMovieNotification::RateChange, 2, kWait)) << "play began, then the step paused";
    player.waitUntilStill();
    EXPECT_EQ(movie.rate(), 0);
    std::vector<Shown> shown = player.display->shown();
    // Guards the access to the last picture but one below.
    ASSERT_GE(shown.size(), 2u);
    const double stepped = shown.back().pictureTime;
    EXPECT_NEAR(stepped - shown[shown.size() - 2].pictureTime, frame, kSameTime) << "the picture after the last one played";
    EXPECT_FLOAT_EQ(movie.currentTime(), static_cast<float>(stepped));

    const double back = step(player, -1);
    EXPECT_NEAR(back, stepped - frame, kSameTime);
    const size_t before = player.display->count();
    movie.setRate(1.0f);
    ASSERT_TRUE(player.waitForPicture(back + 0.5, 99, before));
    shown = player.display->shown();
    EXPECT_GT(shown[before].pictureTime, back);
    // The margin of 0.2 s is six pictures, enough for a dropped one or two but not for play
    // resuming from another place.
    EXPECT_LT(shown[before].pictureTime, back + 0.2) << "play went on from the stepped picture";
    for (size_t i = before + 1; i < shown.size(); ++i)
        ASSERT_GT(shown[i].pictureTime, shown[i - 1].pictureTime);

    // The two steps only put the player into its stepping state; their pictures are not examined,
    // as the seek that follows is what counts.
    movie.setRate(0);
    step(player, -1);
    step(player, -1);
    const size_t sought = player.display->count();
    movie.gotoTime(4.0f);
    ASSERT_TRUE(player.waitForSeekPicture(4.0, sought)) << "a seek after steps";
}

TEST(StepTest, QuickPressesAllCountAndLaterRequestsReplaceThem)
{
    MoviePlayer player(TestMedia::get().camera);
    MMovie& movie = *player.movie;
    const double frame = 1.0 / 30;
    const double start = seekAndWait(player, 1.5f);
    ASSERT_FALSE(std::isnan(start));

    struct Case {
        const char* name;
        int presses;
        int direction;
        double expected;
    };
    // The cases form a chain: 12 forward from the start, 40 back to 12 - 40 = -28, and 28 forward
    // to the start again. From 1.5 s the lowest point is about 0.57 s, on the far side of the key
    // frame at 1 s.
    const Case cases[] = {
        {"forward", 12, 1, start + 12 * frame},
        {"backward, across a key frame", 40, -1, start - 28 * frame},
        {"forward again", 28, 1, start},
    };
    for (const Case& c : cases) {
        const size_t before = player.display->count();
        // No waiting between presses, so they pile up while the first is still being handled.
        // Pictures on the way may be skipped, but the last must be right.
        for (int i = 0; i < c.presses; ++i)
            c.direction > 0 ? movie.stepForward() : movie.stepBackward();
        ASSERT_TRUE(waitForTime(player, c.expected, before)) << c.name;
        player.waitUntilStill();
        EXPECT_NEAR(player.display->shown().back().pictureTime, c.expected, kSameTime) << c.name;
    }

    // Steps that cancel out still pause.
    movie.setRate(1.0f);
    ASSERT_TRUE(player.waitForPicture(start + 0.3, 99, player.display->count()));
    // Counted while the movie plays, so the one further change awaited below is the pause.
    const size_t rateChanges = player.recorder.count(MMovieNotification::RateChange);
    movie.stepForward();
    movie.stepBackward();
    ASSERT_TRUE(player.recorder.waitFor(MMovieNotification::RateChange, rateChanges + 1, kWait));
    player.waitUntilStill();
    EXPECT_EQ(movie.rate(), 0);

    // A play or a seek behind waiting steps replaces them.
    const double here = movie.currentTime();
    // Had the 20 steps been carried out first, play would have begun two thirds of a second
    // earlier; the movie must in any case play on past the old position.
    for (int i = 0; i < 20; ++i)
        movie.stepBackward();
    movie.setRate(1.0f);
    ASSERT_TRUE(player.waitForPicture(here + 0.5, 99, player.display->count()));
    for (int i = 0; i < 20; ++i)
        movie.stepBackward();
    const size_t before = player.display->count();
    // Sent right behind the second burst of steps, while those may still be waiting; the picture
    // at 4 s must come all the same.
    movie.gotoTime(4.0f);
    ASSERT_TRUE(player.waitForPicture(4.0, 99, before));
}

} // namespace
