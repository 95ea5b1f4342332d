#include "app/QuietTraces.h"

#include <QLoggingCategory>

extern "C" {
#include <libavutil/log.h>
}
#include <alsa/asoundlib.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

// What the process writes on standard error while it lives.
class StandardErrorCapture {
public:
    StandardErrorCapture()
    {
        std::fflush(stderr);
        _saved = dup(STDERR_FILENO);
        _file = std::tmpfile();
        dup2(fileno(_file), STDERR_FILENO);
    }
    ~StandardErrorCapture()
    {
        std::fflush(stderr);
        dup2(_saved, STDERR_FILENO);
        close(_saved);
        std::fclose(_file);
    }
    std::string text()
    {
        std::fflush(stderr);
        std::string captured;
        std::rewind(_file);
        for (int c = std::fgetc(_file); c != EOF; c = std::fgetc(_file))
            captured += char(c);
        return captured;
    }

private:
    int _saved = -1;
    FILE* _file = nullptr;
};

void logFFmpegError()
{
    av_log(nullptr, AV_LOG_ERROR, "non-existing PPS 0 referenced\n");
}

void logFFmpegPanic()
{
    av_log(nullptr, AV_LOG_PANIC, "Assertion x failed\n");
}

void openUnknownAlsaDevice()
{
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "dashview-no-such-pcm", SND_PCM_STREAM_PLAYBACK, 0) == 0)
        snd_pcm_close(pcm);
}

// A normal run prints the libraries' own lines only when their category is turned on; a panic,
// which FFmpeg follows with an abort, still says why.
TEST(QuietTraces, LibraryLinesReachStandardErrorOnlyThroughTheirCategory)
{
    struct Case {
        const char* name;
        std::function<void()> produce;
        QString turnedOn; // a rule over the quiet ones, as QT_LOGGING_RULES gives it
        const char* shown; // nullptr: nothing on standard error
    };
    const Case cases[] = {
        {"FFmpeg error", logFFmpegError, {}, nullptr},
        {"FFmpeg error, category on", logFFmpegError, "dashview.ffmpeg.debug=true", "dashview.ffmpeg: non-existing PPS 0 referenced"},
        {"FFmpeg panic", logFFmpegPanic, {}, "Assertion x failed"},
        {"alsa-lib error", openUnknownAlsaDevice, {}, nullptr},
        {"alsa-lib error, category on", openUnknownAlsaDevice, "dashview.alsa.debug=true", "Unknown PCM dashview-no-such-pcm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quietTraces();
        if (!c.turnedOn.isEmpty())
            QLoggingCategory::setFilterRules(c.turnedOn);
        StandardErrorCapture standardError;
        c.produce();
        const std::string text = standardError.text();
        if (c.shown)
            EXPECT_NE(text.find(c.shown), std::string::npos) << text;
        else
            EXPECT_EQ(text, "");
    }
    QLoggingCategory::setFilterRules({});
}

} // namespace
