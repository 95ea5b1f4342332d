/*
 * Works out the file names of a split and the command line for each of its two copies. make()
 * fixes all paths as absolute, so arguments() gives the same result whatever the working directory
 * is later.
 */
#include "dashcam/FileDivisionPlan.h"

#include "dashcam/RecordingName.h"

#include <QDir>
#include <QFileInfo>

namespace {
// "file:" keeps a name with a colon from being read as a protocol.
QString fileUrl(const QString& path)
{
    return QStringLiteral("file:") + path;
}
} // namespace

// Input "/rec/trip.avi" with folder "/out" gives "/out/front_trip.avi" and "/out/back_trip.avi".
FileDivisionPlan FileDivisionPlan::make(const QString& input, const QString& outputFolder)
{
    FileDivisionPlan plan;
    plan.input = QFileInfo(input).absoluteFilePath();
    plan.name = deletingPathExtension(QFileInfo(input).fileName());
    const QDir folder(QFileInfo(outputFolder).absoluteFilePath());
    plan.frontPath = folder.filePath(QStringLiteral("front_%1.avi").arg(plan.name));
    plan.rearPath = folder.filePath(QStringLiteral("back_%1.avi").arg(plan.name));
    return plan;
}

QStringList FileDivisionPlan::arguments(Camera camera, bool overwrite) const
{
    const QString video = camera == Camera::Front ? QStringLiteral("0:0") : QStringLiteral("0:1");
    // Option order matters to ffmpeg: the maps and the codec choice stand between input and
    // output, so they apply to the output. With -nostdin the tool never waits for an answer, which
    // is why -y or -n must settle the overwrite question beforehand.
    return { QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-nostats"),
             QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-progress"), QStringLiteral("pipe:1"),
             overwrite ? QStringLiteral("-y") : QStringLiteral("-n"),
             QStringLiteral("-i"), fileUrl(input), QStringLiteral("-map"), video, QStringLiteral("-map"), QStringLiteral("0:2"),
             QStringLiteral("-c"), QStringLiteral("copy"), fileUrl(outputPath(camera)) };
}
