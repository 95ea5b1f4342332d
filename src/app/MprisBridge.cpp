/*
 * Links the application controller to the media player service on the bus. Commands from the bus
 * become controller calls; in the other direction, the controller's state signal publishes a
 * complete new state. Clock updates are not published but compared with a prediction from the last
 * time, the elapsed time and the rate, and only a jump is reported. Each publication restarts that
 * prediction.
 */
#include "app/MprisBridge.h"

#include "app/AppController.h"
#include "dashcam/GpsTrack.h"
#include "movie/MMovie.h"
#include "platform/MprisService.h"
#include "playlist/Playlist.h"
#include "prefs/UserDefaults.h"
#include "ui/MainWindow.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// A clock this far from where playing would have taken it was moved by a seek.
constexpr double kJumpSeconds = 0.5;

// Walks the fixes in order and stops at the first with a position. The start of the recording
// comes from the first valid time on the way, less that point's offset: a point at second 3
// stamped 10:00:05 gives 10:00:02.
void fillRecordingFacts(MprisState& state, const TelemetryTrack& telemetry)
{
    for (const GpsTrackPoint& point : telemetry.fixes) {
        if (state.contentCreated.isEmpty() && point.time.isValid())
            state.contentCreated = point.time.addSecs(-point.second).toString(Qt::ISODate);
        if (point.hasFix) {
            state.place = QStringLiteral("%1, %2").arg(point.position.latitude, 0, 'f', 6).arg(point.position.longitude, 0, 'f', 6);
            return;
        }
    }
}

} // namespace

MprisBridge::MprisBridge(AppController& controller, UserDefaults& defaults, const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , mController(controller)
    , mDefaults(defaults)
    , mService(std::make_unique<MprisService>(*this, bus))
{
    connect(&controller, &AppController::playerStateChanged, this, &MprisBridge::publishState);
    connect(&controller, &AppController::movieTimeChanged, this, &MprisBridge::movieTimeChanged);
    // Publishes once at the start, so the service has a state before the controller's first
    // signal.
    publishState();
}

MprisBridge::~MprisBridge() = default;

MprisState MprisBridge::currentState()
{
    MprisState state;
    const MMovie* movie = mController.movie();
    // The pointer is only compared, not followed, so it may outlive its movie. Closing stores null
    // without counting: a first movie, a close and a second movie give track numbers 1, 1 and 2.
    if (movie != mLastMovie) {
        mLastMovie = movie;
        if (movie)
            ++mTrackNumber;
    }
    const bool hasItems = mController.displayPlaylist().count() > 0;
    state.canGoNext = hasItems;
    state.canGoPrevious = hasItems;
    // The stored volume stands in while no movie is open; an open movie's own volume replaces it
    // below.
    state.volume = mDefaults.floatForKey(QStringLiteral("Volume"));
    if (!movie)
        return state;
    state.status = movie->rate() != 0 ? MprisState::Status::Playing : MprisState::Status::Paused;
    state.trackNumber = mTrackNumber;
    state.url = mController.movieURL();
    state.title = state.url.fileName();
    // The length is published in microseconds, so 12.5 seconds becomes 12500000.
    state.lengthUs = qint64(std::llround(double(movie->duration()) * 1e6));
    // A paused movie has rate 0, which is told by the status; the rate field keeps the service's
    // present value instead.
    state.rate = movie->rate() != 0 ? double(movie->rate()) : mService->state().rate;
    state.volume = double(movie->volume());
    fillRecordingFacts(state, mController.telemetry());
    return state;
}

void MprisBridge::publishState()
{
    mService->publish(currentState());
    // Playing starts, stops or another movie opens: the clock goes on from here.
    mLastTime = position();
    mSinceLastTime.start();
}

// At rate 1 with 10.0 as the last time and 0.2 seconds gone, 10.2 is expected: 10.4 passes as
// normal play, while 30 is signalled as a seek.
void MprisBridge::movieTimeChanged(double seconds)
{
    // restart() returns the milliseconds since the last update and begins the next interval in one
    // step.
    const double elapsed = mSinceLastTime.restart() / 1000.0;
    const MMovie* movie = mController.movie();
    const double expected = mLastTime + elapsed * (movie ? double(movie->rate()) : 0.0);
    mLastTime = seconds;
    if (std::fabs(seconds - expected) > kJumpSeconds)
        mService->seeked(seconds);
}

void MprisBridge::raise()
{
    MainWindow* window = mController.mainWindow();
    window->showNormal();
    window->raise();
    window->activateWindow();
}

void MprisBridge::quit()
{
    // Queued, so the current call returns before the application begins to quit.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void MprisBridge::play()
{
    mController.play();
}

void MprisBridge::pause()
{
    mController.pause();
}

void MprisBridge::playPause()
{
    mController.playAction();
}

void MprisBridge::stop()
{
    mController.touchBtnStop();
}

void MprisBridge::next()
{
    mController.openNextPlaylistItem();
}

void MprisBridge::previous()
{
    mController.openPrevPlaylistItem();
}

void MprisBridge::seekBy(double seconds)
{
    const MMovie* movie = mController.movie();
    if (!movie)
        return;
    // At 50 of 60 seconds, a step of 15 gives 65 and opens the next item; a step of -70 gives -20,
    // which is raised to 0.
    const double target = double(movie->currentTime()) + seconds;
    // Past the end is the next track, as the interface defines it.
    if (target > double(movie->duration())) {
        mController.openNextPlaylistItem();
        return;
    }
    mController.gotoTime(std::max(target, 0.0));
}

void MprisBridge::setPosition(double seconds)
{
    mController.gotoTime(seconds);
}

void MprisBridge::setVolume(double volume)
{
    // The player's own volume, whichever one the volume keys change.
    const bool systemFirst = mDefaults.boolForKey(QStringLiteral("UpdateSystemVolume"));
    mController.setVolume(float(volume), systemFirst ? Qt::AltModifier : Qt::NoModifier);
}

void MprisBridge::setRate(double rate)
{
    mController.setPlayRate(float(rate));
}

void MprisBridge::openFile(const QString& path)
{
    mController.openPathsFromSystem({path});
}

// Gives 0 when no movie is open, which publishState also takes as its starting time.
double MprisBridge::position() const
{
    const MMovie* movie = mController.movie();
    return movie ? double(movie->currentTime()) : 0.0;
}
