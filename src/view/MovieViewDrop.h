#pragma once

#include <QList>
#include <QUrl>
#include <Qt>

class QMimeData;

// What a drop onto the movie view does, from what is dragged and the keys held.
class MovieViewDrop {
public:
    enum Action {
        None = 0,
        OpenMovies = 1,
        AddMovies = 2,
        OpenSubtitles = 3,
        AddSubtitles = 4,
        PlaylistItem = 5,
    };

    // The clipboard type of playlist items dragged within the application.
    static const char* const kPlaylistItemDataType;

    // Playlist items come first; local files open as subtitles when every one of them has a
    // subtitle extension and as movies otherwise; anything else is not accepted.
    static Action classify(const QMimeData& data);
    // With add held, open becomes add; without it, add goes back to open.
    static Action withAdd(Action action, bool add);
    // The operation shown to the drag source: link to open, copy to add, none otherwise.
    static Qt::DropAction dropAction(Action action);
    // The local files of the drop, in the order dragged.
    static QList<QUrl> fileUrls(const QMimeData& data);
};
