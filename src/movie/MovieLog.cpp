/*
 * Formats diagnostic lines and hands them to one sink, kept in an atomic because any thread may
 * log.
 */
#include "movie/MovieLog.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>

namespace {
std::atomic<MovieLogSink> logSink{nullptr};
}

void setMovieLogSink(MovieLogSink sink)
{
    logSink.store(sink);
}

void movieLog(const char* format, ...)
{
    // Loaded once, so the test and the call use the same pointer even if the sink is replaced
    // meanwhile.
    const MovieLogSink sink = logSink.load();
    if (!sink)
        return;
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    sink(line);
}

void logOpenStep(const char* step)
{
    if (!logSink.load())
        return;
    const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
    movieLog("open: %s at %.1f ms", step, std::chrono::duration<double, std::milli>(sinceEpoch).count());
}
