#pragma once

#include "movie/MMovieObserver.h"

#include <QObject>

// Carries a movie's notifications from the engine threads to the GUI thread as queued
// signals. Each bridge serves one movie; its serial lets the receiver drop what a closed
// movie posted after it was replaced.
class MovieNotificationBridge : public QObject, public MMovieObserver {
    Q_OBJECT
public:
    MovieNotificationBridge(MMovie& movie, quint64 serial, QObject* parent = nullptr);
    ~MovieNotificationBridge() override;

    quint64 serial() const { return mSerial; }

    void movieIndexedDurationChanged(MMovie&) override;
    void movieRateChanged(MMovie&) override;
    void movieCurrentTimeChanged(MMovie&) override;
    void movieEnded(MMovie&) override;

signals:
    void indexedDurationChanged(quint64 serial);
    void rateChanged(quint64 serial);
    void currentTimeChanged(quint64 serial);
    void ended(quint64 serial);

private:
    MMovie& mMovie;
    const quint64 mSerial;
};
