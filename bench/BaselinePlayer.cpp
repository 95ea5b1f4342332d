/*
 * Runs other players on the same file as child processes and gathers their CPU time, wall time,
 * memory and dropped frames. runBaselinePlayers() picks the installed players, and each player's
 * function builds a command line for runMeasuredCommand(), which forks, waits and returns the
 * figures with the captured text. What the kernel cannot tell, such as dropped frames, is then
 * searched for in that text or in the player's log. A figure that was not found stays at -1.
 */
#include "BaselinePlayer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The last number the pattern's first group matched in the text, or -1.
double lastNumber(const QString& text, const QString& pattern)
{
    // Players repeat their running totals, so a later match replaces an earlier one and the final
    // total remains. The start value of -1 is also what BaselineRun uses for an unknown figure.
    double value = -1;
    for (const QRegularExpressionMatch& match : QRegularExpression(pattern).globalMatch(text))
        value = match.captured(1).toDouble();
    return value;
}

BaselineRun namedRun(const std::string& name)
{
    BaselineRun run;
    run.name = name;
    return run;
}

// Runs in the forked child and never returns to the benchmark's code. It leaves through _exit, not
// exit, so that the parent's exit handlers and its copied stdio buffers are not run or flushed a
// second time. Status 127 makes the parent report the run as failed.
[[noreturn]] void execInChild(const std::vector<std::string>& argv, const std::string& stdoutPath, const std::string& stderrPath)
{
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0)
        _exit(127);
    // The descriptors put at 0, 1 and 2 survive the exec, so the player writes straight into the
    // files the parent reads afterwards.
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    // execvp finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// mpv tells its dropped frames to a script; the script prints them when the player quits.
constexpr const char* kMpvDropScript = R"(local vo, dec = 0, 0
mp.observe_property("frame-drop-count", "number", function(_, v) if v then vo = v end end)
mp.observe_property("decoder-frame-drop-count", "number", function(_, v) if v then dec = v end end)
mp.register_event("shutdown", function() io.stderr:write(string.format("dropped-frames %d\n", vo + dec)) end)
)";

BaselineRun runFfplay(const std::string& path, double seconds, int width, int height)
{
    BaselineRun run = runMeasuredCommand("ffplay", {"ffplay", "-autoexit", "-t", std::to_string(seconds), "-x", std::to_string(width),
                                                    "-y", std::to_string(height), "-loglevel", "info", path});
    // The status line counts early and late drops as "fd=".
    run.framesDropped = static_cast<long>(lastNumber(QString::fromStdString(run.output), R"(fd=\s*(\d+))"));
    return run;
}

// Passes a drop-counting script and a log file to mpv, since the two figures come from different
// places: the drops from the script's line on stderr, the first picture from the log. If the
// script cannot be written, the result carries just the name, with ran false.
BaselineRun runMpv(const std::string& name, const std::vector<std::string>& outputOptions, const std::string& path, double seconds,
                   int width, int height)
{
    // The folder is deleted with this object, so the log has to be read before the function
    // returns.
    QTemporaryDir folder;
    const QString script = folder.filePath("drops.lua");
    const QString log = folder.filePath("mpv.log");
    QFile scriptFile(script);
    if (!scriptFile.open(QIODevice::WriteOnly) || scriptFile.write(kMpvDropScript) < 0)
        return namedRun(name);
    // Closing flushes the script to the disk; mpv could otherwise load an empty file.
    scriptFile.close();
    std::vector<std::string> argv = {"mpv", "--no-config", "--ao=null", "--end=" + std::to_string(seconds),
                                     "--geometry=" + std::to_string(width) + "x" + std::to_string(height),
                                     "--script=" + script.toStdString(), "--log-file=" + log.toStdString()};
    argv.insert(argv.end(), outputOptions.begin(), outputOptions.end());
    argv.push_back(path);
    BaselineRun run = runMeasuredCommand(name, argv);
    run.framesDropped = static_cast<long>(lastNumber(QString::fromStdString(run.output), R"(dropped-frames (\d+))"));
    const double shownAt = lastNumber(readText(log), R"(\[\s*([0-9.]+)\]\[v\]\[cplayer\] first video frame after restart shown)");
    // The log stamps its lines in seconds, so a stamp of 0.250 becomes 250 ms. A missing line must
    // stay -1 and not turn into -1000.
    run.firstFrameMs = shownAt < 0 ? -1 : shownAt * 1000;
    return run;
}

} // namespace

std::string BaselineRun::json() const
{
    char text[512];
    // The name goes in without escaping, so it must hold no quotes or backslashes. The captured
    // output is left out.
    std::snprintf(text, sizeof text,
                  "{\"player\":\"%s\",\"ran\":%s,\"cpu_s\":%.2f,\"wall_s\":%.2f,\"max_rss_mb\":%.1f,\"frames_dropped\":%ld,"
                  "\"first_frame_ms\":%.0f}",
                  name.c_str(), ran ? "true" : "false", cpuSeconds, wallSeconds, maxRssMegabytes, framesDropped, firstFrameMs);
    return text;
}

BaselineRun runMeasuredCommand(const std::string& name, const std::vector<std::string>& argv)
{
    BaselineRun run = namedRun(name);
    QTemporaryDir folder;
    const std::string stdoutPath = folder.filePath("stdout").toStdString();
    const std::string stderrPath = folder.filePath("stderr").toStdString();
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    // Without a child there is nothing to measure, and the run goes back with its defaults: ran
    // false and the times 0.
    if (child < 0)
        return run;
    if (child == 0)
        execInChild(argv, stdoutPath, stderrPath);
    int status = 0;
    rusage usage{};
    // wait4 returns the usage of this one child, where getrusage(RUSAGE_CHILDREN) would add up the
    // earlier players too.
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A player that was killed or returned an error counts as not run, though its times and output
    // are still filled in below.
    run.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // Linux gives ru_maxrss in kilobytes: 51200 becomes 50 MB.
    run.maxRssMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // Both streams are kept, stdout first, because the drop counts are looked for in text that
    // players write to stderr.
    run.output = (readText(QString::fromStdString(stdoutPath)) + readText(QString::fromStdString(stderrPath))).toStdString();
    return run;
}

// The players run one after another, each waited for before the next starts, so they do not
// compete for the processor.
std::vector<BaselineRun> runBaselinePlayers(const std::string& path, double seconds, int width, int height)
{
    std::vector<BaselineRun> runs;
    if (!QStandardPaths::findExecutable("ffplay").isEmpty())
        runs.push_back(runFfplay(path, seconds, width, height));
    if (!QStandardPaths::findExecutable("mpv").isEmpty()) {
        runs.push_back(runMpv("mpv-x11", {"--vo=x11"}, path, seconds, width, height));
        runs.push_back(runMpv("mpv-gpu-sw", {"--vo=gpu", "--gpu-sw=yes"}, path, seconds, width, height));
    }
    return runs;
}
