#include "movie/CommandSlot.h"
#include "movie/FFVideoTrack.h"
#include "movie/MMovie_FFmpeg.h"

#include <algorithm>
#include <chrono>
#include <cmath>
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
// keep the picture `steps` before it.
MImageRef MMovie_FFmpeg::stepBackwardFunc(FFVideoTrack& main, int steps)
{
    const double current = _currentTime;
    const double near = main.frameDuration() * kSamePicture;
    // At the end of the movie the current time is the duration, past the last picture on
    // screen: one step back is the picture before that one.
    const auto wanted = static_cast<size_t>(steps) + (_atEnd ? 1 : 0);
    PictureScan scan;
    if (!scanBack(main, current - near, current - near, wanted, Interrupt::SeekOrPlay, scan))
        return {};
    // At the first picture: it stays, and leaves the queue it was decoded into again.
    if (scan.times.empty())
        return popPicture(main, current + near);
    const size_t index = scan.times.size() - std::min(scan.times.size(), wanted);
    if (index + 1 == scan.times.size())
        return std::move(scan.last);
    scan.last.reset();
    if (!scanPictures(main, scan.from, scan.times[index] - near, Interrupt::SeekOrPlay, [](MImageRef) {}))
        return {};
    return popPicture(main, kAnyTime);
}

void MMovie_FFmpeg::seekPicture(double target)
{
    if (!std::isinf(target) && !reachable(target))
        return;
    if (MImageRef picture = pictureAt(*pickMainVideoTrack(), target))
        showStill(std::move(picture));
}

// The picture on the screen at `time`: the last one at or before it, decoded from the key
// frame before it, or the first picture of the movie. The last picture is looked for from
// the key frame before the duration, which a power cut may have left short or long.
MImageRef MMovie_FFmpeg::pictureAt(FFVideoTrack& main, double time)
{
    const double until = time + main.frameDuration() * kSamePicture;
    PictureScan scan;
    if (!scanBack(main, std::min<double>(until, duration()), until, 1, Interrupt::Seek, scan))
        return {};
    return scan.last ? std::move(scan.last) : popPicture(main, kAnyTime);
}

// Decodes without showing the pictures before `until`, from the key frame at or before
// `from`. When fewer than `wanted` come out, or the demuxer landed after `from`, the scan
// starts again further back, down to the start of the movie.
bool MMovie_FFmpeg::scanBack(FFVideoTrack& main, double from, double until, size_t wanted, Interrupt by, PictureScan& scan)
{
    const double near = main.frameDuration() * kSamePicture;
    const auto collect = [&scan](MImageRef picture) {
        scan.times.push_back(picture->time());
        scan.last = std::move(picture);
    };
    double backoff = kFirstBackoff;
    scan.from = from;
    for (;;) {
        scan.from = std::max(scan.from, 0.0);
        scan.times.clear();
        scan.last.reset();
        if (!scanPictures(main, scan.from, until, by, collect))
            return false;
        if (scan.times.size() >= wanted || scan.from <= 0)
            return true;
        const double earlier = scan.times.empty() ? scan.from : scan.times.front() - near;
        if (earlier < scan.from) {
            scan.from = earlier;
        } else {
            scan.from -= backoff;
            backoff *= 2;
        }
    }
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
// it stays queued with all that follow. False when the demuxer refused, or a request that
// interrupts `by` or quit came first.
bool MMovie_FFmpeg::scanPictures(FFVideoTrack& main, double seekTarget, double until, Interrupt by,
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
    while (!interrupted(by)) {
        // Drained first: every picture decoded before it is queued by then.
        const bool drained = endOfFile && main.isDrained();
        reached = visitPicturesBefore(main, until, visit) || drained;
        if (reached)
            break;
        if (endOfFile || main.packetQueue().count() >= kScanReadAhead) {
            _commandSlot->waitForRequest(kScanPoll, by);
            continue;
        }
        switch (readFrame()) {
        case ReadResult::Read: break;
        case ReadResult::QueueFull: _commandSlot->waitForRequest(kScanPoll, by); break;
        case ReadResult::EndOfFile: endOfFile = queueDrainMarkers(by); break;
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
    extendDuration(picture->time(), _mainVideoTrack.load()->frameDuration());
    {
        std::lock_guard guard(_trackMutex);
        _currentTime = picture->time();
        _atEnd = false;
        _stillPicture = std::move(picture);
    }
    postDecodedTime();
}

// A recording cut by a power loss holds pictures past the duration its header or its chunk
// count gives: the movie lasts at least until its last picture decoded ends, so that those
// pictures are reached and none of them is taken for the end of the movie.
void MMovie_FFmpeg::extendDuration(double pictureTime, double frameDuration)
{
    const double end = pictureTime + frameDuration;
    float duration = _duration;
    while (end > duration + frameDuration * kSamePicture) {
        if (_duration.compare_exchange_weak(duration, static_cast<float>(end))) {
            _durationGrew = true;
            return;
        }
    }
}
