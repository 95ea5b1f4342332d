#pragma once

#include <QList>
#include <QUrl>

class QWheelEvent;

// What the movie view asks of the application when the user drops files on it, presses its
// keys, double-clicks or scrolls it.
class MMovieViewDelegate {
public:
    virtual ~MMovieViewDelegate() = default;

    // The open movie's URL; empty without a movie.
    virtual QUrl movieURL() const = 0;
    virtual void openFiles(const QList<QUrl>& files) = 0;
    virtual void addFiles(const QList<QUrl>& files) = 0;
    virtual void openSubtitleFiles(const QList<QUrl>& files) = 0;
    virtual void addSubtitleFiles(const QList<QUrl>& files) = 0;
    virtual bool playlistWindowVisible() const = 0;
    virtual void showPlaylistWindow() = 0;
    virtual void hidePlaylistWindow() = 0;
    virtual void fullScreenAction() = 0;
    virtual bool isFullScreen() const = 0;
    virtual bool isDesktopBackground() const = 0;
    virtual void desktopBackgroundAction() = 0;
    virtual void playAction() = 0;
    virtual void closeMovie() = 0;
    virtual void scrollWheelAction(QWheelEvent* event) = 0;
};
