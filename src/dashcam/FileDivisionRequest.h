#pragma once

#include "dashcam/FFmpegTool.h"
#include "dashcam/FileDivisionPlan.h"
#include "dashcam/MediaStreams.h"

#include <QString>
#include <QStringList>

// A split checked before anything runs: the tool is found, the recording is readable media
// with the front video, the rear video and the audio as its first three streams, and the
// output folder is a folder that can be written to.
struct FileDivisionRequest {
    enum class Problem { None, NoTool, BadInput, BadFolder };

    Problem problem = Problem::None;
    QString error; // why, when there is a problem
    QString tool;
    FileDivisionPlan plan;
    MediaStreams input;

    static FileDivisionRequest prepare(const FFmpegTool& tool, const QString& input, const QString& outputFolder);

    // The outputs that are there already, which only a yes may replace.
    QStringList existingOutputs() const;
};
