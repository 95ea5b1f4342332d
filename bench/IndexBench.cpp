// dashview-bench index FILE [--rounds N]: the time from opening a movie until the background
// indexer has read the whole file (an AVI without its index), against `ffprobe -show_packets`
// reading every packet of the same file; both run N times, alternately, and the medians count.
#include "BenchMode.h"
#include "BenchMovie.h"
#include "MovieBenchUsage.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr double kGiveUpSeconds = 600;

// Seconds until the movie's indexed part is the whole of it; negative when it never was.
double timeIndexing(const std::string& path, float& duration)
{
    const MovieBenchUsage start = MovieBenchUsage::self();
    float fps = 0;
    std::unique_ptr<MMovie> movie = openBenchMovie(path, fps);
    if (!movie)
        return -1;
    duration = movie->duration();
    double elapsed = -1;
    while (MovieBenchUsage::self().wallSeconds - start.wallSeconds < kGiveUpSeconds) {
        if (movie->indexedDuration() == movie->duration()) {
            elapsed = MovieBenchUsage::self().wallSeconds - start.wallSeconds;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    movie->cleanup();
    return elapsed;
}

int run(const std::vector<std::string>& args)
{
    if (args.empty())
        return 2;
    const std::string path = args[0];
    const int rounds = std::max(1, static_cast<int>(movieBenchOption(args, "--rounds", 3)));
    // Both read the file from the page cache, not the first from the disk.
    MovieBenchUsage::ofCommand("cat '" + path + "' > /dev/null");
    std::vector<double> indexing;
    std::vector<double> baseline;
    float duration = 0;
    for (int i = 0; i < rounds; ++i) {
        const double seconds = timeIndexing(path, duration);
        if (seconds < 0) {
            std::fprintf(stderr, "%s: the indexer did not reach the end\n", path.c_str());
            return 1;
        }
        indexing.push_back(seconds * 1000);
        baseline.push_back(MovieBenchUsage::ofCommand("ffprobe -v error -show_packets '" + path + "' > /dev/null").wallSeconds * 1000);
    }
    const double ours = movieBenchPercentile(indexing, 0.5);
    const double theirs = movieBenchPercentile(baseline, 0.5);
    std::printf("{\"mode\":\"index\",\"duration_s\":%.1f,\"rounds\":%d,\"index_ms\":%.0f,\"index_ms_min\":%.0f,\"index_ms_max\":%.0f,"
                "\"baseline_ffprobe_ms\":%.0f,\"baseline_ffprobe_ms_min\":%.0f,\"baseline_ffprobe_ms_max\":%.0f,\"ratio\":%.3f}\n",
        duration, rounds, ours, movieBenchPercentile(indexing, 0), movieBenchPercentile(indexing, 1), theirs,
        movieBenchPercentile(baseline, 0), movieBenchPercentile(baseline, 1), theirs > 0 ? ours / theirs : 0.0);
    return 0;
}

const BenchMode mode("index", "FILE [--rounds N]", run);

} // namespace
