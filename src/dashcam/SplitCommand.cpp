/*
 * Splits recordings from the command line, one after another, writing messages and progress to the
 * caller's stream. run() parses the arguments, locates the tool and makes the output folder, then
 * calls split() for each recording, which waits in a local event loop until the FileDivisionRun
 * reports its result. Paths written and folders made are kept across recordings, so that a later
 * one cannot replace an earlier one's output and unused folders can be taken away. cancel() is
 * meant to arrive while that loop runs; its flag is not reset, so a cancelled object starts no
 * further split.
 */
#include "dashcam/SplitCommand.h"

#include "dashcam/FFmpegTool.h"
#include "dashcam/FileDivisionRequest.h"
#include "dashcam/FileDivisionRun.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <filesystem>
#include <optional>

namespace {
constexpr auto kUsage = "usage: dashview split RECORDING... [-o FOLDER] [--overwrite]";

struct Request {
    QStringList recordings;
    QString folder; // empty: each recording's own folder
    bool overwrite = false;
};

std::optional<Request> parse(const QStringList& args, QTextStream& err)
{
    Request request;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // The word after -o is taken as it stands and skipped by the loop: in `a.avi -o out`, i
        // moves from 1 to 2 and `out` does not become a recording. An -o at the very end has no
        // folder to take, so it falls through to the dash test and is reported as unknown.
        if (arg == QLatin1String("-o") && i + 1 < args.size()) {
            request.folder = args.at(++i);
        } else if (arg == QLatin1String("--overwrite")) {
            request.overwrite = true;
        } else if (arg.startsWith(QLatin1Char('-'))) {
            err << "dashview split: unknown option " << arg << "\n" << kUsage << "\n";
            return std::nullopt;
        } else {
            request.recordings << arg;
        }
    }
    if (request.recordings.isEmpty()) {
        err << kUsage << "\n";
        return std::nullopt;
    }
    return request;
}
} // namespace

SplitCommand::SplitCommand(QTextStream& err, QObject* parent) : QObject(parent), mErr(err)
{
}

int SplitCommand::run(const QStringList& args)
{
    const std::optional<Request> request = parse(args, mErr);
    if (!request)
        return 2;
    const FFmpegTool tool = FFmpegTool::locate();
    if (tool.path.isEmpty()) {
        mErr << "dashview split: " << tool.error << "\n";
        return 1;
    }
    if (!request->folder.isEmpty() && !makeOutputFolder(request->folder))
        return 1;
    bool allGood = true;
    for (const QString& recording : request->recordings) {
        if (mCancelled)
            break;
        const QString folder = request->folder.isEmpty() ? QFileInfo(recording).absolutePath() : request->folder;
        // split() stands left of && so that it still runs after an earlier recording failed; the
        // other way round, the first failure would skip all the rest.
        allGood = split(tool.path, recording, folder, request->overwrite) && allGood;
    }
    if (mWritten.isEmpty())
        removeMadeFolders();
    mErr.flush();
    // Cancellation outranks the other results, even when the recordings finished before it all
    // succeeded.
    if (mCancelled)
        return kCancelledStatus;
    return allGood ? 0 : 1;
}

void SplitCommand::cancel()
{
    // The flag stops the loop in run() and keeps split() from starting a run. mRun is null between
    // recordings, when the flag alone has to do the work.
    mCancelled = true;
    if (mRun)
        mRun->cancel();
}

bool SplitCommand::split(const QString& tool, const QString& recording, const QString& folder, bool overwrite)
{
    const FileDivisionRequest request = FileDivisionRequest::prepare({ tool, {} }, recording, folder);
    if (request.problem != FileDivisionRequest::Problem::None) {
        mErr << "dashview split: " << request.error << "\n";
        return false;
    }
    if (refuseOutputs(request, overwrite))
        return false;

    FileDivisionRun run(tool, request.plan, request.input, overwrite);
    // The run lives on this stack frame; mRun lends it to cancel() only while the loop below may
    // be executing.
    mRun = &run;
    QEventLoop loop;
    // Cancelled is the result that stands when cancel() came first and the run is never started,
    // since no finished signal replaces it then.
    FileDivisionResult result { FileDivisionResult::Status::Cancelled, {} };
    const QString name = QFileInfo(recording).fileName();
    // Below the first tenth, so that each recording reports its own 0%.
    mReportedTenths = -1;
    connect(&run, &FileDivisionRun::progressChanged, this, [this, &name](double fraction) { reportProgress(name, fraction); });
    connect(&run, &FileDivisionRun::finished, &loop, [&loop, &result](const FileDivisionResult& r) {
        result = r;
        loop.quit();
    });
    if (!mCancelled)
        run.start();
    // A run that ended within start() has already delivered its result, and quit() has no effect
    // on a loop that is not executing yet. Entering exec() then would wait for a signal already
    // given.
    if (run.isRunning())
        loop.exec();
    mRun = nullptr;

    // Ctrl+C reaches the tool too, which may stop on its own before it is told to.
    if (mCancelled && result.status == FileDivisionResult::Status::Failed)
        result.status = FileDivisionResult::Status::Cancelled;
    switch (result.status) {
    case FileDivisionResult::Status::Succeeded:
        // Recorded on success only: refuseOutputs() looks here for clashes, and run() keeps the
        // made folders once this holds anything.
        mWritten << request.plan.frontPath << request.plan.rearPath;
        mErr << "dashview split: " << name << ": wrote " << QDir::toNativeSeparators(request.plan.frontPath) << " and "
             << QDir::toNativeSeparators(request.plan.rearPath) << "\n";
        return true;
    case FileDivisionResult::Status::Cancelled:
        mErr << "dashview split: " << name << ": cancelled; no output kept\n";
        return false;
    case FileDivisionResult::Status::Failed:
        break;
    }
    mErr << "dashview split: " << name << ": failed: " << result.message << "\n";
    return false;
}

bool SplitCommand::makeOutputFolder(const QString& folder)
{
    const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
    QStringList missing;
    // Climbs to the nearest folder that exists, collecting the missing ones outermost first. For
    // /a/b/c with only /a present this gives /a/b, /a/b/c. A folder that was there before is not
    // listed and so is not removed later.
    for (QString path = absolute; !QFileInfo::exists(path); path = QFileInfo(path).path())
        missing.prepend(path);
    if (missing.isEmpty())
        return true;
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(absolute).toStdString(), error);
    if (error) {
        mErr << "dashview split: cannot make the folder " << folder << ": " << QString::fromStdString(error.message()) << "\n";
        // The outer levels may have been made before the failure; rmdir on those that were not
        // simply fails.
        removeMadeFoldersOf(missing);
        return false;
    }
    mMadeFolders = missing;
    return true;
}

void SplitCommand::removeMadeFolders()
{
    removeMadeFoldersOf(mMadeFolders);
    mMadeFolders.clear();
}

// Innermost first; a folder that holds anything stays.
void SplitCommand::removeMadeFoldersOf(const QStringList& folders)
{
    for (auto it = folders.crbegin(); it != folders.crend(); ++it)
        QDir().rmdir(*it);
}

// Two recordings of one name would write the same outputs; the second must not replace the
// first's even with --overwrite.
bool SplitCommand::refuseOutputs(const FileDivisionRequest& request, bool overwrite)
{
    for (const QString& path : { request.plan.frontPath, request.plan.rearPath }) {
        if (mWritten.contains(path)) {
            mErr << "dashview split: " << path << " was written by an earlier recording of this command\n";
            return true;
        }
    }
    if (overwrite)
        return false;
    const QStringList existing = request.existingOutputs();
    for (const QString& path : existing)
        mErr << "dashview split: " << path << " exists; --overwrite replaces it\n";
    return !existing.isEmpty();
}

void SplitCommand::reportProgress(const QString& name, double fraction)
{
    // Prints at most one line per tenth: 0.37 gives 3 and prints 30%, a following 0.39 prints
    // nothing, and a jump from 0.1 to 0.35 goes straight to 30%.
    const int tenths = static_cast<int>(std::floor(fraction * 10));
    if (tenths <= mReportedTenths)
        return;
    mReportedTenths = tenths;
    mErr << "dashview split: " << name << ": " << tenths * 10 << "%\n";
    mErr.flush();
}
