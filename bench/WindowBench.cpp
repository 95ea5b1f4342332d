// dashview-bench window FILE --seconds S [--load N] [--video-output auto|opengl|software]:
// plays a recording in the real main window (run it under a display, e.g. xvfb-run) and
// reports what the view showed, beside the same stretch played by the headless engine and by
// ffplay and mpv when they are installed, each with the same N busy processes beside it.
// With --opens N it only opens the recording N times and reports when each first picture was
// on the screen (the first open of a process pays what later ones find ready: report both).
#include "BaselinePlayer.h"
#include "BenchApplication.h"
#include "BenchJson.h"
#include "BenchMode.h"
#include "BusyLoad.h"
#include "MovieBenchUsage.h"

#include "app/AppController.h"
#include "movie/MImage.h"
#include "movie/MMovie.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowGeometry.h"
#include "view/MMovieView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr qint64 kFirstPictureWaitMs = 5000;

struct WindowRun {
    long framesShown = 0;
    long framesDropped = 0;
    double firstFrameMs = -1;
    double playedSeconds = 0;
};

// Milliseconds from the open request until the view shows a picture; -1 when none came.
double openUntilFirstPicture(AppController& controller, const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    if (!controller.openPathsFromSystem({path}) || !controller.movie())
        return -1;
    MMovieView& view = *controller.mainWindow()->movieView();
    while (!view.shownImage() && clock.elapsed() < kFirstPictureWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 1);
    return view.shownImage() ? clock.nsecsElapsed() / 1e6 : -1;
}

int reportOpens(AppController& controller, const QString& path, int opens, int load)
{
    std::vector<double> times;
    for (int i = 0; i < opens; ++i) {
        times.push_back(openUntilFirstPicture(controller, path));
        controller.closeMovie();
        QCoreApplication::processEvents();
    }
    const double fastest = movieBenchPercentile(times, 0);
    std::printf("{\"mode\":\"window-opens\",\"load\":%d,\"first_picture_ms\":%s,\"min_ms\":%.0f,\"median_ms\":%.0f,"
                "\"max_ms\":%.0f}\n",
                load, jsonNumbers(times, 0).c_str(), fastest, movieBenchPercentile(times, 0.5), movieBenchPercentile(times, 1));
    return fastest < 0 ? 1 : 0;
}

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

QString textOption(const std::vector<std::string>& args, const std::string& name)
{
    const auto found = std::find(args.begin(), args.end(), name);
    return found != args.end() && found + 1 != args.end() ? QString::fromStdString(*(found + 1)) : QString();
}

int run(const std::vector<std::string>& args)
{
    if (args.empty())
        return 2;
    const QString path = QFileInfo(QString::fromStdString(args[0])).absoluteFilePath();
    const double seconds = movieBenchOption(args, "--seconds", 60);
    const int load = static_cast<int>(movieBenchOption(args, "--load", 0));
    BenchApplication application;
    AppController& controller = application.controller;
    MMovieView& view = *controller.mainWindow()->movieView();
    const QString output = textOption(args, "--video-output");
    if (!output.isEmpty())
        view.setVideoOutput(output);

    const BusyLoad busy(load);
    if (const int opens = static_cast<int>(movieBenchOption(args, "--opens", 0)); opens > 0)
        return reportOpens(controller, path, opens, load);
    const MovieBenchUsage before = MovieBenchUsage::self();
    const WindowRun window = playInWindow(controller, path, seconds);
    const MovieBenchUsage used = MovieBenchUsage::self() - before;
    if (window.framesShown == 0) {
        std::fprintf(stderr, "nothing was shown of %s\n", args[0].c_str());
        return 1;
    }
    // The headless engine in a process of its own, then the other players, on the same stretch.
    const BaselineRun headless = runMeasuredCommand("headless", {"/proc/self/exe", "play", args[0], "--seconds", std::to_string(seconds)});
    std::string baselines;
    for (const BaselineRun& baseline : runBaselinePlayers(args[0], seconds, int(MainWindowGeometry::kMovieWidth), int(MainWindowGeometry::kMovieHeight)))
        baselines += (baselines.empty() ? "" : ",") + baseline.json();
    const std::string headlessLine = headless.output.substr(0, headless.output.find('\n'));
    std::printf("{\"mode\":\"window\",\"video_output\":\"%s\",\"load\":%d,\"seconds\":%.1f,\"frames_shown\":%ld,"
                "\"frames_dropped\":%ld,\"first_frame_ms\":%.0f,"
                "\"cpu_s\":%.2f,\"wall_s\":%.2f,\"max_rss_mb\":%.1f,\"headless\":%s,\"baselines\":[%s]}\n",
                view.videoOutputDescription().toUtf8().constData(), load, window.playedSeconds, window.framesShown,
                window.framesDropped, window.firstFrameMs, used.cpuSeconds,
                used.wallSeconds, MovieBenchUsage::maxRssMegabytes(), headless.ran ? headlessLine.c_str() : "null",
                baselines.c_str());
    return 0;
}

const BenchMode mode("window", "FILE [--seconds S] [--load N] [--video-output auto|opengl|software] [--opens N]  play in the main window (needs a display)", run);
} // namespace
