/*
 * Takes snapshots of CPU and wall time and subtracts them to get what a stretch of work cost. A
 * single snapshot's wall time counts from an arbitrary start, so only differences mean something.
 */
#include "MovieBenchUsage.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sys/resource.h>

namespace {

double seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

double cpuOf(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double wallNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

MovieBenchUsage MovieBenchUsage::self()
{
    return {cpuOf(RUSAGE_SELF), wallNow()};
}

MovieBenchUsage MovieBenchUsage::ofCommand(const std::string& command)
{
    // The system counts children once they have been waited for, which std::system does before it
    // returns. Another child reaped meanwhile would be counted too.
    const MovieBenchUsage before{cpuOf(RUSAGE_CHILDREN), wallNow()};
    if (std::system(command.c_str()) != 0)
        return {};
    return MovieBenchUsage{cpuOf(RUSAGE_CHILDREN), wallNow()} - before;
}

double MovieBenchUsage::maxRssMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double movieBenchPercentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Five values at 0.5 give index 2, the median; at 1 the index 5 is cut to 4, the largest.
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    return values[index];
}

double movieBenchOption(const std::vector<std::string>& args, const std::string& name, double fallback)
{
    // Stops one short of the end, so a name without a value after it gives the fallback.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name)
            return std::atof(args[i + 1].c_str());
    return fallback;
}
