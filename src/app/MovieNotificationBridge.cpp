/*
 * Registers as a movie's observer for its whole lifetime and re-emits each notification as a
 * signal carrying the serial instead of the movie.
 */
#include "app/MovieNotificationBridge.h"

#include "movie/MMovie.h"

MovieNotificationBridge::MovieNotificationBridge(MMovie& movie, quint64 serial, QObject* parent)
    : QObject(parent)
    , mMovie(movie)
    , mSerial(serial)
{
    mMovie.addObserver(this);
}

MovieNotificationBridge::~MovieNotificationBridge()
{
    // The destructor still uses the movie, so the movie must outlive its bridge.
    mMovie.removeObserver(this);
}

void MovieNotificationBridge::movieIndexedDurationChanged(MMovie&)
{
    emit indexedDurationChanged(mSerial);
}

void MovieNotificationBridge::movieRateChanged(MMovie&)
{
    emit rateChanged(mSerial);
}

void MovieNotificationBridge::movieCurrentTimeChanged(MMovie&)
{
    emit currentTimeChanged(mSerial);
}

void MovieNotificationBridge::movieEnded(MMovie&)
{
    emit ended(mSerial);
}
