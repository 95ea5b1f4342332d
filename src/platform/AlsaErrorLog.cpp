/*
 * Installs an alsa-lib error handler that writes each message to a Qt logging category, and
 * returns before formatting while debug output is off.
 */
#include "platform/AlsaErrorLog.h"

#include <QLoggingCategory>

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

Q_LOGGING_CATEGORY(lcAlsa, "dashview.alsa", QtWarningMsg)

void logAlsaError(const char* file, int line, const char* function, int err, const char* format, ...)
{
    if (!lcAlsa().isDebugEnabled())
        return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The error text is added only for a non-zero code.
    qCDebug(lcAlsa, "%s:%d (%s) %s%s%s", file, line, function, text, err ? ": " : "", err ? snd_strerror(err) : "");
}

} // namespace

void routeAlsaErrorsToLog()
{
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(logAlsaError); });
}
