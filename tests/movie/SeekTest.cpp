/*
 * Seeks a real player on a headless display and checks exactly which pictures appear. The test
 * media carry a frame number in their pictures, which counterFrame reads back from the luma, so a
 * stray or missing picture can be named. Requests build on each other: many expected frames are
 * counted from the frame the previous request left on the screen, so the order of the cases
 * matters.
 */
#include "MoviePlayer.h"
#include "TestMedia.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using Shown = HeadlessDisplay::Shown;
constexpr double kWait = MoviePlayer::kWait;

// Makes a request and returns the frame numbers of the pictures shown for it, once the
// picture `expected` came and the movie stands still.
std::vector<int> framesShownBy(MoviePlayer& player, const std::function<void(MMovie&)>& request, int expected)
{
    // Pictures are told apart by their place in the display's list; those before this index belong
    // to earlier requests.
    const size_t before = player.display->count();
    request(*player.movie);
    // The result is not checked here. After a timeout the returned list lacks the expected frame,
    // and the caller's comparison fails.
    player.display->waitFor([&](const Shown& s) { return counterFrame(s.luma) == expected; }, kWait, before);
    // Without this wait, a surplus picture arriving late would be missed here and counted for the
    // next request.
    player.waitUntilStill();
    std::vector<int> frames;
    const std::vector<Shown> shown = player.display->shown();
    for (size_t i = before; i < shown.size(); ++i)
        frames.push_back(counterFrame(shown[i].luma));
    return frames;
}

TEST(SeekTest, APausedSeekShowsThePictureAtItsTargetAndNoKeyFrameOnTheWay)
{
    struct Media {
        const char* name;
        std::string path;
        int rate;
    };
    const TestMedia& media = TestMedia::get();
    const Media movies[] = {{"AVI", media.counterAvi, 30}, {"MPEG-TS with B-frames", media.counterTs, 25}};
    for (const Media& m : movies) {
        SCOPED_TRACE(m.name);
        MoviePlayer player(m.path);
        // Both films last 8 seconds, so the last frame is 239 at 30 pictures a second and 199 at
        // 25. The quarter picture added below absorbs rounding without reaching the next picture:
        // 2.5 s gives 75.25, so 75, and 62.75, so 62.
        const int last = 8 * m.rate - 1;
        // The picture on the screen at a time: the last one at or before it.
        const auto at = [&](double time) { return static_cast<int>(std::floor(time * m.rate + 0.25)); };

        struct Case {
            const char* name;
            std::function<void(MMovie&)> request;
            std::function<int(int)> expected; // from the frame shown before
        };
        // For the AVI the frames run 75, 225, 165, 0, 239, 209, 0; for the transport stream 62,
        // 187, 137, 0, 199, 174, 0.
        const Case cases[] = {
            {"between key frames", [](MMovie& movie) { movie.gotoTime(2.5f); }, [&](int) { return at(2.5); }},
            {"forward 5 s, past the next key frames", [](MMovie& movie) { movie.seekByTime(5); }, [&](int from) { return from + 5 * m.rate; }},
            {"backward 2 s", [](MMovie& movie) { movie.seekByTime(-2); }, [&](int from) { return from - 2 * m.rate; }},
            {"just after the first picture", [](MMovie& movie) { movie.gotoTime(0.01f); }, [](int) { return 0; }},
            {"the end", [](MMovie& movie) { movie.gotoEnd(); }, [&](int) { return last; }},
            {"a second before the end", [](MMovie& movie) { movie.seekByTime(-1); }, [&](int from) { return from - m.rate; }},
            {"the beginning", [](MMovie& movie) { movie.gotoBeginning(); }, [](int) { return 0; }},
        };
        int frame = 0;
        for (const Case& c : cases) {
            const int expected = c.expected(frame);
            const std::vector<int> frames = framesShownBy(player, c.request, expected);
            // Stops here on an empty list, because the back() below needs an element.
            ASSERT_FALSE(frames.empty()) << c.name;
            for (const int shown : frames)
                EXPECT_EQ(shown, expected) << c.name;
            EXPECT_NEAR(player.movie->currentTime(), double(expected) / m.rate, 0.001) << c.name << ": the time of the picture shown";
            frame = frames.back();
        }
        EXPECT_EQ(player.movie->rate(), 0);
        // Reaching the last picture by a seek is not playing to the end, so no End is announced.
        EXPECT_EQ(player.recorder.count(MMovieNotification::End), 0u);
    }
}

// A recorder that lost its power mid-write leaves no index, a header that still gives the
// length it meant to write, and a chunk count whose whole seconds fall short of the pictures.
TEST(SeekTest, APowerCutRecordingStepsPlaysAndEndsAtItsLastPicture)
{
    const int last = TestMedia::kPowerCutPictures - 1;
    constexpr int kRate = 30;
    struct Case {
        const char* name;
        float duration; // 0: the container's
    };
    // Integer division drops the started second, so the second duration ends before the last
    // pictures do. The first case keeps the duration the container gave.
    const Case cases[] = {
        {"the header's duration, past the pictures", 0},
        {"the whole seconds of its pictures, short of them", float(TestMedia::kPowerCutPictures / kRate)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoviePlayer player(TestMedia::get().powerCut);
        MMovie& movie = *player.movie;
        if (c.duration > 0)
            movie.setDuration(c.duration);

        // 6.9 s x 30 = 207, from where the test can step to the last picture.
        const int first = 207;
        ASSERT_EQ(framesShownBy(player, [](MMovie& m) { m.gotoTime(6.9f); }, first), std::vector<int>{first});
        const size_t steps = player.display->count();
        std::vector<int> expected;
        for (int frame = first + 1; frame <= last; ++frame) {
            expected.push_back(frame);
            movie.stepForward();
            // Each step waits for its picture before the next press. Searching from the same start
            // index is fine, since every frame number occurs once in the walk.
            ASSERT_TRUE(player.display->waitFor([&](const Shown& s) { return counterFrame(s.luma) == frame; }, kWait, steps));
        }
        // Two presses beyond the end: they must add no picture, move no time and announce no end.
        movie.stepForward();
        movie.stepForward();
        player.waitUntilStill();
        std::vector<int> stepped;
        for (const Shown& s : player.display->shown())
            stepped.push_back(counterFrame(s.luma));
        EXPECT_EQ(std::vector<int>(stepped.begin() + long(steps), stepped.end()), expected) << "one picture a step, none past the last";
        EXPECT_NEAR(movie.currentTime(), double(last) / kRate, 0.001);
        // The last picture starts at last / 30 and stays for one more 30th, so the duration must
        // have grown to cover it.
        EXPECT_GE(movie.duration(), float(last + 1) / kRate - 0.001f) << "the movie lasts until its last picture";

        EXPECT_EQ(framesShownBy(player, [](MMovie& m) { m.gotoBeginning(); }, 0), std::vector<int>{0});
        EXPECT_EQ(framesShownBy(player, [](MMovie& m) { m.gotoEnd(); }, last), std::vector<int>{last});
        // Checked before playing starts, because at the end of play the current time does equal
        // the duration.
        for (const NotificationRecorder::Entry& entry : player.recorder.entries())
            ASSERT_LT(entry.currentTime, entry.duration) << "no picture is taken for the end of the movie";
        EXPECT_EQ(player.recorder.count(MMovieNotification::End), 0u);

        ASSERT_EQ(framesShownBy(player, [](MMovie& m) { m.gotoTime(6.5f); }, 195), std::vector<int>{195});
        const size_t before = player.display->count();
        movie.setRate(1.0f);
        ASSERT_TRUE(player.recorder.waitFor(MMovieNotification::End, 1, kWait));
        player.waitUntilStill();
        const std::vector<Shown> shown = player.display->shown();
        ASSERT_GT(shown.size(), before);
        // Starts one later, so that the first picture played is not compared with the sought one
        // before it.
        for (size_t i = before + 1; i < shown.size(); ++i)
            ASSERT_GT(counterFrame(shown[i].luma), counterFrame(shown[i - 1].luma));
        EXPECT_EQ(counterFrame(shown.back().luma), last) << "played to the last picture";
        // Playing to the end moves the time on to the duration, whereas stepping to the last
        // picture left it at that picture's start.
        EXPECT_EQ(movie.currentTime(), movie.duration());
    }
}

} // namespace
