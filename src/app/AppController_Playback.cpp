/*
 * Drives playback in both directions: commands become rate changes and seeks on the movie, and the
 * movie's notifications become updates of the sliders, time labels, buttons and menus.
 * Notifications arrive through a bridge that stamps them with the movie's serial number, and
 * handlers drop those of a movie that is no longer current. The rate being non-zero is what counts
 * as playing, while _playRate remembers the speed to resume with. The repeat range lives in the
 * main window's seek slider, where the time handler and the play command consult it. Reaching the
 * end, by playing or by seeking forward, leads on to the playlist.
 */
#include "app/AppController.h"
#include "app/AppLog.h"

#include "app/MovieNotificationBridge.h"
#include "app/PlaybackText.h"
#include "movie/MMovie.h"
#include "playlist/PlaylistController.h"
#include "ui/Artwork.h"
#include "ui/DashboardView.h"
#include "ui/MainWindow.h"
#include "ui/PlayPanel.h"
#include "ui/SeekSlider.h"
#include "view/MMovieView.h"

#include <QDebug>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using PlaybackText::stringByGotoTime;
using PlaybackText::timeString;

namespace {
// The transport buttons stay off, and the sound muted, this long after the start and
// before the end of a recording.
constexpr double kEdgeGuardSeconds = 0.3;
// Used by seekMicroForward() alone; it is a float because seekByTime() is given floats.
constexpr float kMicroSeekSeconds = 0.01f;
} // namespace

// Needs an open movie, as _movie is dereferenced. The serial is raised for each movie watched, and
// the bridge gets the new number, so notifications from before and after a change of movie can be
// told apart.
void AppController::watchMovie()
{
    mNotificationBridge = std::make_unique<MovieNotificationBridge>(*_movie, ++mMovieSerial);
    // Queued, so the handlers run from the event loop and not inside the bridge's signal. A
    // handler may close the movie and with it destroy the bridge, which a direct call could not
    // survive. The price is that a notification can arrive late, which isCurrentMovie() deals
    // with.
    const auto queued = Qt::QueuedConnection;
    MovieNotificationBridge* bridge = mNotificationBridge.get();
    connect(bridge, &MovieNotificationBridge::indexedDurationChanged, this, &AppController::movieIndexDurationChanged, queued);
    connect(bridge, &MovieNotificationBridge::rateChanged, this, &AppController::movieRateChanged, queued);
    connect(bridge, &MovieNotificationBridge::currentTimeChanged, this, &AppController::movieCurrentTimeChanged, queued);
    connect(bridge, &MovieNotificationBridge::ended, this, &AppController::movieEnded, queued);
}

// Stops new notifications; those already queued for the controller are still delivered and have to
// be filtered by serial.
void AppController::unwatchMovie()
{
    mNotificationBridge.reset();
}

// If movie 4 was closed and movie 5 opened, a late notification carries 4 while mMovieSerial is 5,
// and it is dropped. With no movie open, it is dropped whatever its number.
bool AppController::isCurrentMovie(quint64 serial) const
{
    return _movie && serial == mMovieSerial;
}

void AppController::movieIndexDurationChanged(quint64 serial)
{
    if (isCurrentMovie(serial))
        updateTimeUI();
}

void AppController::movieRateChanged(quint64 serial)
{
    if (!isCurrentMovie(serial))
        return;
    mMainWindow->movieView()->playbackRateChanged();
    updatePlayUI();
    rateChangedForMenus();
}

void AppController::movieCurrentTimeChanged(quint64 serial)
{
    if (!isCurrentMovie(serial))
        return;
    mMainWindow->movieView()->currentTimeChanged();
    const SeekSlider& slider = *mMainWindow->_seekSlider;
    // Read once, before a repeat may jump back: the dashboard, the signal and the end checks below
    // work with the time that was reached, while updateTimeUI() asks the movie again.
    const double current = _movie->currentTime();
    // The jump is limited to a running movie, so a paused one can be stepped or moved past the end
    // of the range without being pulled back.
    if (_movie->rate() != 0 && slider.repeatEnabled() && current > slider.repeatEnd())
        _movie->gotoTime(float(slider.repeatBeginning()));
    updateTimeUI();
    checkCurrTimeAction(current);
    emit movieTimeChanged(current);

    // At the start the buttons are off. Times up to 0.3 leave here early; the first later one
    // restores the sound and the buttons and goes on to the end checks.
    if (!mIsEnableControlButton) {
        if (current <= kEdgeGuardSeconds)
            return;
        _movie->setMuted(false);
        enableControlButton();
    }
    const double duration = _movie->duration();
    // In a recording of 60 seconds, 59.8 + 0.3 is past 60, so the sound goes off and the buttons
    // are disabled for the last moments.
    if (current + kEdgeGuardSeconds > duration) {
        _movie->setMuted(true);
        disableControlButton();
    }
    // Stays last, because opening another item can replace the movie the lines above work on.
    if (current >= duration)
        openNextPlaylistItem();
}

void AppController::movieEnded(quint64 serial)
{
    if (!isCurrentMovie(serial))
        return;
    qCDebug(lcApp) << "movieEnded..";
    updateTimeUI();
    updatePlayUI();
    disableControlButton();
    // Unlike the time handler, this asks the list what follows an end, and the list may answer
    // that nothing does; the finished movie then stays open with its controls updated.
    openItemAfterEnd();
}

void AppController::checkCurrTimeAction(double seconds)
{
    mDashboard.checkCurrTimeAction(seconds);
    showDashboard();
}

namespace {
// The knob and the indexed band move only when they would move by a whole point.
void showTimeOnSlider(SeekSlider& slider, const MMovie& movie, double& shownTime)
{
    slider.setEnabled(true);
    const double duration = movie.duration();
    const double current = movie.currentTime();
    if (slider.duration() != duration)
        slider.setDuration(duration);
    // A slider 600 points wide over 3600 seconds gives 1/6 point per second, so the knob moves
    // about every 6 seconds. Without a duration the factor is 0: the division is avoided and
    // neither the knob nor the band moves.
    const double pointsPerSecond = duration > 0 ? slider.width() / duration : 0;
    // The comparison is with the time last drawn, not the last one reported, so that small steps
    // add up until they make a whole point.
    if (std::fabs(current - shownTime) * pointsPerSecond >= 1) {
        slider.setCurrentTime(current);
        shownTime = current;
    }
    if (std::fabs(movie.indexedDuration() - slider.indexedDuration()) * pointsPerSecond >= 1)
        slider.setIndexedDuration(movie.indexedDuration());
}
} // namespace

void AppController::updateTimeUI()
{
    MainWindow& w = *mMainWindow;
    SeekSlider& slider = *w._seekSlider;
    if (!_movie) {
        slider.setEnabled(false);
        slider.setDuration(0);
        slider.setIndexedDuration(0);
        w._lTimeTextField->setText(PlaybackText::kNoTime);
        w._rTimeTextField->setText(PlaybackText::kNoTime);
        return;
    }
    showTimeOnSlider(slider, *_movie, _prevMovieTime);
    if (_playPanel && _playPanel->isVisible()) {
        // The panel's slider is compared with its own time. The call above may just have set
        // _prevMovieTime to the current time, and measured against that the panel's knob would not
        // move.
        double shown = _playPanel->seekSlider()->currentTime();
        showTimeOnSlider(*_playPanel->seekSlider(), *_movie, shown);
    }
    const double duration = _movie->duration();
    const double current = _movie->currentTime();
    const QString left = timeString(current);
    if (w._lTimeTextField->text() != left)
        w._lTimeTextField->setText(left);
    // Either the whole duration or the time left as a negative number: at 10 of 60 seconds the
    // latter is 10 - 60 = -50.
    const QString right = timeString(_viewDuration ? duration : current - duration);
    if (w._rTimeTextField->text() != right)
        w._rTimeTextField->setText(right);
}

void AppController::updatePlayUI()
{
    const bool playing = _movie && _movie->rate() != 0;
    setArtworkIcon(mMainWindow->mBtnPlay, playing ? QStringLiteral("play_btn_off") : QStringLiteral("play_btn_on"));
    updatePlayMenuItem(playing);
    // The playlist and the play panel may not have been created yet, so both are optional here.
    if (mPlaylistController)
        mPlaylistController->setPlaying(playing);
    if (_playPanel)
        _playPanel->setPlaying(playing);
    emit playerStateChanged();
}

void AppController::setMessage(const QString& message)
{
    mMainWindow->movieView()->setMessage(message);
}

// Does nothing when the movie already runs, so unlike playAction() it can't pause by accident; it
// also leaves the repeat range out of account.
void AppController::play()
{
    if (!_movie || _movie->rate() != 0)
        return;
    setMessage(tr("Play"));
    _movie->setRate(_playRate);
}

void AppController::pause()
{
    if (!_movie || _movie->rate() == 0)
        return;
    setMessage(tr("Pause"));
    _movie->setRate(0);
}

void AppController::playAction()
{
    if (!_movie)
        return;
    if (_movie->rate() != 0) {
        _movie->setRate(0);
        setMessage(tr("Pause"));
        return;
    }
    const SeekSlider& slider = *mMainWindow->_seekSlider;
    const double current = _movie->currentTime();
    // Starting outside the repeat range begins at its start: with a range from 20 to 30, both 12
    // and 45 go to 20. Within the range, playback resumes where it stood.
    if (slider.repeatEnabled() && (current < slider.repeatBeginning() || current > slider.repeatEnd()))
        _movie->gotoTime(float(slider.repeatBeginning()));
    _movie->setRate(_playRate);
    setMessage(tr("Play"));
}

void AppController::gotoBeginning()
{
    if (!_movie)
        return;
    setMessage(tr("Beginning"));
    _movie->gotoBeginning();
}

void AppController::gotoEnd()
{
    if (!_movie)
        return;
    setMessage(tr("End"));
    // The movie's last picture, which a recording cut by a power loss holds past its duration.
    _movie->gotoEnd();
}

void AppController::gotoTime(double time)
{
    if (!_movie)
        return;
    setMessage(stringByGotoTime(time, _movie->duration()));
    _movie->gotoTime(float(time));
}

// The index is not checked here and must be valid for _seekInterval; seekAction() passes 0 to 2.
void AppController::seekBackward(int index)
{
    if (!_movie)
        return;
    const double interval = _seekInterval[size_t(index)];
    // The limit serves the message: at 4 seconds with an interval of 10 it shows 0, while the
    // movie is given the full -10.
    const double target = std::max(_movie->currentTime() - interval, 0.0);
    setMessage(QStringLiteral("%1 %2").arg(tr("Backward %1 sec.").arg(int(interval)), stringByGotoTime(target, _movie->duration())));
    _movie->seekByTime(float(-interval));
}

void AppController::seekForward(int index)
{
    if (!_movie)
        return;
    const double interval = _seekInterval[size_t(index)];
    const double duration = _movie->duration();
    const double current = _movie->currentTime();
    // A step that reaches or passes the end moves on in the playlist and does not seek: at 55 of
    // 60 seconds, an interval of 10 gives 65 and the next item opens.
    if (duration <= current + interval) {
        disableControlButton();
        openNextPlaylistItem();
        return;
    }
    setMessage(QStringLiteral("%1 %2").arg(tr("Forward %1 sec.").arg(int(interval)),
                                           stringByGotoTime(std::min(current + interval, duration), duration)));
    _movie->seekByTime(float(interval));
}

void AppController::seekMicroForward()
{
    if (!_movie)
        return;
    const double duration = _movie->duration();
    const double current = _movie->currentTime();
    // At the end this closes the movie and shows the logo, where seekForward() would go on to the
    // next item.
    if (duration <= current + kMicroSeekSeconds) {
        closeMovie();
        mMainWindow->movieView()->showLogo();
        return;
    }
    // The message names whole seconds, and a hundredth of one shows as 0.
    setMessage(QStringLiteral("%1 %2").arg(tr("Forward %1 sec.").arg(0),
                                           stringByGotoTime(std::min(current + kMicroSeekSeconds, duration), duration)));
    _movie->seekByTime(kMicroSeekSeconds);
}

void AppController::stepBackward()
{
    if (!_movie)
        return;
    setMessage(tr("Previous Frame"));
    // Paused first, so that the movie rests on the picture it was stepped to.
    _movie->setRate(0);
    _movie->stepBackward();
}

void AppController::stepForward()
{
    if (!_movie)
        return;
    setMessage(tr("Next Frame"));
    _movie->setRate(0);
    _movie->stepForward();
}

void AppController::setSeekInterval(double interval, int index)
{
    if (index < 0 || index >= int(_seekInterval.size()))
        return;
    _seekInterval[size_t(index)] = interval;
    updateSeekMenuItems();
}

// The clamped rate is kept even with no movie open. A running movie takes it at once, by way of 0;
// a paused one stays paused and gets it from play() or playAction().
void AppController::setPlayRate(float rate)
{
    _playRate = PlaybackText::clampPlayRate(rate);
    setMessage(QStringLiteral("%1 %2x").arg(tr("Play Rate")).arg(double(_playRate), 0, 'f', 1));
    if (_movie && _movie->rate() != 0) {
        _movie->setRate(0);
        _movie->setRate(_playRate);
    }
    updateControlPanel();
}

void AppController::changePlayRate(int tag)
{
    if (tag == 1)
        setPlayRate(_playRate + 0.1f);
    else if (tag == -1)
        setPlayRate(_playRate - 0.1f);
    else if (tag == 0)
        setPlayRate(1.0f);
}

// The modifiers can change the button's tag before it is looked up. Of the resulting tags, the
// sign is the direction: 1 steps one picture, 10, 20 and 30 use seek intervals 0, 1 and 2, and 100
// goes to the end of that side. Other tags do nothing.
void AppController::seekAction(int senderTag, Qt::KeyboardModifiers modifiers)
{
    const int tag = PlaybackText::seekTagWithModifiers(senderTag, modifiers & Qt::AltModifier, modifiers & Qt::ShiftModifier,
                                                       modifiers & Qt::ControlModifier);
    switch (tag) {
    case -100: gotoBeginning(); break;
    case -30: seekBackward(2); break;
    case -20: seekBackward(1); break;
    case -10: seekBackward(0); break;
    case -1: stepBackward(); break;
    case 1: stepForward(); break;
    case 10: seekForward(0); break;
    case 20: seekForward(1); break;
    case 30: seekForward(2); break;
    case 100: gotoEnd(); break;
    default: break;
    }
}

void AppController::rangeRepeatAction(int tag)
{
    if (!_movie)
        return;
    SeekSlider& slider = *mMainWindow->_seekSlider;
    const double current = _movie->currentTime();
    if (tag < 0) {
        // Keeps the old end unless the new beginning lies past it: with a range of 20 to 30 and
        // the movie at 35, the end becomes 35 and the length 0, never negative. Without a range,
        // it runs to the end of the movie.
        const double end = slider.repeatEnabled() ? std::max(slider.repeatEnd(), current) : _movie->duration();
        slider.setRepeatRange(current, end - current);
        setMessage(tr("Range Repeat Beginning %1").arg(timeString(current)));
    } else if (tag > 0) {
        // The mirror case: an old beginning later than the new end is pulled back to it, so 20 to
        // 30 with the movie at 12 gives 12 and length 0. Without a range it starts at 0.
        const double beginning = slider.repeatEnabled() ? std::min(slider.repeatBeginning(), current) : 0;
        slider.setRepeatRange(beginning, current - beginning);
        setMessage(tr("Range Repeat End %1").arg(timeString(current)));
    } else {
        slider.clearRepeat();
        setMessage(tr("Range Repeat Clear"));
    }
}

void AppController::setRangeRepeatRange(double location, double length)
{
    mMainWindow->_seekSlider->setRepeatRange(location, length);
}

void AppController::touchBtnStop()
{
    qCDebug(lcApp) << "touchBtnStop..";
    if (!_movie)
        return;
    closeMovie();
    mMainWindow->movieView()->showLogo();
    mDashboard.touchBtnStop();
    showDashboard();
}
