#include "app/AppController.h"

#include "dashcam/RecordingName.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistItem.h"
#include "ui/MainWindow.h"
#include "ui/RecordingListModel.h"
#include "view/MMovieView.h"

#include <QDebug>
#include <QTimer>

namespace {
// The pause between a double click and the open lets the buttons show their disabled state.
constexpr int kDoubleClickOpenDelayMs = 300;
} // namespace

void AppController::setTableViewItem()
{
    qInfo() << "-----> File play List cnt :" << _playlist->count();
    mRecordingFilter.rebuildDisplayPlaylist(*_playlist, *mDisplayPlaylist);
    qInfo() << "DisplayPlaylist CNT :" << mDisplayPlaylist->count();
    mCurrPlayFileCnt = ::currentPlayFileCnt(*mDisplayPlaylist);
    mMainWindow->fileListModel()->reload(int(mCurrPlayFileCnt));
}

void AppController::doubleClickTableViewRow(int row)
{
    qInfo() << "tableViewDoubleClick.." << row;
    if (mDoubleClickPending)
        return;
    disableControlButton();
    // Never block the GUI thread: the rest runs from the event loop after the pause.
    mDoubleClickPending = true;
    QTimer::singleShot(kDoubleClickOpenDelayMs, this, [this, row] {
        mDoubleClickPending = false;
        finishDoubleClick(row);
    });
}

void AppController::finishDoubleClick(int row)
{
    openChosenItem(mDisplayPlaylist->itemAtIndex(row));
}

void AppController::openChosenItem(const std::shared_ptr<PlaylistItem>& item)
{
    mDisplayPlaylist->setCurrentItem(item);
    _playlist->setCurrentItem(item);
    closeMovie();
    mMainWindow->movieView()->showLogo();
    openCurrentPlaylistItem();
    setTableViewItem();
}

void AppController::touchBtnFileTypeN()
{
    qInfo() << "touchBtnFileTypeN..";
    touchBtnFileType(QStringLiteral("N"));
}

void AppController::touchBtnFileTypeE()
{
    qInfo() << "touchBtnFileTypeE..";
    touchBtnFileType(QStringLiteral("E"));
}

void AppController::touchBtnFileTypeP()
{
    qInfo() << "touchBtnFileTypeP..";
    touchBtnFileType(QStringLiteral("P"));
}

void AppController::touchBtnFileType(const QString& type)
{
    switch (mRecordingFilter.touchFileType(type, *_playlist, *mDisplayPlaylist, mIsRunning)) {
    case FilterToggle::Ignored:
        return;
    case FilterToggle::RefusedBecausePlaying:
        showSheetAlert(QStringLiteral("msg_currently_playing_video_file"));
        return;
    case FilterToggle::Toggled:
        refreshUIItem();
        return;
    }
}
