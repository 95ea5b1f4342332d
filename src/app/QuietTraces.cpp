#include "app/QuietTraces.h"

#include "movie/FFmpegLog.h"
#include "movie/MovieLog.h"
#include "platform/AlsaErrorLog.h"

#include <QLoggingCategory>

extern "C" {
#include <libavutil/log.h>
}

namespace {
Q_LOGGING_CATEGORY(lcMovie, "dashview.movie", QtWarningMsg)
Q_LOGGING_CATEGORY(lcFFmpeg, "dashview.ffmpeg", QtWarningMsg)

void forwardMovieTrace(const char* line)
{
    qCInfo(lcMovie, "%s", line);
}

// FFmpeg's errors are about the stream (a damaged picture, a missing reference): it conceals or
// skips and goes on, and the engine reports what failed in its own words. A panic, which FFmpeg
// follows with an abort, is the one line worth a warning.
void forwardFFmpegLine(int level, const char* line)
{
    if (level <= AV_LOG_PANIC)
        qCWarning(lcFFmpeg, "%s", line);
    else
        qCDebug(lcFFmpeg, "%s", line);
}
} // namespace

void quietTraces()
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\ndefault.info=false\n"
                                                    "dashview.*.debug=false\ndashview.*.info=false"));
    setMovieLogSink(forwardMovieTrace);
    routeFFmpegLog(forwardFFmpegLine);
    routeAlsaErrorsToLog();
}
