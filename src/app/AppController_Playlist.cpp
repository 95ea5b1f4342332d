/*
 * Moves through the playlist and stores or restores it between sessions. Two lists are kept in
 * step: the displayed one decides which item comes next, and the full one is given the same
 * current item before that item is opened. The three ways of moving on differ in the step they
 * hand to one shared search, which ends with an opened movie or with the logo. Restoring fills the
 * displayed list from the preferences and copies it to the full one.
 */
#include "app/AppController.h"

#include "playlist/Playlist.h"
#include "playlist/PlaylistItem.h"
#include "prefs/UserDefaults.h"
#include "ui/FullScreener.h"
#include "ui/MainWindow.h"
#include "view/MMovieView.h"

#include <QDebug>
#include <QJsonDocument>
#include <QToolButton>

#include <set>

namespace {
const QString kPlaylistKey = QStringLiteral("Playlist");
const QString kLastPlayedMovieTimeKey = QStringLiteral("LastPlayedMovieTime");
const QString kLastPlayedMovieRepeatRangeKey = QStringLiteral("LastPlayedMovieRepeatRange");
const QString kRememberLastPlayKey = QStringLiteral("RememberLastPlay");
} // namespace

void AppController::openPrevPlaylistItem()
{
    openNeighbourPlaylistItem([](Playlist& list) {
        // The step reports success whatever the list did, so the search ends by meeting an empty
        // current item or one it has tried before.
        list.setPrevItem();
        return true;
    });
}

void AppController::openNextPlaylistItem()
{
    openNeighbourPlaylistItem([](Playlist& list) {
        list.setNextItem();
        return true;
    });
}

void AppController::openItemAfterEnd()
{
    // Here the list itself can refuse to go on, for which it returns false; the search then ends.
    openNeighbourPlaylistItem([](Playlist& list) { return list.setItemAfterEnd(); });
}

// Items that fail to open are passed over; the logo shows when none opens. When the first step
// finds nothing to go to, the open movie is left as it is.
void AppController::openNeighbourPlaylistItem(const std::function<bool(Playlist&)>& step)
{
    // Guards against going round for ever. If the list wraps and A, B and C all fail to open, a
    // search from A tries B, C and A, meets B again and stops.
    std::set<const PlaylistItem*> tried;
    if (!step(*mDisplayPlaylist))
        return;
    do {
        const PlaylistItemPtr item = mDisplayPlaylist->currentItem();
        // Done before the checks below, so the full list follows even when the displayed one has
        // no current item.
        _playlist->setCurrentItem(item);
        if (!item || !tried.insert(item.get()).second)
            break;
        if (openCurrentPlaylistItem())
            return;
    } while (step(*mDisplayPlaylist));
    playlistEnded();
}

void AppController::playlistEnded()
{
    if (isFullNavigation()) {
        // While the browser's list is on screen there is no movie to leave; otherwise the current
        // one is closed. In both cases the screen mode is kept, unlike in the normal window below.
        if (!_fullScreener->isNavigating())
            _fullScreener->closeCurrent();
        return;
    }
    leaveScreenModes();
    mMainWindow->movieView()->setMessage(QString());
    mMainWindow->movieView()->showLogo();
}

void AppController::prevNextMovieAction(int tag)
{
    // After a stop or a recording that failed to open, the list goes on from where it was.
    if (!mIsRunning && !mDisplayPlaylist->currentItem())
        return;
    disableControlButton();
    if (tag < 0)
        openPrevPlaylistItem();
    else
        openNextPlaylistItem();
}

void AppController::loadLastPlayedMovieInfo()
{
    // Cleared before the early returns, so that a failed or disabled restore leaves no URL or time
    // from earlier.
    _lastPlayedMovieURL.clear();
    _lastPlayedMovieTime = 0;
    if (!_defaults.boolForKey(kRememberLastPlayKey) || !_defaults.hasStoredValue(kPlaylistKey))
        return;
    // Unreadable data gives a null document and so an empty object, not an error; the check below
    // then decides whether there is an item to go on with.
    const QJsonDocument document = QJsonDocument::fromJson(_defaults.dataForKey(kPlaylistKey));
    mDisplayPlaylist->readJson(document.object());
    if (mDisplayPlaylist->count() == 0 || !mDisplayPlaylist->currentItem())
        return;
    // The file table is rebuilt from the full list, so the full list takes the same items.
    _playlist->replaceItems(mDisplayPlaylist->items(), mDisplayPlaylist->currentItem());
    refreshAfterFileOpenUIItem();
    _lastPlayedMovieURL = mDisplayPlaylist->currentItem()->movieURL();
    _lastPlayedMovieTime = float(_defaults.floatForKey(kLastPlayedMovieTimeKey));
    _lastPlayedMovieRepeatRange = _defaults.stringForKey(kLastPlayedMovieRepeatRangeKey);
}

void AppController::saveLastPlayedMovieInfo()
{
    // With remembering switched off, what an earlier session stored is removed as well, so that it
    // can't come back when the preference is switched on again.
    if (!_defaults.boolForKey(kRememberLastPlayKey)) {
        _defaults.removeObjectForKey(kPlaylistKey);
        _defaults.removeObjectForKey(kLastPlayedMovieTimeKey);
        _defaults.removeObjectForKey(kLastPlayedMovieRepeatRangeKey);
        return;
    }
    _defaults.setData(kPlaylistKey, QJsonDocument(mDisplayPlaylist->toJson()).toJson(QJsonDocument::Compact));
    _defaults.setFloat(kLastPlayedMovieTimeKey, _lastPlayedMovieTime);
    // No range is written as a range of length 0, so the key holds text in range form either way.
    _defaults.setString(kLastPlayedMovieRepeatRangeKey,
                        _lastPlayedMovieRepeatRange.isEmpty() ? QStringLiteral("{0, 0}") : _lastPlayedMovieRepeatRange);
}
