// dashview-bench seek FILE --count N --seed K: random seeks on a paused movie shown at 60 Hz;
// the time from each request to the first picture of its target on the display. The ffmpeg
// tool's time to the first picture after a seek (a new process each) stands beside it.
#include "BenchMode.h"
#include "BenchMovie.h"
#include "MovieBenchUsage.h"

#include "movie/HeadlessDisplay.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <thread>

namespace {

// A seek lands on a key frame; in a camera's recordings they are at most a second apart.
constexpr double kKeyFrameReach = 1.05;
constexpr double kGiveUp = 5;

// Milliseconds from the request to the target's picture on the display; kGiveUp when none came.
double timeSeek(MMovie& movie, const HeadlessDisplay& display, double target)
{
    const size_t from = display.count();
    const double requested = MMovie::hostTime();
    movie.gotoTime(static_cast<float>(target));
    const auto isTarget = [&](const HeadlessDisplay::Shown& s) { return std::abs(s.pictureTime - target) <= kKeyFrameReach; };
    if (!display.waitFor(isTarget, kGiveUp, from))
        return kGiveUp * 1000;
    const std::vector<HeadlessDisplay::Shown> shown = display.shown();
    const auto found = std::find_if(shown.begin() + static_cast<long>(from), shown.end(), isTarget);
    return (found->hostTime - requested) * 1000;
}

int run(const std::vector<std::string>& args)
{
    if (args.empty())
        return 2;
    const std::string path = args[0];
    const int count = static_cast<int>(movieBenchOption(args, "--count", 100));
    std::mt19937 random(static_cast<unsigned>(movieBenchOption(args, "--seed", 1)));

    float fps = 0;
    std::unique_ptr<MMovie> movie = openBenchMovie(path, fps);
    if (!movie)
        return 1;
    std::uniform_real_distribution<double> targets(0, std::max(1.0, static_cast<double>(movie->duration()) - 1));
    HeadlessDisplay display(*movie);
    display.start();
    std::vector<double> times;
    std::vector<double> baseline;
    for (int i = 0; i < count; ++i) {
        const double target = targets(random);
        times.push_back(timeSeek(*movie, display, target));
        // Seeks a second apart land on different key frames (the same second is ignored).
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (i % 10 == 0)
            baseline.push_back(ffmpegPictureAtMs(path, target));
    }
    display.stop();
    movie->cleanup();
    std::printf("{\"mode\":\"seek\",\"count\":%d,\"p50_ms\":%.1f,\"p95_ms\":%.1f,\"max_ms\":%.1f,\"max_rss_mb\":%.1f,"
                "\"baseline_ffmpeg_p50_ms\":%.1f}\n",
        count, movieBenchPercentile(times, 0.5), movieBenchPercentile(times, 0.95), movieBenchPercentile(times, 1.0), MovieBenchUsage::maxRssMegabytes(),
        movieBenchPercentile(baseline, 0.5));
    return 0;
}

const BenchMode mode("seek", "FILE [--count N] [--seed K]", run);

} // namespace
