// dashview-bench play FILE --seconds S: plays a movie at real time to a display that asks for
// pictures at 60 Hz, then decodes the same stretch of the first video stream (and the sound)
// with the ffmpeg tool as the decode floor. One JSON line with both; with sound, also the
// 95th percentile of the offset between what is heard and what is shown.
#include "AvOffsetProbe.h"
#include "BenchMovie.h"
#include "BenchMode.h"
#include "MovieBenchUsage.h"

#include "movie/HeadlessDisplay.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {

int run(const std::vector<std::string>& args)
{
    if (args.empty())
        return 2;
    const std::string path = args[0];
    const double seconds = movieBenchOption(args, "--seconds", 60);

    const MovieBenchUsage before = MovieBenchUsage::self();
    float fps = 0;
    std::unique_ptr<MMovie> movie = openBenchMovie(path, fps);
    if (!movie)
        return 1;
    const double frameDuration = fps > 0 ? 1.0 / fps : 1.0 / 30;
    HeadlessDisplay display(*movie);
    AvOffsetProbe probe(*movie);
    display.start();
    movie->setRate(1.0f);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        probe.sample();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    display.stop();
    movie->cleanup();
    const MovieBenchUsage used = MovieBenchUsage::self() - before;

    const std::vector<HeadlessDisplay::Shown> shown = display.shown();
    long dropped = 0;
    for (size_t i = 1; i < shown.size(); ++i)
        dropped += std::max(0L, std::lround((shown[i].pictureTime - shown[i - 1].pictureTime) / frameDuration) - 1);
    const double played = shown.empty() ? 0 : shown.back().pictureTime - shown.front().pictureTime + frameDuration;

    const std::string soundMap = probe.hasSound() ? " -map 0:a" : "";
    const MovieBenchUsage floor = MovieBenchUsage::ofCommand("ffmpeg -nostdin -v error -t " + std::to_string(played) + " -i '" + path + "' -map 0:0" + soundMap + " -f null -");
    std::string soundFields;
    if (probe.hasSound()) {
        const std::vector<double> offsets = probe.offsetsMs(shown);
        char text[96];
        std::snprintf(text, sizeof text, ",\"av_offset_ms_p50\":%.1f,\"av_offset_ms_p95\":%.1f,\"av_samples\":%zu",
                      AvOffsetProbe::percentile(offsets, 0.5), AvOffsetProbe::percentile(offsets, 0.95), offsets.size());
        soundFields = text;
    }
    std::printf("{\"mode\":\"play\",\"seconds\":%.1f,\"frames_shown\":%zu,\"frames_dropped\":%ld,\"cpu_s\":%.2f,\"wall_s\":%.2f,"
                "\"max_rss_mb\":%.1f,\"baseline_cpu_s\":%.2f,\"cpu_ratio\":%.2f%s}\n",
        played, shown.size(), dropped, used.cpuSeconds, used.wallSeconds, MovieBenchUsage::maxRssMegabytes(), floor.cpuSeconds,
        floor.cpuSeconds > 0 ? used.cpuSeconds / floor.cpuSeconds : 0.0, soundFields.c_str());
    return 0;
}

const BenchMode mode("play", "FILE [--seconds S]", run);

} // namespace
