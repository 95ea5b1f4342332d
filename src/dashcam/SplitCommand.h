#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTextStream>

class FileDivisionRun;
struct FileDivisionRequest;

// `dashview split RECORDING... [-o FOLDER] [--overwrite]`: writes front_NAME.avi and
// back_NAME.avi of each recording into FOLDER (the recording's own folder by default), with
// progress and messages on `err`. An existing output is replaced only with --overwrite. A
// missing FOLDER is made, and removed again when nothing was written into it.
class SplitCommand : public QObject {
    Q_OBJECT
public:
    static constexpr int kCancelledStatus = 130;

    explicit SplitCommand(QTextStream& err, QObject* parent = nullptr);

    // `args` are the words after "split". Runs an event loop while the tool works. Returns the
    // exit status: 0 when every output was written and checked, 1 when any recording failed,
    // 2 on a usage error, kCancelledStatus when cancelled.
    int run(const QStringList& args);
    // Stops the split under way, removing what it wrote, and starts no other.
    void cancel();

private:
    bool split(const QString& tool, const QString& recording, const QString& folder, bool overwrite);
    bool refuseOutputs(const FileDivisionRequest& request, bool overwrite);
    void reportProgress(const QString& name, double fraction);
    bool makeOutputFolder(const QString& folder);
    void removeMadeFolders();
    static void removeMadeFoldersOf(const QStringList& folders);

    QTextStream& mErr;
    QPointer<FileDivisionRun> mRun;
    QSet<QString> mWritten;
    QStringList mMadeFolders; // outermost first
    int mReportedTenths = -1;
    bool mCancelled = false;
};
