// dashview-bench play FILE --seconds S [--load N] [--cold] [--compare-indexer [--rounds R]]:
// plays a movie at real time to a display that asks for pictures at 60 Hz, then decodes the
// same stretch of the first video stream (and the sound) with the ffmpeg tool as the decode
// floor. One JSON line with both; with sound, also the 95th percentile of the offset between
// what is heard and what is shown.
// --load N keeps N other processes busy while it plays; --cold drops the file from the page
// cache before each play, as a recording fresh from the camera's card would be read.
// --compare-indexer plays an AVI without its index R times with the background indexer and R
// times without it, alternately, and reports both.
#include "AvOffsetProbe.h"
#include "BenchJson.h"
#include "BenchPlayer.h"
#include "BenchMode.h"
#include "BusyLoad.h"
#include "MovieBenchUsage.h"
#include "PageCache.h"
#include "SkippedPictures.h"

#include "movie/HeadlessDisplay.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

struct Play {
    size_t shown = 0;
    long dropped = 0;
    // Picture times after which pictures were skipped.
    std::vector<double> dropsAt;
    double played = 0;
    MovieBenchUsage used;
    bool hasSound = false;
    std::vector<double> offsets;
};

bool play(const std::string& path, double seconds, const FFDecodingOptions& options, Play& result)
{
    const MovieBenchUsage before = MovieBenchUsage::self();
    const std::unique_ptr<BenchPlayer> player = BenchPlayer::open(path, options);
    if (!player)
        return false;
    player->movie->setRate(1.0f);
    player->probe.sampleFor(seconds);
    player->close();
    result.used = MovieBenchUsage::self() - before;

    const std::vector<HeadlessDisplay::Shown> shown = player->display.shown();
    result.shown = shown.size();
    const SkippedPictures skipped = SkippedPictures::in(shown, player->frameDuration);
    result.dropped = skipped.count;
    result.dropsAt = skipped.after;
    result.played = shown.empty() ? 0 : shown.back().pictureTime - shown.front().pictureTime + player->frameDuration;
    result.hasSound = player->probe.hasSound();
    if (result.hasSound)
        result.offsets = player->probe.offsetsMs(shown);
    return true;
}

// The plays of one kind, added up.
std::string playsText(const std::vector<Play>& plays)
{
    size_t shown = 0;
    long dropped = 0;
    double cpu = 0;
    std::string drops = "[";
    std::string dropsAt = "[";
    for (const Play& p : plays) {
        shown += p.shown;
        dropped += p.dropped;
        cpu += p.used.cpuSeconds;
        drops += (drops.size() > 1 ? "," : "") + std::to_string(p.dropped);
        dropsAt += (dropsAt.size() > 1 ? "," : "") + jsonNumbers(p.dropsAt);
    }
    char text[160];
    std::snprintf(text, sizeof text, "{\"frames_shown\":%zu,\"frames_dropped\":%ld,\"cpu_s\":%.2f,", shown, dropped, cpu);
    return text + std::string("\"dropped_per_play\":") + drops + "],\"drops_at_s\":" + dropsAt + "]}";
}

MovieBenchUsage decodeFloor(const std::string& path, double played, bool withSound)
{
    const std::string soundMap = withSound ? " -map 0:a" : "";
    return MovieBenchUsage::ofCommand("ffmpeg -nostdin -v error -t " + std::to_string(played) + " -i '" + path + "' -map 0:0" + soundMap
                                      + " -f null -");
}

int compareIndexer(const std::string& path, double seconds, int load, bool cold, int rounds)
{
    std::vector<Play> plays[2];
    for (int round = 0; round < rounds; ++round) {
        for (const bool indexing : {true, false}) {
            FFDecodingOptions options;
            options.backgroundIndexing = indexing;
            if (cold)
                dropFromPageCache(path);
            const BusyLoad busy(load);
            Play result;
            if (!play(path, seconds, options, result))
                return 1;
            plays[indexing].push_back(result);
        }
    }
    std::printf("{\"mode\":\"play\",\"seconds\":%.1f,\"load\":%d,\"cold\":%s,\"rounds\":%d,\"with_indexer\":%s,\"without_indexer\":%s}\n",
        seconds, load, cold ? "true" : "false", rounds, playsText(plays[true]).c_str(), playsText(plays[false]).c_str());
    return 0;
}

int run(const std::vector<std::string>& args)
{
    if (args.empty())
        return 2;
    const std::string path = args[0];
    const double seconds = movieBenchOption(args, "--seconds", 60);
    const int load = static_cast<int>(movieBenchOption(args, "--load", 0));
    const bool cold = std::find(args.begin(), args.end(), "--cold") != args.end();
    if (std::find(args.begin(), args.end(), "--compare-indexer") != args.end())
        return compareIndexer(path, seconds, load, cold, std::max(1, static_cast<int>(movieBenchOption(args, "--rounds", 1))));

    if (cold)
        dropFromPageCache(path);
    Play result;
    {
        const BusyLoad busy(load);
        if (!play(path, seconds, {}, result))
            return 1;
    }
    const MovieBenchUsage floor = decodeFloor(path, result.played, result.hasSound);
    std::string soundFields;
    if (result.hasSound) {
        char text[96];
        std::snprintf(text, sizeof text, ",\"av_offset_ms_p50\":%.1f,\"av_offset_ms_p95\":%.1f,\"av_samples\":%zu",
                      AvOffsetProbe::percentile(result.offsets, 0.5), AvOffsetProbe::percentile(result.offsets, 0.95), result.offsets.size());
        soundFields = text;
    }
    std::printf("{\"mode\":\"play\",\"seconds\":%.1f,\"load\":%d,\"frames_shown\":%zu,\"frames_dropped\":%ld,\"drops_at_s\":%s,\"cpu_s\":%.2f,"
                "\"wall_s\":%.2f,\"max_rss_mb\":%.1f,\"baseline_cpu_s\":%.2f,\"cpu_ratio\":%.2f%s}\n",
        result.played, load, result.shown, result.dropped, jsonNumbers(result.dropsAt).c_str(), result.used.cpuSeconds, result.used.wallSeconds,
        MovieBenchUsage::maxRssMegabytes(), floor.cpuSeconds, floor.cpuSeconds > 0 ? result.used.cpuSeconds / floor.cpuSeconds : 0.0,
        soundFields.c_str());
    return 0;
}

const BenchMode mode("play", "FILE [--seconds S] [--load N] [--cold] [--compare-indexer [--rounds R]]", run);

} // namespace
