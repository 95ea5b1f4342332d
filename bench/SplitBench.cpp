// dashview-bench split RECORDING [--runs N]: the time of a whole split (checks of the input,
// the two ffmpeg copies side by side, checks of both outputs) against the ffmpeg tool alone
// running the same two stream copies side by side. Runs alternate, each after the outputs
// of the last were removed and flushed, with the recording in the page cache; medians.
#include "BenchMode.h"
#include "MovieBenchUsage.h"

#include "dashcam/FFmpegTool.h"
#include "dashcam/FileDivisionRequest.h"
#include "dashcam/FileDivisionRun.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

void clearOutputs(const FileDivisionPlan& plan)
{
    QFile::remove(plan.frontPath);
    QFile::remove(plan.rearPath);
    ::sync();
}

// Milliseconds of one split through the program's own path; negative when it failed.
double timeSplit(const FFmpegTool& tool, const QString& recording, const QString& folder)
{
    const MovieBenchUsage before = MovieBenchUsage::self();
    const FileDivisionRequest request = FileDivisionRequest::prepare(tool, recording, folder);
    if (request.problem != FileDivisionRequest::Problem::None) {
        std::fprintf(stderr, "dashview-bench split: %s\n", qPrintable(request.error));
        return -1;
    }
    FileDivisionRun run(request.tool, request.plan, request.input, true);
    QEventLoop loop;
    FileDivisionResult result;
    QObject::connect(&run, &FileDivisionRun::finished, &loop, [&](const FileDivisionResult& r) {
        result = r;
        loop.quit();
    });
    run.start();
    if (run.isRunning())
        loop.exec();
    const double ms = (MovieBenchUsage::self() - before).wallSeconds * 1000;
    if (result.status != FileDivisionResult::Status::Succeeded) {
        std::fprintf(stderr, "dashview-bench split: %s\n", qPrintable(result.message));
        return -1;
    }
    return ms;
}

std::string quoted(const QString& path)
{
    return "'" + path.toStdString() + "'";
}

// The same two copies by the tool alone, side by side, without progress or checks.
double timeToolAlone(const FFmpegTool& tool, const FileDivisionPlan& plan)
{
    const std::string copy = quoted(tool.path) + " -nostdin -v error -y -i " + quoted(plan.input);
    const std::string command = copy + " -map 0:0 -map 0:2 -c copy " + quoted(plan.frontPath) + " & " + copy
        + " -map 0:1 -map 0:2 -c copy " + quoted(plan.rearPath) + " & wait";
    const MovieBenchUsage usage = MovieBenchUsage::ofCommand(command);
    if (usage.wallSeconds <= 0 || !QFileInfo::exists(plan.frontPath) || !QFileInfo::exists(plan.rearPath))
        return -1;
    return usage.wallSeconds * 1000;
}

int runSplitBench(const std::vector<std::string>& args)
{
    if (args.empty()) {
        std::fprintf(stderr, "usage: dashview-bench split RECORDING [--runs N]\n");
        return 2;
    }
    const QString recording = QFileInfo(QString::fromStdString(args[0])).absoluteFilePath();
    const int runs = std::max(1, static_cast<int>(movieBenchOption(args, "--runs", 5)));
    const FFmpegTool tool = FFmpegTool::locate();
    if (tool.path.isEmpty()) {
        std::fprintf(stderr, "dashview-bench split: %s\n", qPrintable(tool.error));
        return 1;
    }
    // Beside the recording, so that both write to the same disk.
    QTemporaryDir folder(QFileInfo(recording).absolutePath() + QStringLiteral("/split-bench-XXXXXX"));
    const FileDivisionPlan plan = FileDivisionPlan::make(recording, folder.path());
    MovieBenchUsage::ofCommand("cat " + quoted(recording) + " > /dev/null");

    std::vector<double> split;
    std::vector<double> alone;
    for (int i = 0; i < runs; ++i) {
        clearOutputs(plan);
        split.push_back(timeSplit(tool, recording, folder.path()));
        clearOutputs(plan);
        alone.push_back(timeToolAlone(tool, plan));
        if (split.back() < 0 || alone.back() < 0)
            return 1;
    }
    clearOutputs(plan);
    const double splitMs = movieBenchPercentile(split, 0.5);
    const double aloneMs = movieBenchPercentile(alone, 0.5);
    std::printf("{\"mode\":\"split\",\"file_bytes\":%lld,\"runs\":%d,\"split_ms\":%.0f,\"split_ms_min\":%.0f,"
                "\"split_ms_max\":%.0f,\"baseline_ffmpeg_ms\":%.0f,\"baseline_ffmpeg_ms_min\":%.0f,"
                "\"baseline_ffmpeg_ms_max\":%.0f,\"ratio\":%.3f}\n",
                static_cast<long long>(QFileInfo(recording).size()), runs, splitMs, movieBenchPercentile(split, 0),
                movieBenchPercentile(split, 1), aloneMs, movieBenchPercentile(alone, 0), movieBenchPercentile(alone, 1),
                splitMs / aloneMs);
    return 0;
}

const BenchMode splitMode("split", "RECORDING [--runs N]", runSplitBench);
} // namespace
