#include "movie/FFmpegLog.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <mutex>

namespace {

std::atomic<FFmpegLogSink> logSink{nullptr};

// FFmpeg may write a line in pieces, the prefix with the first only; each thread assembles its
// own. A line longer than the buffer goes out cut.
struct PendingLine {
    static constexpr int kCapacity = 1024;
    char text[kCapacity] = {};
    int length = 0;
    int level = AV_LOG_TRACE;
    int printPrefix = 1;
};

thread_local PendingLine pendingLine;

// Text from a file can reach a line (a stream's title, a broken header's bytes); the terminal
// gets no control characters from it.
void replaceControlCharacters(char* text)
{
    for (; *text; ++text) {
        if (static_cast<unsigned char>(*text) < 0x20 && *text != '\t')
            *text = '?';
    }
}

void takeFFmpegLine(void* context, int level, const char* format, va_list args)
{
    const int severity = level & 0xff;
    if (severity > av_log_get_level())
        return;
    const FFmpegLogSink sink = logSink.load();
    if (!sink)
        return;
    PendingLine& line = pendingLine;
    const int room = PendingLine::kCapacity - line.length;
    const int written = av_log_format_line2(context, level, format, args, line.text + line.length, room, &line.printPrefix);
    if (written < 0)
        return;
    line.length += std::min(written, room - 1);
    line.level = std::min(line.level, severity);
    const bool ended = line.length > 0 && line.text[line.length - 1] == '\n';
    if (!ended && line.length < PendingLine::kCapacity - 1)
        return;
    if (ended)
        line.text[line.length - 1] = '\0';
    replaceControlCharacters(line.text);
    if (line.text[0])
        sink(line.level, line.text);
    line.length = 0;
    line.level = AV_LOG_TRACE;
}

} // namespace

void routeFFmpegLog(FFmpegLogSink sink)
{
    logSink.store(sink);
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(takeFFmpegLine); });
}
