/*
 * Gathers what a split needs and checks it, stopping at the first problem. prepare() builds the
 * plan, then tests the tool, the recording and the folder in that order; each check returns an
 * empty string when it passes. The probed streams stay in the request, giving a later run
 * something to compare its outputs with.
 */
#include "dashcam/FileDivisionRequest.h"

#include "dashcam/DivisionLog.h"

#include <QFileInfo>

namespace {
// Works on its own copy, so the plan and whatever else was filled in travel along with the
// problem.
FileDivisionRequest withProblem(FileDivisionRequest request, FileDivisionRequest::Problem problem, const QString& error)
{
    request.problem = problem;
    request.error = error;
    return request;
}

// Fills `streams` only when the result is empty; on a problem it is left untouched.
QString checkInput(const QString& path, MediaStreams& streams)
{
    const QFileInfo info(path);
    // The cheap file checks come first, each with its own message, as the probe would report these
    // cases less clearly.
    if (!info.exists())
        return QStringLiteral("%1: no such file").arg(path);
    if (info.isDir())
        return QStringLiteral("%1 is a folder").arg(path);
    // A device or a pipe would never end the probe.
    if (!info.isFile())
        return QStringLiteral("%1 is not a regular file").arg(path);
    QString reason;
    std::optional<MediaStreams> probed = MediaStreams::probe(path, &reason);
    if (!probed)
        return QStringLiteral("%1 cannot be read: %2").arg(path, reason);
    qCDebug(lcDivision, "Video Track Cnt: %d", probed->count(MediaStreams::Kind::Video));
    // The copies map streams by fixed number (0 and 1 video, 2 audio), so a recording laid out
    // differently must be refused here.
    if (!probed->isTwoCameraRecording())
        return QStringLiteral("%1 holds %2 video and %3 audio streams; a split needs the front video, the rear video "
                              "and the audio")
            .arg(path)
            .arg(probed->count(MediaStreams::Kind::Video))
            .arg(probed->count(MediaStreams::Kind::Audio));
    streams = std::move(*probed);
    return {};
}

QString checkFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return QStringLiteral("%1 is not a folder").arg(folder);
    if (!info.isWritable())
        return QStringLiteral("cannot write in %1").arg(folder);
    return {};
}
} // namespace

FileDivisionRequest FileDivisionRequest::prepare(const FFmpegTool& tool, const QString& input, const QString& outputFolder)
{
    FileDivisionRequest request;
    request.tool = tool.path;
    request.plan = FileDivisionPlan::make(input, outputFolder);
    qCDebug(lcDivision) << "Divide File Name :" << request.plan.name;
    if (tool.path.isEmpty())
        return withProblem(request, Problem::NoTool, tool.error);
    // Takes the plan's absolute path, so messages about the recording show it in full, while the
    // folder is named as the caller gave it.
    if (const QString error = checkInput(request.plan.input, request.input); !error.isEmpty())
        return withProblem(request, Problem::BadInput, error);
    if (const QString error = checkFolder(outputFolder); !error.isEmpty())
        return withProblem(request, Problem::BadFolder, error);
    return request;
}

// Looks at the disk on every call, so the answer can change between two calls.
QStringList FileDivisionRequest::existingOutputs() const
{
    QStringList existing;
    for (const QString& path : { plan.frontPath, plan.rearPath }) {
        if (QFileInfo::exists(path))
            existing << path;
    }
    return existing;
}
