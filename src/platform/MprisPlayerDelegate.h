#pragma once

#include <QUrl>

// What the media-player interface on the session bus asks of the player. Times in seconds.
class MprisPlayerDelegate {
public:
    virtual ~MprisPlayerDelegate() = default;
    virtual void raise() = 0;
    virtual void quit() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void playPause() = 0;
    virtual void stop() = 0;
    virtual void next() = 0;
    virtual void previous() = 0;
    virtual void seekBy(double seconds) = 0;
    virtual void setPosition(double seconds) = 0;
    virtual void setVolume(double volume) = 0;
    virtual void setRate(double rate) = 0;
    // Only local files reach here.
    virtual void openFile(const QString& path) = 0;
    virtual double position() const = 0;
};
