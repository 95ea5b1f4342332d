// dashview-bench telemetry RECORDING: the time to read all telemetry of a recording with a warm
// cache (the median of repeated reads after one warm-up), and what was read.

#include "BenchMode.h"

#include "dashcam/RecordingTelemetry.h"

#include <QLoggingCategory>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {
constexpr int kRuns = 25;

const char* sourceName(RecordingTelemetry::Source source)
{
    switch (source) {
    case RecordingTelemetry::Source::Index:
        return "index";
    case RecordingTelemetry::Source::Walk:
        return "walk";
    case RecordingTelemetry::Source::None:
        break;
    }
    return "none";
}

int runTelemetryBench(const std::vector<std::string>& args)
{
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: dashview-bench telemetry RECORDING\n");
        return 2;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("dashview.telemetry=false"));
    const std::string& path = args[0];
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path, error);
    if (error) {
        std::fprintf(stderr, "dashview-bench telemetry: %s: %s\n", path.c_str(), error.message().c_str());
        return 1;
    }
    RecordingTelemetry telemetry = readRecordingTelemetry(path);
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        telemetry = readRecordingTelemetry(path);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("{\"mode\":\"telemetry\",\"file_bytes\":%llu,\"source\":\"%s\",\"open_ms\":%.3f,\"open_ms_min\":%.3f,"
                "\"open_ms_max\":%.3f,\"runs\":%d,\"video_chunks\":%zu,\"duration_s\":%.0f,\"gps_seconds\":%zu,"
                "\"gsensor_samples\":%zu}\n",
                static_cast<unsigned long long>(bytes), sourceName(telemetry.source), times[times.size() / 2], times.front(),
                times.back(), kRuns,
                telemetry.source == RecordingTelemetry::Source::Index ? telemetry.mIdx00dc.fourCC.size() : telemetry.mData00dcFourCCArr.size(),
                static_cast<double>(telemetry.mFrameWithTotalTime), telemetry.mData03stNmeaDataArr.size(),
                telemetry.mData04stGSensorXArr.size());
    return telemetry.source == RecordingTelemetry::Source::None ? 1 : 0;
}

const BenchMode telemetryMode("telemetry", "RECORDING", runTelemetryBench);
} // namespace
