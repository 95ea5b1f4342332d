/*
 * Answers D-Bus requests about playback from two sources: most properties come from the state last
 * published to the service, while commands and the current position go to its delegate. Numbers,
 * track ids and URIs from clients are checked here first; unusable ones are dropped without an
 * error reply. The bus side counts in microseconds, the delegate in seconds.
 */
#include "platform/MprisPlayerAdaptor.h"

#include "platform/MprisPlayerDelegate.h"
#include "platform/MprisService.h"

#include <QUrl>

#include <cmath>

namespace {
constexpr double kMicroseconds = 1e6;
} // namespace

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService* service)
    : QDBusAbstractAdaptor(service)
    , mService(service)
{
    // Property changes are signalled by the service itself, with only what changed.
    setAutoRelaySignals(false);
}

QVariant MprisPlayerAdaptor::property(const char* name) const
{
    return mService->state().playerProperties().value(QLatin1String(name));
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    return mService->state().playbackStatus();
}

double MprisPlayerAdaptor::rate() const
{
    return mService->state().rate;
}

void MprisPlayerAdaptor::setRate(double rate)
{
    // The interface asks for a rate of 0 to act as Pause; other values outside the range
    // are not errors but are ignored.
    if (rate == 0) {
        mService->delegate().pause();
        return;
    }
    // With limits of 0.1 and 4.0, a rate of 0.05 or -1 is dropped and 4.0 passes. NaN would slip
    // through both comparisons, hence the separate test.
    if (!std::isfinite(rate) || rate < minimumRate() || rate > maximumRate())
        return;
    mService->delegate().setRate(rate);
}

double MprisPlayerAdaptor::minimumRate() const
{
    return property("MinimumRate").toDouble();
}

double MprisPlayerAdaptor::maximumRate() const
{
    return property("MaximumRate").toDouble();
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return mService->state().metadata();
}

double MprisPlayerAdaptor::volume() const
{
    return mService->state().volume;
}

void MprisPlayerAdaptor::setVolume(double volume)
{
    if (!std::isfinite(volume))
        return;
    // A negative volume becomes 0 instead of being dropped; no upper limit is applied here.
    mService->delegate().setVolume(std::max(volume, 0.0));
}

qlonglong MprisPlayerAdaptor::position() const
{
    if (!mService->state().hasMovie())
        return 0;
    // Read live from the delegate, since the state holds no position: 1.5 s becomes 1500000.
    return qlonglong(std::llround(mService->delegate().position() * kMicroseconds));
}

bool MprisPlayerAdaptor::canGoNext() const
{
    return mService->state().canGoNext;
}

bool MprisPlayerAdaptor::canGoPrevious() const
{
    return mService->state().canGoPrevious;
}

bool MprisPlayerAdaptor::canPlay() const
{
    return mService->state().hasMovie();
}

bool MprisPlayerAdaptor::canPause() const
{
    return mService->state().hasMovie();
}

bool MprisPlayerAdaptor::canSeek() const
{
    return mService->state().hasMovie();
}

void MprisPlayerAdaptor::Next()
{
    // A client may call this without having read CanGoNext, so the capability is tested again.
    if (canGoNext())
        mService->delegate().next();
}

void MprisPlayerAdaptor::Previous()
{
    if (canGoPrevious())
        mService->delegate().previous();
}

void MprisPlayerAdaptor::Pause()
{
    mService->delegate().pause();
}

void MprisPlayerAdaptor::PlayPause()
{
    mService->delegate().playPause();
}

void MprisPlayerAdaptor::Stop()
{
    mService->delegate().stop();
}

void MprisPlayerAdaptor::Play()
{
    mService->delegate().play();
}

void MprisPlayerAdaptor::Seek(qlonglong offset)
{
    // The offset is relative and may be negative: -5000000 goes back 5 s. It is not limited to the
    // movie's length here.
    if (canSeek())
        mService->delegate().seekBy(double(offset) / kMicroseconds);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position)
{
    // A request for another track than the one playing is stale and ignored, as is a
    // position outside the track.
    const MprisState& state = mService->state();
    // Both ends count as inside: with a lengthUs of 60000000, that value passes and 60000001 does
    // not.
    if (!canSeek() || trackId.path() != state.trackId() || position < 0 || position > state.lengthUs)
        return;
    mService->delegate().setPosition(double(position) / kMicroseconds);
}

void MprisPlayerAdaptor::OpenUri(const QString& uri)
{
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile())
        return;
    mService->delegate().openFile(url.toLocalFile());
}
