#include "movie/CommandRequest.h"
#include "movie/FFVideoTrack.h"
#include "movie/MMovie_FFmpeg.h"
#include "movie/PictureClock.h"
#include "movie/PlayLock.h"

#include <utility>

MImageRef MMovie_FFmpeg::nextImage(double displayHostTime)
{
    MImageRef shown;
    int picturesTaken = 0;
    // Counted until its notifications are out, so that the end of the movie is posted after
    // those of the last picture.
    ++_handOutsInFlight;
    {
        std::lock_guard guard(_trackMutex);
        if (!_quitRequested && _mainVideoTrack)
            shown = handOut(displayHostTime, picturesTaken);
    }
    for (int i = 0; i < picturesTaken; ++i)
        post(MMovieNotification::CurrentTime);
    --_handOutsInFlight;
    return shown;
}

namespace {
// The sound follows the clock, so a picture trailing it by more than the lip-sync tolerance
// is passed over; one within it is shown late and the next follows at the next refresh.
constexpr double kSkipLateness = 0.04;
} // namespace

// One due picture leaves the queue per hand-out unless it trails the clock by more than
// kSkipLateness: a refresh that comes a little late skips nothing, a stall catches up at
// once. The first picture after a seek or the open re-bases the clock, also while paused,
// where it is the only one shown; when play starts it is a still until the clock may run.
MImageRef MMovie_FFmpeg::handOut(double hostTime, int& picturesTaken)
{
    const bool playing = _dispatchNextImage;
    if (playing)
        _stillPicture.reset();
    if (!playing && !_rebasePending) {
        _clock->setOrigin(hostTime >= 0 ? hostTime - _currentTime : 0);
        // A stepped picture goes out once; without a display time it stays for the next ask.
        return hostTime < 0 ? _stillPicture : std::exchange(_stillPicture, nullptr);
    }
    FFVideoTrack* track = playing ? pickMainVideoTrack() : _mainVideoTrack.load();
    PlayLock::Step step(*_playLock);
    if (!step.entered())
        return {};
    if (playing && hostTime >= 0 && !_rebasePending && _startGate.isHeld() && !mayStartClock(*track, hostTime)) {
        _clock->setOrigin(hostTime - _currentTime);
        return {};
    }
    MImageRef shown;
    {
        ImageQueue& queue = track->imageQueue();
        const auto lock = queue.lock();
        while (const std::shared_ptr<MImage>& front = queue.front()) {
            const double time = front->time();
            if (hostTime < 0) {
                shown = front;
                _currentTime = time;
                break;
            }
            if (_rebasePending.exchange(false))
                _clock->rebase(hostTime, time);
            else if (!_clock->isDue(time, hostTime))
                break;
            shown = queue.popFront();
            // Play may end at the end of the file before the view took the last pictures:
            // they still go out, late, and the movie stays at its end.
            if (!_atEnd)
                _currentTime = time;
            ++picturesTaken;
            if (!playing || _clock->movieTime(hostTime) - time < kSkipLateness)
                break;
        }
    }
    if (picturesTaken > 0)
        track->wake();
    if (hostTime < 0) {
        _clock->setOrigin(0);
        return shown;
    }
    if (shown)
        _clock->setOrigin(_clock->origin() - _avFineTuningTime.exchange(0));
    else if (playing && _command == static_cast<int>(Command::None))
        _clock->setOrigin(hostTime - _currentTime);
    return shown;
}

// The clock runs on from the picture on the screen, so the next one follows a frame later.
// A seek's picture may be out before the command thread plays on: the wait counts from then.
bool MMovie_FFmpeg::mayStartClock(FFVideoTrack& track, double hostTime)
{
    // Play that ended at the end of the file while held leaves the last pictures to show.
    if (_command != static_cast<int>(Command::Play) && !_atEnd)
        return false;
    const ImageQueue& queue = track.imageQueue();
    if (!_startGate.mayStart(hostTime, queue.count(), track.isDrained() || !queue.hasRoom()))
        return false;
    _clock->setOrigin(hostTime - _currentTime);
    return true;
}
