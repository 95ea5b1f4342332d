#pragma once

#include <QString>
#include <QStringList>

// The two outputs of a channel split and the `ffmpeg` arguments that write them: the front
// video (stream 0) or the rear video (stream 1) with the audio (stream 2), copied unchanged.
struct FileDivisionPlan {
    enum class Camera { Front, Rear };

    QString input;      // absolute
    QString name;       // the input's file name without extension
    QString frontPath;  // FOLDER/front_NAME.avi
    QString rearPath;   // FOLDER/back_NAME.avi

    static FileDivisionPlan make(const QString& input, const QString& outputFolder);

    const QString& outputPath(Camera camera) const { return camera == Camera::Front ? frontPath : rearPath; }
    // Without `overwrite` the tool refuses an existing output itself, so a file that appears
    // after the check is not lost either. Progress goes to standard output, errors alone to
    // standard error.
    QStringList arguments(Camera camera, bool overwrite) const;
};
