#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// A benchmark mode: `dashview-bench NAME ARGS...`. Each mode prints one JSON line on success.
using BenchModeFunction = std::function<int(const std::vector<std::string>& args)>;

struct BenchMode {
    BenchMode(const std::string& name, const std::string& usage, BenchModeFunction run);

    static const std::map<std::string, BenchMode*>& all();

    std::string usage;
    BenchModeFunction run;
};
