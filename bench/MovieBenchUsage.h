#pragma once

#include <string>
#include <vector>

// CPU and wall time used by this process or by a command, for the benchmarks.
struct MovieBenchUsage {
    double cpuSeconds = 0;
    double wallSeconds = 0;

    static MovieBenchUsage self();
    // Runs the command through the shell and measures it (its children included).
    static MovieBenchUsage ofCommand(const std::string& command);
    static double maxRssMegabytes();

    MovieBenchUsage operator-(const MovieBenchUsage& earlier) const { return {cpuSeconds - earlier.cpuSeconds, wallSeconds - earlier.wallSeconds}; }
};

// The value below which `fraction` of the values lie (0 for none).
double movieBenchPercentile(std::vector<double> values, double fraction);
// The number after `name` in the arguments, or the fallback.
double movieBenchOption(const std::vector<std::string>& args, const std::string& name, double fallback);
