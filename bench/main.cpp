/*
 * Starts one benchmark mode, chosen by the first command-line argument. Each BenchMode enters
 * itself in a shared registry when constructed, and main() looks the name up there and passes on
 * the remaining arguments.
 */
#include "BenchMode.h"

#include "app/QuietTraces.h"

#include <QApplication>
#include <cstdio>

namespace {
std::map<std::string, BenchMode*>& registry()
{
    // Built on first use, so modes constructed before main() can register whatever the order of
    // static initialization.
    static std::map<std::string, BenchMode*> modes;
    return modes;
}

void printUsage()
{
    std::fprintf(stderr, "usage: dashview-bench MODE ARGS...\n");
    for (const auto& [name, mode] : BenchMode::all())
        std::fprintf(stderr, "  %s %s\n", name.c_str(), mode->usage.c_str());
}
} // namespace

BenchMode::BenchMode(const std::string& name, const std::string& usageText, BenchModeFunction function)
    : usage(usageText), run(std::move(function))
{
    registry()[name] = this;
}

const std::map<std::string, BenchMode*>& BenchMode::all()
{
    return registry();
}

int main(int argc, char** argv)
{
    if (argc < 2 || !registry().count(argv[1])) {
        printUsage();
        return 2;
    }
    // Has to precede QApplication, which picks its platform plugin while being constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quietTraces();
    const std::vector<std::string> args(argv + 2, argv + argc);
    return registry().at(argv[1])->run(args);
}
