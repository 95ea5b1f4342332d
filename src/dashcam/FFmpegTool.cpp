/*
 * Finds a runnable ffmpeg and returns either its path or a message for the user, with the other
 * field empty.
 */
#include "dashcam/FFmpegTool.h"

#include "prefs/UserDefaults.h"

#include <QFileInfo>
#include <QStandardPaths>

FFmpegTool FFmpegTool::locate(const QString& configuredPath)
{
    // A configured path that cannot be run is an error and does not fall back to PATH, so a wrong
    // setting is noticed.
    if (!configuredPath.isEmpty()) {
        const QFileInfo file(configuredPath);
        if (file.isFile() && file.isExecutable())
            return { file.absoluteFilePath(), {} };
        return { {}, QStringLiteral("%1 (the FFmpegPath setting) is not a program that can be run").arg(configuredPath) };
    }
    const QString found = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (found.isEmpty())
        return { {}, QStringLiteral("ffmpeg was not found on PATH; install it (Debian package ffmpeg) or name it in the FFmpegPath setting") };
    return { found, {} };
}

FFmpegTool FFmpegTool::locate()
{
    return locate(UserDefaults().stringForKey(QStringLiteral("FFmpegPath")));
}
