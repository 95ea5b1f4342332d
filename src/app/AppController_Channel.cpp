#include "app/AppController.h"
#include "app/AppLog.h"

#include "movie/MMovie.h"
#include "ui/MainWindow.h"

#include <QDebug>
#include <QTimer>

namespace {
// The camera buttons show their new state for a moment before the picture changes.
constexpr int kChannelSwitchDelayMs = 500;
} // namespace

void AppController::touchBtn1ch()
{
    qCDebug(lcApp) << "touchBtn1ch..";
    switchCamera(true);
}

void AppController::touchBtn2ch()
{
    qCDebug(lcApp) << "touchBtn2ch..";
    switchCamera(false);
}

void AppController::switchCamera(bool front)
{
    if (!_movie) {
        showSheetAlert(QStringLiteral("msg_no_file_is_currently_played"));
        return;
    }
    if (mIs1ChMode == front)
        return;
    mIs1ChMode = front;
    refreshUIItem();
    const quint64 serial = mMovieSerial;
    QTimer::singleShot(kChannelSwitchDelayMs, this, [this, front, serial] {
        if (!isCurrentMovie(serial))
            return;
        // One camera stays enabled at every moment: the new one first, then the old one off.
        setVideoTrackAtIndex(front ? 0 : 1, true);
        setVideoTrackAtIndex(front ? 1 : 0, false);
        seekMicroForward();
    });
}

void AppController::showChosenCamera()
{
    if (mIs1ChMode)
        return;
    // The rear camera stays chosen from one recording to the next; a movie without it shows
    // its only picture.
    if (_movie->videoTracks().size() < 2) {
        mIs1ChMode = true;
        return;
    }
    setVideoTrackAtIndex(1, true);
    setVideoTrackAtIndex(0, false);
    _movie->gotoTime(_movie->currentTime());
}

void AppController::setVideoTrackAtIndex(int index, bool enabled)
{
    if (!_movie || index < 0 || index >= int(_movie->videoTracks().size()))
        return;
    _movie->videoTracks()[size_t(index)]->setEnabled(enabled);
    if (enabled)
        _movie->setSelectVideoTrack(index);
}
