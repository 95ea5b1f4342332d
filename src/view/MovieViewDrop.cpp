/*
 * Turns dragged data into an action, switches that action between open and add, and maps it to the
 * operation the drag source sees. The functions keep no state, so they can be called afresh on
 * each drag event.
 */
#include "view/MovieViewDrop.h"

#include "subtitle/SubtitleFileExtensions.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

const char* const MovieViewDrop::kPlaylistItemDataType = "MPlaylistItemDataType";

MovieViewDrop::Action MovieViewDrop::classify(const QMimeData& data)
{
    // Tested before the URLs, so a playlist item that also carries file URLs stays a playlist
    // item.
    if (data.hasFormat(QLatin1String(kPlaylistItemDataType)))
        return PlaylistItem;
    const QList<QUrl> files = fileUrls(data);
    // std::all_of is true for an empty list, so without this return a drop without local files
    // would count as subtitles.
    if (files.isEmpty())
        return None;
    const bool allSubtitles = std::all_of(files.begin(), files.end(), [](const QUrl& file) {
        return isSubtitleFileExtension(QFileInfo(file.toLocalFile()).suffix().toStdString());
    });
    return allSubtitles ? OpenSubtitles : OpenMovies;
}

MovieViewDrop::Action MovieViewDrop::withAdd(Action action, bool add)
{
    switch (action) {
    case OpenMovies:
    case AddMovies:
        return add ? AddMovies : OpenMovies;
    case OpenSubtitles:
    case AddSubtitles:
        return add ? AddSubtitles : OpenSubtitles;
    // None and PlaylistItem have no add form and pass unchanged.
    default:
        return action;
    }
}

Qt::DropAction MovieViewDrop::dropAction(Action action)
{
    switch (action) {
    case OpenMovies:
    case OpenSubtitles:
        return Qt::LinkAction;
    case AddMovies:
    case AddSubtitles:
        return Qt::CopyAction;
    default:
        return Qt::IgnoreAction;
    }
}

QList<QUrl> MovieViewDrop::fileUrls(const QMimeData& data)
{
    QList<QUrl> files;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            files << url;
    }
    return files;
}
