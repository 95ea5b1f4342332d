// dashview-bench step FILE --count N: from the middle of a paused movie shown at 60 Hz, N frame
// steps forward and then N back, one press at a time; the time from each press to its picture
// on the display, and how many pictures were not exactly one frame on. Beside it, the ffmpeg
// tool's time to decode up to one picture from its key frame (a new process each).
#include "BenchMode.h"
#include "BenchMovie.h"
#include "MovieBenchUsage.h"

#include "movie/HeadlessDisplay.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kGiveUp = 5;

struct Press {
    double milliseconds;
    double pictureTime;
};

// The display's first picture after the press; kGiveUp when none came.
Press timeStep(MMovie& movie, const HeadlessDisplay& display, bool forward)
{
    const size_t from = display.count();
    const double pressed = MMovie::hostTime();
    if (forward)
        movie.stepForward();
    else
        movie.stepBackward();
    if (!display.waitFor([](const HeadlessDisplay::Shown&) { return true; }, kGiveUp, from))
        return {kGiveUp * 1000, NAN};
    const HeadlessDisplay::Shown shown = display.shown()[from];
    return {(shown.hostTime - pressed) * 1000, shown.pictureTime};
}

int run(const std::vector<std::string>& args)
{
    if (args.empty())
        return 2;
    const std::string path = args[0];
    const int count = static_cast<int>(movieBenchOption(args, "--count", 60));

    float fps = 0;
    std::unique_ptr<MMovie> movie = openBenchMovie(path, fps);
    if (!movie)
        return 1;
    const double frame = benchFrameDuration(fps);
    HeadlessDisplay display(*movie);
    display.start();
    movie->gotoTime(movie->duration() / 2);
    if (!display.waitFor([](const HeadlessDisplay::Shown&) { return true; }, kGiveUp)) {
        std::fprintf(stderr, "no picture after the seek\n");
        return 1;
    }
    double last = display.shown().back().pictureTime;
    std::vector<double> times[2];
    std::vector<double> baseline;
    int wrong = 0;
    for (const bool forward : {true, false}) {
        for (int i = 0; i < count; ++i) {
            const Press press = timeStep(*movie, display, forward);
            times[forward].push_back(press.milliseconds);
            wrong += std::abs(press.pictureTime - last - (forward ? frame : -frame)) > 0.001;
            last = press.pictureTime;
            if (!forward && i % 10 == 0)
                baseline.push_back(ffmpegPictureAtMs(path, last));
        }
    }
    display.stop();
    movie->cleanup();
    std::printf("{\"mode\":\"step\",\"count\":%d,\"forward_p50_ms\":%.1f,\"forward_p95_ms\":%.1f,\"backward_p50_ms\":%.1f,"
                "\"backward_p95_ms\":%.1f,\"backward_max_ms\":%.1f,\"not_one_frame_on\":%d,\"max_rss_mb\":%.1f,\"baseline_ffmpeg_p50_ms\":%.1f}\n",
        count, movieBenchPercentile(times[1], 0.5), movieBenchPercentile(times[1], 0.95), movieBenchPercentile(times[0], 0.5),
        movieBenchPercentile(times[0], 0.95), movieBenchPercentile(times[0], 1.0), wrong, MovieBenchUsage::maxRssMegabytes(),
        movieBenchPercentile(baseline, 0.5));
    return 0;
}

const BenchMode mode("step", "FILE [--count N]", run);

} // namespace
