/*
 * Passes enabling and volume on from a track descriptor to its engine object, and reports enabling
 * changes to the movie when one is set. Without an engine object a track reads as disabled, at
 * volume 1.
 */
#include "movie/MTrack.h"

#include "movie/MMovie.h"
#include "movie/MTrackImpl.h"

MTrack::MTrack(std::shared_ptr<MTrackImpl> impl)
    : mImpl(std::move(impl))
{
}

MTrack::~MTrack() = default;

void MTrack::setImpl(std::shared_ptr<MTrackImpl> impl)
{
    mImpl = std::move(impl);
}

bool MTrack::isEnabled() const
{
    return mImpl && mImpl->isEnabled();
}

void MTrack::setEnabled(bool enabled)
{
    if (mImpl)
        mImpl->setEnabled(enabled);
    if (!mMovie)
        return;
    if (enabled)
        mMovie->trackEnabled(*this);
    else
        mMovie->trackDisabled(*this);
}

float MTrack::volume() const
{
    return mImpl ? mImpl->volume() : 1.0f;
}

void MTrack::setVolume(float volume)
{
    if (mImpl)
        mImpl->setVolume(volume);
}
