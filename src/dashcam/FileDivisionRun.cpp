/*
 * Runs two tool processes in parallel and reduces their outcomes to one result. start() launches
 * both, and signal handlers feed their output to the progress and error readers. Each ending goes
 * through copyEnded(), and the last one leads to finish(), which checks the outputs, removes them
 * unless all went well, and emits the result. A failure or cancel() only kills the processes; the
 * result still waits until both copies have ended.
 */
#include "dashcam/FileDivisionRun.h"

#include "dashcam/DivisionLog.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
const char* cameraName(FileDivisionPlan::Camera camera)
{
    return camera == FileDivisionPlan::Camera::Front ? "front" : "rear";
}

int videoStream(FileDivisionPlan::Camera camera)
{
    return camera == FileDivisionPlan::Camera::Front ? 0 : 1;
}
} // namespace

FileDivisionRun::FileDivisionRun(const QString& tool, const FileDivisionPlan& plan, const MediaStreams& input,
                                 bool overwrite, QObject* parent)
    : QObject(parent), mTool(tool), mPlan(plan), mInput(input), mOverwrite(overwrite)
{
    // Held by pointer, each copy keeps a fixed address, which the signal handlers rely on when
    // they capture it by reference.
    mCopies[0] = std::make_unique<Copy>();
    mCopies[0]->camera = FileDivisionPlan::Camera::Front;
    mCopies[1] = std::make_unique<Copy>();
    mCopies[1]->camera = FileDivisionPlan::Camera::Rear;
}

FileDivisionRun::~FileDivisionRun()
{
    if (!mRunning)
        return;
    for (const auto& copy : mCopies) {
        // Waiting below would otherwise deliver finished() into an object being destroyed.
        QObject::disconnect(&copy->process, nullptr, this, nullptr);
        copy->process.kill();
        // The process must be gone before its output is removed, or it could still be writing.
        copy->process.waitForFinished();
    }
    removeOutputs();
}

// The ended, failure and cancel flags are never reset, so one object serves one split.
void FileDivisionRun::start()
{
    if (mRunning)
        return;
    mRunning = true;
    for (const auto& copy : mCopies) {
        // A start can fail inside startCopy() itself. The second copy is then not launched but
        // marked as ended, since no signal will come for it; its writesOutput stays false, so a
        // file of that name is kept.
        if (mFailure.isEmpty())
            startCopy(*copy);
        else
            copy->ended = true;
    }
    // mRunning is tested again because copyEnded() may already have called finish() during the
    // loop, and the result must be emitted once.
    if (mRunning && std::all_of(mCopies.begin(), mCopies.end(), [](const auto& copy) { return copy->ended; }))
        finish();
}

void FileDivisionRun::startCopy(Copy& copy)
{
    // Decided before the launch, while an existing file can still be told from one this copy
    // creates; removeOutputs() depends on it.
    copy.writesOutput = mOverwrite || !QFileInfo::exists(mPlan.outputPath(copy.camera));
    QProcess& process = copy.process;
    process.setProgram(mTool);
    process.setArguments(mPlan.arguments(copy.camera, mOverwrite));
    process.setStandardInputFile(QProcess::nullDevice());
    connect(&process, &QProcess::readyReadStandardOutput, this, [this, &copy] {
        copy.progress.append(copy.process.readAllStandardOutput());
        emit progressChanged(progress());
    });
    connect(&process, &QProcess::readyReadStandardError, this,
            [&copy] { copy.errorLine.append(copy.process.readAllStandardError()); });
    // Reads what is left in both pipes first, so the final progress block and error line count. A
    // crash is told apart from a nonzero status, where the tool's own last line is preferred over
    // the bare number.
    connect(&process, &QProcess::finished, this, [this, &copy](int code, QProcess::ExitStatus status) {
        copy.progress.append(copy.process.readAllStandardOutput());
        copy.errorLine.append(copy.process.readAllStandardError());
        qCDebug(lcDivision, "%s copy ended: status %d, %s", cameraName(copy.camera), code, qPrintable(copy.errorLine.text()));
        QString failure;
        if (status == QProcess::CrashExit)
            failure = QStringLiteral("%1 stopped: %2").arg(QFileInfo(mTool).fileName(), copy.process.errorString());
        else if (code != 0)
            failure = copy.errorLine.text().isEmpty() ? QStringLiteral("%1 ended with status %2").arg(QFileInfo(mTool).fileName()).arg(code)
                                                      : copy.errorLine.text();
        copyEnded(copy, failure);
    });
    // A process that failed to start emits no finished(), so it is ended here; a crash is left to
    // the finished() handler.
    connect(&process, &QProcess::errorOccurred, this, [this, &copy](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            copyEnded(copy, QStringLiteral("cannot run %1: %2").arg(mTool, copy.process.errorString()));
    });
    qCDebug(lcDivision) << "Divide Movie URL :" << mTool << process.arguments();
    process.start();
}

void FileDivisionRun::copyEnded(Copy& copy, const QString& failure)
{
    // Makes a second report about the same copy harmless.
    if (copy.ended)
        return;
    copy.ended = true;
    if (!failure.isEmpty())
        fail(failure);
    if (mRunning && std::all_of(mCopies.begin(), mCopies.end(), [](const auto& c) { return c->ended; }))
        finish();
}

// The first failure is the one reported; the other copy is stopped, its output is lost anyway.
void FileDivisionRun::fail(const QString& message)
{
    // The killed copy reports a crash of its own afterwards, which must not replace the real
    // reason; after a cancel no failure is recorded at all.
    if (mFailure.isEmpty() && !mCancelled)
        mFailure = message;
    for (const auto& copy : mCopies)
        copy->process.kill();
}

void FileDivisionRun::cancel()
{
    if (!mRunning || mCancelled)
        return;
    mCancelled = true;
    // The kills arrive as ordinary endings, so finish() is reached through copyEnded().
    for (const auto& copy : mCopies)
        copy->process.kill();
}

void FileDivisionRun::finish()
{
    mRunning = false;
    FileDivisionResult result { FileDivisionResult::Status::Succeeded, {} };
    // Cancelling wins even when both copies had completed by then.
    if (mCancelled) {
        result = { FileDivisionResult::Status::Cancelled, {} };
    } else if (!mFailure.isEmpty()) {
        result = { FileDivisionResult::Status::Failed, mFailure };
    } else {
        // Status 0 alone is not enough: each output is also compared with the recording.
        for (const auto& copy : mCopies) {
            if (const QString problem = checkOutput(*copy); !problem.isEmpty()) {
                result = { FileDivisionResult::Status::Failed, problem };
                break;
            }
        }
    }
    if (result.status != FileDivisionResult::Status::Succeeded)
        removeOutputs();
    // Comes last, so receivers find isRunning() false and failed outputs already removed.
    emit finished(result);
}

// The indexes answer at once; only when they disagree are both files read through, since an
// index may list chunks (empty ones, say) that the tool does not copy.
QString FileDivisionRun::checkOutput(const Copy& copy) const
{
    const QString path = mPlan.outputPath(copy.camera);
    const QString file = QFileInfo(path).fileName();
    const int video = videoStream(copy.camera);
    QString error;
    const std::optional<MediaStreams> output = MediaStreams::probe(path, &error);
    if (!output)
        return QStringLiteral("%1 cannot be read: %2").arg(file, error);
    if (output->isCameraCopyOf(mInput, video))
        return {};
    const std::optional<MediaStreams> readOutput = MediaStreams::probe(path, &error, MediaStreams::Counting::ByReading);
    const std::optional<MediaStreams> readInput = MediaStreams::probe(mPlan.input, &error, MediaStreams::Counting::ByReading);
    if (readOutput && readInput && readOutput->isCameraCopyOf(*readInput, video))
        return {};
    // The picture count comes from the first probe of the recording, not from the full read.
    return QStringLiteral("%1 does not hold the %2 video (%3 pictures) and the audio of the recording")
        .arg(file, QLatin1String(cameraName(copy.camera)))
        .arg(mInput.streams[video].packets);
}

// Skips files that were there before and not to be overwritten, even though their copy failed.
void FileDivisionRun::removeOutputs()
{
    for (const auto& copy : mCopies) {
        if (copy->writesOutput)
            QFile::remove(mPlan.outputPath(copy->camera));
    }
}

// With the front copy ended and the rear one at 30 s of 60 s, this gives (1 + 0.5) / 2 = 0.75. An
// ended copy counts in full, whether or not it succeeded.
double FileDivisionRun::progress() const
{
    double sum = 0;
    for (const auto& copy : mCopies)
        sum += copy->ended ? 1.0 : copy->progress.fraction(mInput.durationUs);
    return sum / static_cast<double>(mCopies.size());
}
