/*
 * Tells whether a movie's AC-3 or DTS track can go out undecoded, from the stored result of the
 * last sink test, the user's default and the movie's own support. The constructor runs the first
 * test, and retestDevice() replaces its result. A device change seen here only runs the callback
 * given to watchDeviceChanges(), so whoever gets it must call retestDevice() to have a new answer.
 */
#include "platform/DigitalAudioOut_ALSA.h"

#include "movie/AlsaDigitalDevice.h"
#include "movie/CodecId.h"
#include "movie/MMovie.h"
#include "movie/MTrack.h"
#include "platform/AlsaCardWatcher.h"
#include "platform/AlsaErrorLog.h"
#include "prefs/UserDefaults.h"

#include <QDir>
#include <QFileSystemWatcher>

#include <algorithm>

namespace {
// Cards appear and disappear here; without any, the folder itself may come later.
const QString kSoundDevices = QStringLiteral("/dev/snd");

bool hasTrackOf(const MMovie& movie, CodecId codec)
{
    const auto& tracks = movie.audioTracks();
    return std::any_of(tracks.begin(), tracks.end(), [codec](const auto& track) { return track->codecId() == codec; });
}
} // namespace

DigitalAudioOut_ALSA::DigitalAudioOut_ALSA(const UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , mDefaults(defaults)
{
    routeAlsaErrorsToLog();
    retestDevice();
}

bool DigitalAudioOut_ALSA::isCurrentlyDigitalAudioOut(const MMovie* movie) const
{
    if (!movie || !mSupportsDigital || !mDefaults.boolForKey(QStringLiteral("AutodetectDigitalAudioOut")))
        return false;
    // Track and support are paired by codec: a movie with only a DTS track gives false when it
    // supports AC-3 output alone.
    return (hasTrackOf(*movie, kCodecIdAC3) && movie->supportsAC3DigitalOut())
        || (hasTrackOf(*movie, kCodecIdDTS) && movie->supportsDTSDigitalOut());
}

bool DigitalAudioOut_ALSA::retestDevice()
{
    mSupportsDigital = AlsaDigitalDevice::hasDecodingSink();
    return mSupportsDigital;
}

void DigitalAudioOut_ALSA::watchDeviceChanges(std::function<void()> changed)
{
    mChanged = std::move(changed);
    // A second call only swaps the callback: the watchers are built once, and notify reads
    // mChanged at the time it runs.
    if (mWatcher)
        return;
    const auto notify = [this] {
        if (mChanged)
            mChanged();
    };
    mCards = new AlsaCardWatcher(this);
    mCards->rescan();
    connect(mCards, &AlsaCardWatcher::sinksChanged, this, notify);
    mWatcher = new QFileSystemWatcher(this);
    mWatcher->addPath(QDir(kSoundDevices).exists() ? kSoundDevices : QStringLiteral("/dev"));
    connect(mWatcher, &QFileSystemWatcher::directoryChanged, this, [this, notify] {
        // When the watch began on /dev, the sound folder is added as soon as it is seen.
        if (!mWatcher->directories().contains(kSoundDevices) && QDir(kSoundDevices).exists())
            mWatcher->addPath(kSoundDevices);
        mCards->rescan();
        notify();
    });
}
