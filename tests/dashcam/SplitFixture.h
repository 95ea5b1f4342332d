#pragma once

#include "MakeRecording.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <string>

// PATH names only the given folder while this lives: where the split looks for `ffmpeg`.
class PathOverride {
public:
    explicit PathOverride(const std::filesystem::path& folder) : mPath(qgetenv("PATH"))
    {
        qputenv("PATH", QByteArray::fromStdString(folder.string()));
    }
    ~PathOverride() { qputenv("PATH", mPath); }
    PathOverride(const PathOverride&) = delete;
    PathOverride& operator=(const PathOverride&) = delete;

private:
    QByteArray mPath;
};

// Stand-ins for `ffmpeg`: shell scripts that the split finds on PATH. Each writes "partial"
// into its output (the last argument, after "file:") first.
namespace FakeFFmpeg {
// Reports a little progress, then works until it is killed.
inline constexpr const char* kSlow = "printf 'out_time_us=100000\\nprogress=continue\\n'\nexec /bin/sleep 60\n";
// Stops with an error, as the tool does when its disk is full.
inline constexpr const char* kFailing = "echo 'Error writing trailer: No space left on device' >&2\nexit 1\n";
// Says it succeeded although what it wrote is no movie.
inline constexpr const char* kLying = "exit 0\n";

// Writes the script as `ffmpeg` in `folder` (a folder of its own, to be put on PATH).
inline void install(const std::filesystem::path& folder, const char* body)
{
    std::filesystem::create_directories(folder);
    const std::filesystem::path tool = folder / "ffmpeg";
    QFile file(QString::fromStdString(tool.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nfor last; do :; done\necho partial > \"${last#file:}\"\n");
    file.write(body);
    file.close();
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
}
} // namespace FakeFFmpeg

// The `ffmpeg` a test case finds: null keeps the real one on PATH; "" leaves PATH without
// any; a script body puts that stand-in alone on PATH, in `folder`.
class ToolChoice {
public:
    ToolChoice(const std::filesystem::path& folder, const char* fakeTool)
    {
        if (!fakeTool)
            return;
        if (*fakeTool)
            FakeFFmpeg::install(folder, fakeTool);
        mPath.emplace(folder);
    }

private:
    std::optional<PathOverride> mPath;
};

inline QString qpath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// What ffprobe says of a file: one "type:packets" per stream, e.g. "video:90".
inline QStringList probedStreams(const std::filesystem::path& file)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"), { "-v", "error", "-count_packets", "-show_entries",
                                               "stream=codec_type,nb_read_packets", "-of", "csv=p=0", qpath(file) });
    EXPECT_TRUE(ffprobe.waitForFinished(60000)) << "ffprobe is in the test dependencies";
    EXPECT_EQ(ffprobe.exitCode(), 0) << ffprobe.readAllStandardError().toStdString();
    QStringList streams;
    for (const QByteArray& line : ffprobe.readAllStandardOutput().split('\n')) {
        if (!line.trimmed().isEmpty())
            streams << QString::fromUtf8(line.trimmed()).replace(QLatin1Char(','), QLatin1Char(':'));
    }
    return streams;
}

// A recording of one camera with sound, which the split refuses.
inline std::filesystem::path makeOneCameraRecording(const std::filesystem::path& file)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), { "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x36:rate=30:duration=1",
                                             "-f", "lavfi", "-i", "sine=duration=1", "-c:v", "mpeg4", "-c:a", "pcm_s16le",
                                             qpath(file) });
    EXPECT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().toStdString();
    return file;
}

inline QByteArray fileContents(const std::filesystem::path& file)
{
    QFile f(qpath(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The recordings of the split tests, made once per suite: three seconds of both cameras
// (90 pictures each, 60 sound packets), and a one-camera file named as a recording.
struct SplitRecordings {
    SplitRecordings()
    {
        std::filesystem::create_directories(dir.path() / "card");
        twoCameras = makeRecording(dir.path() / "card", "evt0_20261215_081502_F_0001.avi", { "--size", "64x36", "--seconds", "3" });
        oneCamera = makeOneCameraRecording(dir.path() / "card/evt0_20261215_090000_F_0002.avi");
    }

    static std::filesystem::path front(const std::filesystem::path& folder) { return folder / "front_evt0_20261215_081502_F_0001.avi"; }
    static std::filesystem::path rear(const std::filesystem::path& folder) { return folder / "back_evt0_20261215_081502_F_0001.avi"; }

    TempDir dir;
    std::filesystem::path twoCameras;
    std::filesystem::path oneCamera;
};
