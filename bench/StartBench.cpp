// dashview-bench start FILE [--rounds R] [--load N]: how play starts. Each round opens the
// movie and plays it, seeks while playing, pauses and resumes, with a display that asks for
// pictures at 60 Hz and the sound going to SDL's disk driver (a file, paced like a device,
// the same everywhere). For each kind of start and round: when its first picture and the one
// after came (ms after the request), when the sound began, the pictures skipped in the first
// second and after it, and the offset between the sound heard and the picture shown (the
// largest in the first second, the 95th percentile after it; sound from before the request,
// still heard as a seek's first picture comes, is left out).
// --load N keeps N other processes busy meanwhile.
#include "AvOffsetProbe.h"
#include "BenchJson.h"
#include "BenchMode.h"
#include "BenchPlayer.h"
#include "BusyLoad.h"
#include "MovieBenchUsage.h"
#include "SkippedPictures.h"

#include "movie/HeadlessDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

using Shown = HeadlessDisplay::Shown;

constexpr double kStartSeconds = 2.5;
constexpr double kPauseSeconds = 0.5;
constexpr double kFirstSecond = 1.0;
constexpr const char* kKinds[] = {"open", "seek", "resume"};

// One start of one round.
struct Start {
    double firstMs = -1;
    double nextMs = -1;
    double soundMs = -1;
    long skippedFirstSecond = 0;
    long skippedAfter = 0;
    double offsetMaxFirstSecond = 0;
    double offsetP95After = 0;
};

// The sound goes to a file: no device is needed and none is heard.
class DiskSound {
public:
    DiskSound()
        : mPath(std::filesystem::temp_directory_path() / ("dashview-bench-start-" + std::to_string(getpid()) + ".raw"))
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", mPath.c_str(), 1);
    }
    ~DiskSound() { std::filesystem::remove(mPath); }

private:
    std::filesystem::path mPath;
};

// The pictures shown from `from` until `to` (host times).
std::vector<Shown> picturesBetween(const std::vector<Shown>& shown, double from, double to)
{
    std::vector<Shown> pictures;
    std::copy_if(shown.begin(), shown.end(), std::back_inserter(pictures), [&](const Shown& s) { return s.hostTime >= from && s.hostTime < to; });
    return pictures;
}

// A seek's pictures: the ones before it still go out until its first one, near the target.
std::vector<Shown> fromPictureNear(const std::vector<Shown>& pictures, double target, double within)
{
    const auto first = std::find_if(pictures.begin(), pictures.end(), [&](const Shown& s) { return std::abs(s.pictureTime - target) <= within; });
    return {first, pictures.end()};
}

Start measure(const std::vector<Shown>& pictures, double requested, double frameDuration, const AvOffsetProbe& probe)
{
    Start start;
    if (pictures.empty())
        return start;
    start.firstMs = (pictures[0].hostTime - requested) * 1000;
    if (pictures.size() > 1)
        start.nextMs = (pictures[1].hostTime - requested) * 1000;
    const double sound = probe.firstSoundAfter(requested);
    if (sound >= 0)
        start.soundMs = (sound - requested) * 1000;
    const double split = pictures[0].hostTime + kFirstSecond;
    const auto after = std::find_if(pictures.begin(), pictures.end(), [&](const Shown& s) { return s.hostTime >= split; });
    const std::vector<Shown> first(pictures.begin(), after);
    // The first picture after the split counts in both, so that a gap across it is seen.
    const std::vector<Shown> rest(after == pictures.begin() ? after : std::prev(after), pictures.end());
    start.skippedFirstSecond = SkippedPictures::in(first, frameDuration).count;
    start.skippedAfter = SkippedPictures::in(rest, frameDuration).count;
    const std::vector<double> firstOffsets = probe.offsetsMs(first, requested);
    if (!firstOffsets.empty())
        start.offsetMaxFirstSecond = *std::max_element(firstOffsets.begin(), firstOffsets.end());
    start.offsetP95After = AvOffsetProbe::percentile(probe.offsetsMs({after, pictures.end()}, requested), 0.95);
    return start;
}

bool runRound(const std::string& path, Start (&starts)[3])
{
    const std::unique_ptr<BenchPlayer> player = BenchPlayer::open(path);
    if (!player)
        return false;
    MMovie& movie = *player->movie;
    AvOffsetProbe& probe = player->probe;
    const double opened = MMovie::hostTime();
    movie.setRate(1.0f);
    probe.sampleFor(kStartSeconds);
    // Far from where play is, so that the seek's pictures are told from the ones before it.
    const double target = std::max(kStartSeconds * 3, movie.duration() / 2.0);
    const double sought = MMovie::hostTime();
    movie.gotoTime(static_cast<float>(target));
    probe.sampleFor(kStartSeconds);
    movie.setRate(0);
    probe.sampleFor(kPauseSeconds);
    const double resumed = MMovie::hostTime();
    movie.setRate(1.0f);
    probe.sampleFor(kStartSeconds);
    const double ended = MMovie::hostTime();
    player->close();

    const std::vector<Shown> shown = player->display.shown();
    const double frame = player->frameDuration;
    // A seek while playing lands on a key frame within a GOP or two of the target.
    starts[0] = measure(picturesBetween(shown, opened, sought), opened, frame, probe);
    starts[1] = measure(fromPictureNear(picturesBetween(shown, sought, resumed), target, 2.0), sought, frame, probe);
    starts[2] = measure(picturesBetween(shown, resumed, ended), resumed, frame, probe);
    return true;
}

std::string startsText(const std::vector<Start>& rounds)
{
    std::vector<double> first, next, sound, skippedFirst, skippedAfter, offsetFirst, offsetAfter;
    for (const Start& s : rounds) {
        first.push_back(s.firstMs);
        next.push_back(s.nextMs);
        sound.push_back(s.soundMs);
        skippedFirst.push_back(static_cast<double>(s.skippedFirstSecond));
        skippedAfter.push_back(static_cast<double>(s.skippedAfter));
        offsetFirst.push_back(s.offsetMaxFirstSecond);
        offsetAfter.push_back(s.offsetP95After);
    }
    return "{\"first_picture_ms\":" + jsonNumbers(first, 0) + ",\"next_picture_ms\":" + jsonNumbers(next, 0) + ",\"sound_ms\":" + jsonNumbers(sound, 0)
        + ",\"dropped_first_s\":" + jsonNumbers(skippedFirst, 0) + ",\"dropped_after\":" + jsonNumbers(skippedAfter, 0)
        + ",\"av_offset_ms_max_first_s\":" + jsonNumbers(offsetFirst, 1) + ",\"av_offset_ms_p95_after\":" + jsonNumbers(offsetAfter, 1) + "}";
}

int run(const std::vector<std::string>& args)
{
    if (args.empty())
        return 2;
    const std::string path = args[0];
    const int rounds = std::max(1, static_cast<int>(movieBenchOption(args, "--rounds", 3)));
    const int load = static_cast<int>(movieBenchOption(args, "--load", 0));
    const DiskSound sound;
    std::vector<Start> byKind[3];
    {
        const BusyLoad busy(load);
        for (int round = 0; round < rounds; ++round) {
            Start starts[3];
            if (!runRound(path, starts))
                return 1;
            for (int kind = 0; kind < 3; ++kind)
                byKind[kind].push_back(starts[kind]);
        }
    }
    std::string text = "{\"mode\":\"start\",\"rounds\":" + std::to_string(rounds) + ",\"load\":" + std::to_string(load);
    for (int kind = 0; kind < 3; ++kind)
        text += std::string(",\"") + kKinds[kind] + "\":" + startsText(byKind[kind]);
    std::printf("%s}\n", text.c_str());
    return 0;
}

const BenchMode mode("start", "FILE [--rounds R] [--load N]", run);

} // namespace
