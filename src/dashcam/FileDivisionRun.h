#pragma once

#include "dashcam/FFmpegProgress.h"
#include "dashcam/FileDivisionPlan.h"
#include "dashcam/FileDivisionResult.h"
#include "dashcam/LastLine.h"
#include "dashcam/MediaStreams.h"

#include <QObject>
#include <QProcess>

#include <array>
#include <memory>

// One split: the two `ffmpeg` copies of a recording, run side by side. It succeeds only when
// both end with status 0 and both outputs hold one video and one audio stream with the
// recording's pictures; otherwise, and when cancelled or destroyed while running, it removes
// the outputs it wrote. An output that was there before is written only with `overwrite`.
class FileDivisionRun : public QObject {
    Q_OBJECT
public:
    FileDivisionRun(const QString& tool, const FileDivisionPlan& plan, const MediaStreams& input, bool overwrite,
                    QObject* parent = nullptr);
    ~FileDivisionRun() override;

    const FileDivisionPlan& plan() const { return mPlan; }
    void start();
    void cancel();
    bool isRunning() const { return mRunning; }
    // 0..1 over both copies.
    double progress() const;

signals:
    void progressChanged(double fraction);
    void finished(const FileDivisionResult& result);

private:
    struct Copy {
        FileDivisionPlan::Camera camera;
        QProcess process;
        FFmpegProgress progress;
        LastLine errorLine;
        bool writesOutput = false;
        bool ended = false;
    };

    void startCopy(Copy& copy);
    void copyEnded(Copy& copy, const QString& failure);
    void fail(const QString& message);
    void finish();
    QString checkOutput(const Copy& copy) const;
    void removeOutputs();

    QString mTool;
    FileDivisionPlan mPlan;
    MediaStreams mInput;
    bool mOverwrite;
    std::array<std::unique_ptr<Copy>, 2> mCopies;
    bool mRunning = false;
    bool mCancelled = false;
    QString mFailure;
};
