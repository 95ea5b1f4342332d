/*
 * Fills the file table from the full playlist and opens the recording that is double-clicked. The
 * recording filter turns the full playlist into a second, displayed one, and table rows are
 * indexes into that second list. A double click disables the buttons, waits on a timer, makes the
 * item current in both lists, and then closes the old movie before opening the new one. The file
 * type buttons all end in one method, which lets the filter decide whether the touch counts.
 */
#include "app/AppController.h"
#include "app/AppLog.h"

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
    qCDebug(lcApp) << "-----> File play List cnt :" << _playlist->count();
    mRecordingFilter.rebuildDisplayPlaylist(*_playlist, *mDisplayPlaylist);
    qCDebug(lcApp) << "DisplayPlaylist CNT :" << mDisplayPlaylist->count();
    // Looked up in the displayed list, so it must follow the rebuild; the table model then gets an
    // index that fits its rows.
    mCurrPlayFileCnt = ::currentPlayFileCnt(*mDisplayPlaylist);
    mMainWindow->fileListModel()->reload(int(mCurrPlayFileCnt));
}

void AppController::doubleClickTableViewRow(int row)
{
    qCDebug(lcApp) << "tableViewDoubleClick.." << row;
    // Double clicks that arrive during the 300 ms pause are dropped: the first row wins and one
    // open is pending at most.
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
    // openCurrentPlaylistItem() takes no argument and reads the displayed list's current item, so
    // this has to come before it.
    mDisplayPlaylist->setCurrentItem(item);
    _playlist->setCurrentItem(item);
    closeMovie();
    mMainWindow->movieView()->showLogo();
    openCurrentPlaylistItem();
    setTableViewItem();
}

void AppController::touchBtnFileTypeN()
{
    qCDebug(lcApp) << "touchBtnFileTypeN..";
    touchBtnFileType(QStringLiteral("N"));
}

void AppController::touchBtnFileTypeE()
{
    qCDebug(lcApp) << "touchBtnFileTypeE..";
    touchBtnFileType(QStringLiteral("E"));
}

void AppController::touchBtnFileTypeP()
{
    qCDebug(lcApp) << "touchBtnFileTypeP..";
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
