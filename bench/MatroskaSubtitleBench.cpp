// dashview-bench mkv-subtitles FILE [--seconds S] [--cold 1]: plays a Matroska movie with a
// subtitle track in the main window (run it under a display) and reports the time from the
// open to the track's arrival, to its first subtitle drawn and to the end of the background
// load; then the reader alone (tracks listed, first item read, load end), beside ffprobe
// reading the same subtitle packets (time to its first and to its exit).
// --cold 1 drops the file from the page cache before each of the two runs.
// A large file for it: ffmpeg -f lavfi -i testsrc=size=640x360:rate=25 -t 250 -c:v rawvideo
// -pix_fmt yuv420p video.mkv; mkvmerge -o big.mkv video.mkv subtitles.srt.
#include "BenchApplication.h"
#include "BenchMode.h"
#include "MovieBenchUsage.h"
#include "PageCache.h"

#include "app/AppController.h"
#include "app/SubtitleLoadingBridge.h"
#include "movie/MMovie.h"
#include "subtitle/MSubtitle.h"
#include "subtitle/MSubtitleParser_MKV.h"
#include "subtitle/SubtitleLoadingObserver.h"
#include "subtitle/SubtitleLoadingRegistry.h"
#include "ui/MainWindow.h"
#include "view/MMovieView.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <atomic>
#include <cstdio>

namespace {

struct WindowRun {
    double tracksMs = -1;
    double firstSubtitleMs = -1;
    double firstSubtitleMovieTime = -1;
    double loadEndMs = -1;
    int items = 0;
};

WindowRun playInWindow(AppController& controller, const QString& path, double seconds)
{
    WindowRun run;
    MMovieView& view = *controller.mainWindow()->movieView();
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    bool loading = false;
    QObject::connect(&controller.subtitleLoading(), &SubtitleLoadingBridge::loadingTimeChanged, &loop, [&](float time) {
        if (time > 0) {
            loading = true;
        } else if (loading && run.loadEndMs < 0) {
            run.loadEndMs = clock.nsecsElapsed() / 1e6;
        }
    });
    if (!controller.openPathsFromSystem({path}))
        return run;
    QTimer sampler;
    sampler.setTimerType(Qt::PreciseTimer);
    sampler.setInterval(4);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (run.tracksMs < 0 && view.subtitle())
            run.tracksMs = clock.nsecsElapsed() / 1e6;
        if (run.firstSubtitleMs < 0 && view.subtitleFrame().width > 0) {
            run.firstSubtitleMs = clock.nsecsElapsed() / 1e6;
            run.firstSubtitleMovieTime = controller.movie() ? controller.movie()->currentTime() : -1;
        }
        if ((run.firstSubtitleMs >= 0 && run.loadEndMs >= 0) || clock.elapsed() > seconds * 1000)
            loop.quit();
    });
    sampler.start();
    loop.exec();
    if (view.subtitle())
        run.items = view.subtitle()->itemCount();
    controller.closeMovie();
    return run;
}

struct ReaderRun {
    double tracksMs = -1;
    double firstItemMs = -1;
    double loadEndMs = -1;
};

// The times of the reader's own reports, from the start of the parse.
class ReaderClock : public SubtitleLoadingObserver {
public:
    void subtitleTrackWillLoad(const void*) override {}
    void subtitleTrackIsLoading(const void*, float progress) override
    {
        double none = -1;
        if (progress > 0)
            firstItemMs.compare_exchange_strong(none, now());
    }
    void subtitleTrackDidLoad(const void*) override { loadEndMs = now(); }
    double now() const { return clock.nsecsElapsed() / 1e6; }

    QElapsedTimer clock;
    std::atomic<double> firstItemMs{-1};
    std::atomic<double> loadEndMs{-1};
};

ReaderRun readAlone(const std::string& path)
{
    const auto clock = std::make_shared<ReaderClock>();
    SubtitleParseOptions options;
    options.loadingObserver = clock;
    Error error;
    clock->clock.start();
    MSubtitleParser_MKV(std::filesystem::path(path)).parseWithOptions(options, error);
    ReaderRun run;
    run.tracksMs = clock->now();
    SubtitleLoadingRegistry::shared().waitAll();
    run.firstItemMs = clock->firstItemMs;
    run.loadEndMs = clock->loadEndMs;
    return run;
}

struct ProbeRun {
    double firstPacketMs = -1;
    double exitMs = -1;
    int packets = 0;
};

// ffprobe printing the subtitle stream's packets as it reads them.
ProbeRun probePackets(const QString& path)
{
    ProbeRun run;
    QProcess probe;
    QElapsedTimer clock;
    QByteArray pending;
    QObject::connect(&probe, &QProcess::readyReadStandardOutput, [&] {
        pending += probe.readAllStandardOutput();
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            if (pending.startsWith("[PACKET]") && run.packets++ == 0)
                run.firstPacketMs = clock.nsecsElapsed() / 1e6;
            pending.remove(0, end + 1);
        }
    });
    clock.start();
    probe.start("ffprobe", {"-v", "error", "-show_packets", "-select_streams", "s", path});
    if (!probe.waitForStarted())
        return run;
    QEventLoop loop;
    QObject::connect(&probe, &QProcess::finished, &loop, &QEventLoop::quit);
    loop.exec();
    run.exitMs = clock.nsecsElapsed() / 1e6;
    return run;
}

int run(const std::vector<std::string>& args)
{
    if (args.empty())
        return 2;
    const QString path = QFileInfo(QString::fromStdString(args[0])).absoluteFilePath();
    const double seconds = movieBenchOption(args, "--seconds", 120);
    const bool cold = movieBenchOption(args, "--cold", 0) != 0;
    BenchApplication application;
    if (cold)
        dropFromPageCache(args[0]);
    const WindowRun window = playInWindow(application.controller, path, seconds);
    if (window.firstSubtitleMs < 0) {
        std::fprintf(stderr, "no subtitle of %s was shown\n", args[0].c_str());
        return 1;
    }
    if (cold)
        dropFromPageCache(args[0]);
    const ReaderRun reader = readAlone(args[0]);
    if (cold)
        dropFromPageCache(args[0]);
    const ProbeRun probe = probePackets(path);
    std::printf("{\"mode\":\"mkv-subtitles\",\"file_mb\":%.0f,\"cold\":%s,\"tracks_ms\":%.0f,\"first_subtitle_ms\":%.0f,"
                "\"first_subtitle_movie_time\":%.2f,\"load_end_ms\":%.0f,\"items\":%d,"
                "\"reader\":{\"tracks_ms\":%.1f,\"first_item_ms\":%.1f,\"load_end_ms\":%.1f},"
                "\"ffprobe\":{\"first_packet_ms\":%.0f,\"exit_ms\":%.0f,\"packets\":%d}}\n",
                QFileInfo(path).size() / 1e6, cold ? "true" : "false", window.tracksMs, window.firstSubtitleMs,
                window.firstSubtitleMovieTime, window.loadEndMs, window.items, reader.tracksMs, reader.firstItemMs, reader.loadEndMs,
                probe.firstPacketMs, probe.exitMs, probe.packets);
    return 0;
}

const BenchMode mode("mkv-subtitles", "FILE [--seconds S] [--cold 1]  a Matroska movie's subtitles in the main window while they load (needs a display)", run);
} // namespace
