#pragma once

#include <QString>

// Where the `ffmpeg` program that splits recordings is: the path the user default
// "FFmpegPath" names, or else `ffmpeg` on PATH.
struct FFmpegTool {
    QString path;  // empty when none was found
    QString error; // why, when none was found

    static FFmpegTool locate(const QString& configuredPath);
    // With the path stored in the user defaults.
    static FFmpegTool locate();
};
