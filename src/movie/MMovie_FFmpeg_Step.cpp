#include "movie/CommandSlot.h"
#include "movie/FFVideoTrack.h"
#include "movie/MMovie_FFmpeg.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

namespace {
constexpr std::chrono::milliseconds kScanPoll{3};
// A scan reads only this many packets ahead of the decoder: it ends a picture or so on.
constexpr unsigned kScanReadAhead = 16;
// Pictures closer than this part of a frame duration are the same picture.
constexpr double kSamePicture = 0.25;
// A seek that lands after the picture looked for is tried again this much further back,
// doubling each time (seeks without an index can land late).
constexpr double kFirstBackoff = 1.0;
constexpr double kAnyTime = std::numeric_limits<double>::infinity();
} // namespace

void MMovie_FFmpeg::stepBackward()
{
    _commandSlot->requestStep(-1);
}

void MMovie_FFmpeg::stepForward()
{
    _commandSlot->requestStep(1);
}

void MMovie_FFmpeg::runStep(const CommandRequest& request)
{
    const bool wasPlaying = _playAfterSeek;
    pauseFunc();
    if (wasPlaying)
        post(MMovieNotification::RateChange);
    _command = static_cast<int>(request.command);
    FFVideoTrack& main = *pickMainVideoTrack();
    takeSoughtPicture(main);
    MImageRef picture = request.command == Command::StepForward ? stepForwardFunc(main, request.steps)
                                                                 : stepBackwardFunc(main, request.steps);
    _command = static_cast<int>(Command::None);
    if (picture)
        showStill(std::move(picture));
}

// A paused seek's picture that the view has not taken yet is the current one: steps count
// from it. Taking the track mutex also waits out a hand-out that began before the pause.
void MMovie_FFmpeg::takeSoughtPicture(FFVideoTrack& main)
{
    std::lock_guard guard(_trackMutex);
    if (!_rebasePending.exchange(false))
        return;
    ImageQueue& queue = main.imageQueue();
    const auto lock = queue.lock();
    if (MImageRef picture = queue.popFront()) {
        _currentTime = picture->time();
        _stillPicture = std::move(picture);
    }
}

MImageRef MMovie_FFmpeg::stepForwardFunc(FFVideoTrack& main, int steps)
{
    MImageRef picture;
    for (int i = 0; i < steps; ++i) {
        MImageRef next = nextPicture(main);
        if (!next)
            break; // the last picture stays
        picture = std::move(next);
    }
    return picture;
}

MImageRef MMovie_FFmpeg::nextPicture(FFVideoTrack& main)
{
    // A picture the decoder could not convert never reaches the queue: decode on.
    for (;;) {
        if (MImageRef picture = popPicture(main, kAnyTime))
            return picture;
        if (!decodeFirstPicture(Interrupt::SeekOrPlay))
            return popPicture(main, kAnyTime);
    }
}

// From the key frame at or before the current picture, decode without showing up to it and
// keep the picture `steps` before it. When too few pictures lie between that key frame and
// the current one, or the demuxer landed after it, the scan starts again further back.
MImageRef MMovie_FFmpeg::stepBackwardFunc(FFVideoTrack& main, int steps)
{
    const double current = _currentTime;
    const double near = main.frameDuration() * kSamePicture;
    // At the end of the movie the current time is the duration, past the last picture on
    // screen: one step back is the picture before that one.
    const auto wanted = static_cast<size_t>(steps) + (_atEnd ? 1 : 0);
    double target = current - near;
    double backoff = kFirstBackoff;
    std::vector<double> times;
    MImageRef last;
    const auto collect = [&](MImageRef picture) {
        times.push_back(picture->time());
        last = std::move(picture);
    };
    for (;;) {
        target = std::max(target, 0.0);
        times.clear();
        last.reset();
        if (!scanPictures(main, target, current - near, collect))
            return {};
        if (times.size() >= wanted || target <= 0)
            break;
        const double earlier = times.empty() ? target : times.front() - near;
        if (earlier < target) {
            target = earlier;
        } else {
            target -= backoff;
            backoff *= 2;
        }
    }
    // At the first picture: it stays, and leaves the queue it was decoded into again.
    if (times.empty())
        return popPicture(main, current + near);
    const size_t index = times.size() - std::min(times.size(), wanted);
    if (index + 1 == times.size())
        return last;
    last.reset();
    if (!scanPictures(main, target, times[index] - near, [](MImageRef) {}))
        return {};
    return popPicture(main, kAnyTime);
}

MImageRef MMovie_FFmpeg::popPicture(FFVideoTrack& main, double before, bool* laterQueued)
{
    ImageQueue& queue = main.imageQueue();
    MImageRef picture;
    {
        const auto lock = queue.lock();
        const std::shared_ptr<MImage>& front = queue.front();
        if (laterQueued)
            *laterQueued = front && front->time() >= before;
        if (!front || front->time() >= before)
            return {};
        picture = queue.popFront();
    }
    main.wake();
    return picture;
}

// Repositions at the key frame at or before `seekTarget` and decodes on without showing:
// every picture before `until` leaves the queue through `visit`, the first one at or after
// it stays queued with all that follow. False when the demuxer refused, or a seek, a play
// or quit came first.
bool MMovie_FFmpeg::scanPictures(FFVideoTrack& main, double seekTarget, double until,
    const std::function<void(MImageRef)>& visit)
{
    // Before the first key frame a backward seek is refused; forward lands on it.
    if (!seekDemuxer(main, seekTarget, true) && !seekDemuxer(main, seekTarget, false))
        return false;
    if (!emptyQueues(false))
        return false;
    _dispatchPacket = true;
    wakeVideoTracks();
    bool endOfFile = false;
    bool reached = false;
    while (!interrupted(Interrupt::SeekOrPlay)) {
        // Drained first: every picture decoded before it is queued by then.
        const bool drained = endOfFile && main.isDrained();
        reached = visitPicturesBefore(main, until, visit) || drained;
        if (reached)
            break;
        if (endOfFile || main.packetQueue().count() >= kScanReadAhead) {
            _commandSlot->waitForRequest(kScanPoll, Interrupt::SeekOrPlay);
            continue;
        }
        switch (readFrame()) {
        case ReadResult::Read: break;
        case ReadResult::QueueFull: _commandSlot->waitForRequest(kScanPoll, Interrupt::SeekOrPlay); break;
        case ReadResult::EndOfFile: endOfFile = queueDrainMarkers(Interrupt::SeekOrPlay); break;
        }
    }
    _dispatchPacket = false;
    return reached;
}

// True when a picture at or after `until` is at the front of the queue.
bool MMovie_FFmpeg::visitPicturesBefore(FFVideoTrack& main, double until, const std::function<void(MImageRef)>& visit)
{
    bool reached = false;
    while (MImageRef picture = popPicture(main, until, &reached))
        visit(std::move(picture));
    return reached;
}

void MMovie_FFmpeg::showStill(MImageRef picture)
{
    {
        std::lock_guard guard(_trackMutex);
        _currentTime = picture->time();
        _atEnd = false;
        _stillPicture = std::move(picture);
    }
    post(MMovieNotification::CurrentTime);
}
