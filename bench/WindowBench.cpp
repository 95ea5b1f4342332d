// dashview-bench window FILE --seconds S: plays a recording in the real main window (run it
// under a display, e.g. xvfb-run) and reports what the view showed, with the same stretch
// played by ffplay as a baseline when it is installed.
#include "BenchApplication.h"
#include "BenchMode.h"
#include "MovieBenchUsage.h"

#include "app/AppController.h"
#include "movie/MImage.h"
#include "movie/MMovie.h"
#include "ui/MainWindow.h"
#include "view/MMovieView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

struct WindowRun {
    long framesShown = 0;
    long framesDropped = 0;
    double firstFrameMs = -1;
    double playedSeconds = 0;
};

WindowRun playInWindow(AppController& controller, const QString& path, double seconds)
{
    WindowRun run;
    QElapsedTimer clock;
    clock.start();
    if (!controller.openPathsFromSystem({path}) || !controller.movie())
        return run;
    const double frameDuration = controller.movie()->fps() > 0 ? 1.0 / controller.movie()->fps() : 1.0 / 30;
    double firstTime = -1;
    double lastTime = -1;
    // Samples what the view shows more often than any display refreshes, from the event loop.
    QTimer sampler;
    sampler.setTimerType(Qt::PreciseTimer);
    sampler.setInterval(4);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const MImageRef shown = controller.mainWindow()->movieView()->shownImage();
        if (!shown || shown->time() == lastTime)
            return;
        if (firstTime < 0) {
            firstTime = shown->time();
            run.firstFrameMs = clock.nsecsElapsed() / 1e6;
        } else {
            run.framesDropped += std::max(0L, std::lround((shown->time() - lastTime) / frameDuration) - 1);
        }
        lastTime = shown->time();
        ++run.framesShown;
    });
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000 + 500), &loop, &QEventLoop::quit);
    sampler.start();
    loop.exec();
    sampler.stop();
    run.playedSeconds = lastTime >= 0 ? lastTime - firstTime + frameDuration : 0;
    controller.closeMovie();
    return run;
}

bool onPath(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

int run(const std::vector<std::string>& args)
{
    if (args.empty())
        return 2;
    const QString path = QFileInfo(QString::fromStdString(args[0])).absoluteFilePath();
    const double seconds = movieBenchOption(args, "--seconds", 60);
    BenchApplication application;
    AppController& controller = application.controller;

    const MovieBenchUsage before = MovieBenchUsage::self();
    const WindowRun window = playInWindow(controller, path, seconds);
    const MovieBenchUsage used = MovieBenchUsage::self() - before;
    if (window.framesShown == 0) {
        std::fprintf(stderr, "nothing was shown of %s\n", args[0].c_str());
        return 1;
    }
    const std::string quoted = "'" + args[0] + "'";
    const MovieBenchUsage ffplay = onPath("ffplay")
        ? MovieBenchUsage::ofCommand("ffplay -v error -autoexit -t " + std::to_string(seconds) + " " + quoted + " </dev/null")
        : MovieBenchUsage{};
    std::printf("{\"mode\":\"window\",\"seconds\":%.1f,\"frames_shown\":%ld,\"frames_dropped\":%ld,\"first_frame_ms\":%.0f,"
                "\"cpu_s\":%.2f,\"wall_s\":%.2f,\"max_rss_mb\":%.1f,\"ffplay_cpu_s\":%.2f,\"ffplay_wall_s\":%.2f}\n",
                window.playedSeconds, window.framesShown, window.framesDropped, window.firstFrameMs, used.cpuSeconds,
                used.wallSeconds, MovieBenchUsage::maxRssMegabytes(), ffplay.cpuSeconds, ffplay.wallSeconds);
    return 0;
}

const BenchMode mode("window", "FILE [--seconds S]  play in the main window (needs a display)", run);
} // namespace
