#include "movie/CommandSlot.h"
#include "movie/FFAudioTrack.h"
#include "movie/FFVideoTrack.h"
#include "movie/MMovie_FFmpeg.h"
#include "movie/MovieLog.h"
#include "movie/PlayLock.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <chrono>
#include <cmath>

namespace {
using std::chrono::milliseconds;
// The reader's pause when the queues are full: short while a seek waits for its picture.
constexpr milliseconds kPlayPoll{10};
constexpr milliseconds kSeekPoll{3};
// At the end of the file, a drain that makes no progress for this long is over.
constexpr auto kDrainStall = std::chrono::seconds(1);
// Until the first picture after the open or a seek is decoded, reading stays this few packets
// ahead of the decoder: reading further only takes the processor from decoding it.
constexpr unsigned kPacketsAheadOfFirstPicture = 8;
// The longest a seek past the indexed part waits for the indexer.
constexpr auto kIndexerWait = std::chrono::seconds(2);
} // namespace

void MMovie_FFmpeg::playThreadFunc()
{
    while (!_quitRequested) {
        const std::optional<CommandRequest> request = _commandSlot->take();
        if (!request)
            break;
        execute(*request);
    }
    _running = false;
}

void MMovie_FFmpeg::execute(const CommandRequest& request)
{
    switch (request.command) {
    case Command::Seek: runSeek(request); return;
    case Command::Play: runPlay(); return;
    case Command::Pause: pauseFunc(); return;
    case Command::StepBackward:
    case Command::StepForward: runStep(request); return;
    case Command::None: return;
    }
}

void MMovie_FFmpeg::runSeek(const CommandRequest& request)
{
    _command = static_cast<int>(Command::Seek);
    const bool toEnd = std::isinf(request.seekTime);
    if (resumesPlay(request))
        seekFunc(toEnd ? duration() : request.seekTime, request.backward || toEnd);
    else
        seekPicture(request.seekTime);
    _command = static_cast<int>(Command::None);
    _commandSlot->finishedSeek();
    if (_fileEnded && !_movieEndNotificationPosted.exchange(true))
        post(MMovieNotification::End);
    if (_quitRequested)
        return;
    if (_commandSlot->hasRequest()) {
        // A newer request goes first; a play or pause given with this seek still counts.
        _commandSlot->keepIntent(request.afterSeek);
        return;
    }
    switch (request.afterSeek) {
    case Command::Play: runPlay(); return;
    case Command::Pause: pauseFunc(); return;
    default:
        if (_playAfterSeek)
            runPlay();
        return;
    }
}

bool MMovie_FFmpeg::resumesPlay(const CommandRequest& request) const
{
    return request.afterSeek == Command::Play || (request.afterSeek == Command::None && _playAfterSeek);
}

void MMovie_FFmpeg::runPlay()
{
    if (_atEnd) {
        _command = static_cast<int>(Command::Seek);
        seekFunc(0, true);
        _command = static_cast<int>(Command::None);
    }
    _command = static_cast<int>(Command::Play);
    post(MMovieNotification::RateChange);
    const bool reachedEnd = playFunc();
    _command = static_cast<int>(Command::None);
    if (_quitRequested)
        return;
    if (!reachedEnd) {
        if (_commandSlot->pauseWaiting())
            post(MMovieNotification::RateChange);
        return;
    }
    _currentTime = duration();
    _atEnd = true;
    _movieEndNotificationPosted = true;
    post(MMovieNotification::CurrentTime);
    post(MMovieNotification::End);
}

bool MMovie_FFmpeg::playFunc()
{
    _playAfterSeek = true;
    _dispatchPacket = true;
    if (!_dispatchNextImage)
        _startGate.hold();
    _dispatchNextImage = true;
    wakeVideoTracks();
    while (!_quitRequested && !_commandSlot->hasRequest()) {
        pickMainVideoTrack();
        switch (readFrame()) {
        case ReadResult::Read: break;
        case ReadResult::QueueFull: _commandSlot->waitForRequest(kPlayPoll); break;
        case ReadResult::EndOfFile: return drainAfterEndOfFile();
        }
    }
    return false;
}

void MMovie_FFmpeg::pauseFunc()
{
    _command = static_cast<int>(Command::Pause);
    _dispatchPacket = false;
    _playAfterSeek = false;
    _dispatchNextImage = false;
    _command = static_cast<int>(Command::None);
}

bool MMovie_FFmpeg::interrupted(Interrupt by) const
{
    return _quitRequested || _commandSlot->hasRequest(by);
}

bool MMovie_FFmpeg::queueDrainMarkers(Interrupt by)
{
    for (const auto& video : _videoEngineTracks) {
        if (!video->isEnabled())
            continue;
        while (!video->putDrain()) {
            if (interrupted(by))
                return false;
            _commandSlot->waitForRequest(kPlayPoll, by);
        }
    }
    return true;
}

// The end of the file is the end of the movie only once the main track's last pictures
// were decoded and shown. Nothing moving for kDrainStall (no view asking) ends it too.
bool MMovie_FFmpeg::drainAfterEndOfFile()
{
    if (!queueDrainMarkers(Interrupt::AnyRequest))
        return false;
    auto lastProgress = std::chrono::steady_clock::now();
    unsigned lastState = ~0u;
    while (!_quitRequested && !_commandSlot->hasRequest()) {
        FFVideoTrack* main = _mainVideoTrack;
        const unsigned queued = main->imageQueue().count();
        const unsigned packets = main->packetQueue().count();
        if (packets == 0 && main->isDrained() && queued == 0 && _handOutsInFlight == 0)
            return true;
        const unsigned state = queued + (packets << 8) + (main->isDrained() ? 1u << 24 : 0);
        const auto now = std::chrono::steady_clock::now();
        if (state != lastState) {
            lastState = state;
            lastProgress = now;
        } else if (now - lastProgress > kDrainStall) {
            return true;
        }
        _commandSlot->waitForRequest(kPlayPoll);
    }
    return false;
}

// A file can be sought within its indexed part only; a target past the duration is the end
// of the movie (false).
bool MMovie_FFmpeg::reachable(double& target)
{
    waitForIndexer(target);
    if (isIndexing() && target > _indexedDuration && _indexedDuration < duration())
        target = _indexedDuration;
    if (target <= duration())
        return true;
    _fileEnded = true;
    return false;
}

// Reopening a recording at its last place comes right after the open, before the indexer
// got there; it reads far faster than real time, so a short wait usually spares the jump
// back to the indexed part.
void MMovie_FFmpeg::waitForIndexer(double target)
{
    const auto deadline = std::chrono::steady_clock::now() + kIndexerWait;
    while (isIndexing() && target > _indexedDuration && _indexedDuration < duration() && !interrupted(Interrupt::Seek)
        && std::chrono::steady_clock::now() < deadline)
        _commandSlot->waitForRequest(kSeekPoll, Interrupt::Seek);
}

// While playing, a seek lands on a key frame and play goes on from there.
void MMovie_FFmpeg::seekFunc(double target, bool forceBackward)
{
    if (!reachable(target))
        return;
    FFVideoTrack* main = pickMainVideoTrack();
    const bool backward = forceBackward || target <= _lastDecodedTime;
    if (!seekDemuxer(*main, target, backward)) {
        movieLog("seek to %.3f refused; the position stays", target);
        return;
    }
    if (!emptyQueues(true))
        return;
    _atEnd = false;
    // Only a newer seek or a play cuts it short: a pause or a step waits for the picture.
    decodeFirstPicture(Interrupt::SeekOrPlay);
}

// Until the main track decodes its next picture; at the end of the file the decoder is
// drained for it. Decoding stops at that picture.
bool MMovie_FFmpeg::decodeFirstPicture(Interrupt by)
{
    _seekComplete = false;
    _seeking = true;
    _dispatchPacket = true;
    wakeVideoTracks();
    bool endOfFile = false;
    while (!_seekComplete && !interrupted(by)) {
        if (endOfFile) {
            if (_mainVideoTrack.load()->isDrained())
                break;
            _commandSlot->waitForRequest(kSeekPoll, by);
            continue;
        }
        switch (readFrame()) {
        case ReadResult::Read: break;
        case ReadResult::QueueFull: _commandSlot->waitForRequest(kSeekPoll, by); break;
        case ReadResult::EndOfFile: endOfFile = queueDrainMarkers(by); break;
        }
    }
    const bool decoded = _seekComplete;
    _dispatchPacket = false;
    _seeking = false;
    _seekComplete = false;
    return decoded;
}

// A refused forward seek is tried backward; a refused backward seek leaves the position.
bool MMovie_FFmpeg::seekDemuxer(FFVideoTrack& main, double target, bool backward)
{
    const int64_t timestamp = main.timestampFromSeconds(target);
    std::lock_guard guard(_frameReadMutex);
    int result = av_seek_frame(_formatContext.get(), main.streamIndex(), timestamp, backward ? AVSEEK_FLAG_BACKWARD : 0);
    if (result < 0 && !backward)
        result = av_seek_frame(_formatContext.get(), main.streamIndex(), timestamp, AVSEEK_FLAG_BACKWARD);
    return result >= 0;
}

// A seek shows the first picture at the new place even while paused; a step's scan shows
// none of the pictures it decodes.
bool MMovie_FFmpeg::emptyQueues(bool showFirstPicture)
{
    if (!_playLock->lock(_quitRequested))
        return false;
    clearAVData();
    _rebasePending = showFirstPicture;
    _awaitingPicture = showFirstPicture;
    if (showFirstPicture)
        _startGate.hold();
    _playLock->unlock();
    std::lock_guard guard(_trackMutex);
    _stillPicture.reset();
    return true;
}

void MMovie_FFmpeg::clearAVData()
{
    for (const auto& video : _videoEngineTracks)
        video->clearQueue();
    for (const auto& audio : _audioEngineTracks)
        audio->clearQueue();
}

MMovie_FFmpeg::ReadResult MMovie_FFmpeg::readFrame()
{
    const bool awaitingPicture = _awaitingPicture;
    for (const auto& video : _videoEngineTracks) {
        if (!video->isEnabled())
            continue;
        if (video->isQueueFull() || (awaitingPicture && video->packetQueue().count() >= kPacketsAheadOfFirstPicture))
            return ReadResult::QueueFull;
    }
    int result;
    {
        std::lock_guard guard(_frameReadMutex);
        result = av_read_frame(_formatContext.get(), _readPacket);
    }
    if (result == AVERROR(EAGAIN))
        return ReadResult::QueueFull;
    if (result < 0)
        return ReadResult::EndOfFile;
    for (const auto& video : _videoEngineTracks) {
        if (video->isEnabled() && video->streamIndex() == _readPacket->stream_index) {
            video->putPacket(_readPacket);
            break;
        }
    }
    dispatchAudioPacket(_readPacket);
    av_packet_unref(_readPacket);
    return ReadResult::Read;
}

bool MMovie_FFmpeg::canDecodeVideo() const
{
    return _dispatchPacket && !(_seeking && _seekComplete);
}

bool MMovie_FFmpeg::videoTrackDecodedTime(FFVideoTrack& track, double time)
{
    if (&track != _mainVideoTrack.load())
        return false;
    _awaitingPicture = false;
    if (_seeking)
        _seekComplete = true;
    _lastDecodedTime = time;
    extendDuration(time, track.frameDuration());
    return true;
}

void MMovie_FFmpeg::postDecodedTime()
{
    if (_durationGrew.exchange(false))
        post(MMovieNotification::IndexedDuration);
    post(MMovieNotification::CurrentTime);
}
