#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

// What the media-player interface on the session bus publishes about the player. The
// position is not kept here: it moves all the time and is read when asked for.
struct MprisState {
    enum class Status { Stopped, Playing, Paused };

    Status status = Status::Stopped;
    // Changes with every movie opened, so that shells see a new track.
    quint64 trackNumber = 0;
    QString title;
    QUrl url;
    qint64 lengthUs = 0;
    // The recording's start, when its name or telemetry tells it.
    QString contentCreated;
    // "latitude, longitude" of the recording's first GPS fix, when it has one.
    QString place;
    double rate = 1.0;
    double volume = 1.0;
    bool canGoNext = false;
    bool canGoPrevious = false;

    bool hasMovie() const { return trackNumber != 0 && status != Status::Stopped; }
    QString playbackStatus() const;
    QString trackId() const;
    QVariantMap metadata() const;
    // Every property of the Player interface but Position.
    QVariantMap playerProperties() const;
    // Those of `after` whose value differs from `before`.
    static QVariantMap changedPlayerProperties(const MprisState& before, const MprisState& after);
};
