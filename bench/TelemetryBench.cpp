// dashview-bench telemetry RECORDING: the time to read all telemetry of a recording, AVI or MP4
// of any family, with a warm cache (the median of repeated reads after one warm-up), and what
// was read.

#include "BenchMode.h"

#include "telemetry/TelemetryProbe.h"

#include <QLoggingCategory>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {
constexpr int kRuns = 25;

int runTelemetryBench(const std::vector<std::string>& args)
{
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: dashview-bench telemetry RECORDING\n");
        return 2;
    }
    // Set before the first read, so that writing these log lines does not count in the times.
    QLoggingCategory::setFilterRules(QStringLiteral("dashview.telemetry=false"));
    const std::string& path = args[0];
    std::error_code error;
    // With an error code this does not throw: a missing file ends in a message and exit code 1
    // before any read.
    const auto bytes = std::filesystem::file_size(path, error);
    if (error) {
        std::fprintf(stderr, "dashview-bench telemetry: %s: %s\n", path.c_str(), error.message().c_str());
        return 1;
    }
    // Kept out of the times, since this read may have to wait for the disk.
    TelemetryTrack telemetry = readTelemetryTrack(path);
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        // A steady clock, so a change of the system time cannot distort a run.
        const auto start = std::chrono::steady_clock::now();
        telemetry = readTelemetryTrack(path);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // Sorted, the 25 times have the median at index 25 / 2 = 12, with 12 on each side.
    std::sort(times.begin(), times.end());
    std::printf("{\"mode\":\"telemetry\",\"file_bytes\":%llu,\"family\":\"%s\",\"open_ms\":%.3f,\"open_ms_min\":%.3f,"
                "\"open_ms_max\":%.3f,\"runs\":%d,\"duration_s\":%.0f,\"gps_seconds\":%zu,\"gsensor_samples\":%zu,\"problems\":%zu}\n",
                static_cast<unsigned long long>(bytes), telemetry.family.c_str(), times[times.size() / 2], times.front(), times.back(), kRuns,
                static_cast<double>(telemetry.durationSeconds), telemetry.fixes.size(), telemetry.gSensorX.size(), telemetry.problems.size());
    // The JSON line is printed even when the family is empty; only the exit code tells a caller.
    return telemetry.family.empty() ? 1 : 0;
}

const BenchMode telemetryMode("telemetry", "RECORDING", runTelemetryBench);
} // namespace
