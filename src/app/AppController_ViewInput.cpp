/*
 * Turns files dropped on the view and wheel events into calls the rest of the controller
 * understands. URLs become local paths for opening and for the playlist, while subtitles stay URLs
 * and are stored on the current playlist item before being reopened.
 */
#include "app/AppController.h"

#include "playlist/Playlist.h"
#include "playlist/PlaylistItem.h"

#include <QFile>
#include <QWheelEvent>

namespace {
QStringList localPaths(const QList<QUrl>& files)
{
    // A URL that is not a local file yields an empty string, which stays in the list.
    QStringList paths;
    for (const QUrl& file : files)
        paths << file.toLocalFile();
    return paths;
}
} // namespace

// Files dropped to be opened are handled as the desktop's own requests to open them.
void AppController::openFiles(const QList<QUrl>& files)
{
    openPathsFromSystem(localPaths(files));
}

void AppController::addFiles(const QList<QUrl>& files)
{
    std::vector<std::filesystem::path> paths;
    for (const QUrl& file : files)
        paths.emplace_back(QFile::encodeName(file.toLocalFile()).toStdString());
    _playlist->addFiles(paths);
    setTableViewItem();
}

void AppController::openSubtitleFiles(const QList<QUrl>& files)
{
    const std::shared_ptr<PlaylistItem> item = mDisplayPlaylist->currentItem();
    if (!_movie || !item)
        return;
    // Replaces the item's subtitle list, where addSubtitleFiles() extends it.
    item->setSubtitleURLs(files);
    reopenSubtitles();
}

void AppController::addSubtitleFiles(const QList<QUrl>& files)
{
    const std::shared_ptr<PlaylistItem> item = mDisplayPlaylist->currentItem();
    if (!_movie || !item)
        return;
    for (const QUrl& file : files)
        item->addSubtitleURL(file);
    // Reopened once after the loop, so several files cost one reload.
    reopenSubtitles();
}

void AppController::scrollWheelAction(QWheelEvent* event)
{
    // Only the vertical part of the wheel movement counts. One notch of a common mouse wheel is
    // 120.
    scrollWheelAction(event->angleDelta().y(), event->modifiers());
}
