#include "movie/FFAudioTrack.h"

#include "movie/AudioDataQueue.h"
#include "movie/AudioGain.h"
#include "movie/AudioOutput.h"
#include "movie/MMovie_FFmpeg.h"
#include "movie/PlayLock.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>

namespace {
// The queued audio may be this far off the picture clock before it is dropped or held back;
// closer than that, a render's jitter would cut the sound.
constexpr double kSyncTolerance = 0.010;
// Decoded frames go to the queue in pieces of at most this many bytes (whole frames).
constexpr int kPieceBytes = 64 * 1024;

// Some demuxers give the first packets after a seek a decoding time stamp only.
int64_t frameTimestamp(const AVFrame& frame)
{
    if (frame.pts != AV_NOPTS_VALUE)
        return frame.pts;
    if (frame.pkt_dts != AV_NOPTS_VALUE)
        return frame.pkt_dts;
    return frame.best_effort_timestamp;
}
} // namespace

void FFAudioTrack::putPacket(const AVPacket* packet)
{
    if (!isOpen())
        return;
    if (_passThrough)
        putDigitalAudioPacket(packet);
    else if (_dataQueue)
        decodePacket(packet);
}

void FFAudioTrack::clearQueue()
{
    if (_passThrough) {
        clearDigitalDataQueue();
        return;
    }
    if (!_dataQueue || !isOpen())
        return;
    _dataQueue->clear();
    avcodec_flush_buffers(_codecContext);
    _converter.reset();
}

void FFAudioTrack::decodePacket(const AVPacket* packet)
{
    int result = avcodec_send_packet(_codecContext, packet);
    if (result == AVERROR(EAGAIN)) {
        receiveFrames();
        result = avcodec_send_packet(_codecContext, packet);
    }
    // A packet the decoder refuses is skipped; what it gave before still plays.
    receiveFrames();
}

void FFAudioTrack::receiveFrames()
{
    while (avcodec_receive_frame(_codecContext, _decodedFrame) >= 0) {
        const int64_t timestamp = frameTimestamp(*_decodedFrame);
        const double time = timestamp == AV_NOPTS_VALUE ? _nextAudioTime
                                                        : timestamp * av_q2d(_stream->time_base) - _movie->videoStartSeconds();
        _converted.clear();
        double delay = 0;
        if (_outputRate > 0 && _converter.convert(*_decodedFrame, _outputRate, _converted, delay))
            queueConverted(time - delay);
        av_frame_unref(_decodedFrame);
    }
}

void FFAudioTrack::queueConverted(double startTime)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(_converted.data());
    const int total = static_cast<int>(_converted.size() * sizeof(int16_t));
    const double byteRate = _dataQueue->bitRate();
    for (int offset = 0; offset < total; offset += kPieceBytes) {
        const int size = std::min(kPieceBytes, total - offset);
        // Without room the piece is dropped.
        if (waitForRoom([&] { return _dataQueue->freeSize() >= size; }))
            _dataQueue->putData(bytes + offset, size, startTime + offset / byteRate);
    }
    _nextAudioTime = startTime + total / byteRate;
}

// A paused output makes no room.
bool FFAudioTrack::waitForRoom(const std::function<bool()>& hasRoom)
{
    while (!hasRoom()) {
        if (!_enabled || !_movie->waitForAudioRoom())
            return false;
    }
    return true;
}

void FFAudioTrack::nextAudio(int16_t* frames, int frameCount)
{
    std::fill_n(frames, static_cast<size_t>(frameCount) * AudioOutput::kChannels, int16_t{0});
    if (!_enabled || !_dataQueue || !_movie || !_movie->audioMayPlay())
        return;
    PlayLock::Step step(_movie->playLock());
    if (!step.entered())
        return;
    playQueue(frames, frameCount, MMovie::hostTime() + _outputLatency);
}

bool FFAudioTrack::lastHeard(HeardSound& heard) const
{
    std::lock_guard guard(_heardMutex);
    heard = _heardSound;
    return _heard;
}

// The picture clock is the time: audio that is late is dropped, audio that is early waits
// behind silence, and what is missing is silence.
void FFAudioTrack::playQueue(int16_t* frames, int frameCount, double heardHostTime)
{
    const int rate = _outputRate;
    if (rate <= 0)
        return;
    const double movieTime = _movie->audioClockTime(heardHostTime);
    AudioDataQueue& queue = *_dataQueue;
    constexpr int frameBytes = AudioOutput::kBytesPerFrame;
    int offset = 0;
    if (queue.dataSize() >= frameBytes) {
        const double ahead = queue.frontTime() - movieTime;
        if (ahead > kSyncTolerance)
            offset = static_cast<int>(std::min<long>(frameCount, std::lround(ahead * rate)));
        else if (ahead < -kSyncTolerance)
            queue.discard(static_cast<int>(std::min<long>(std::lround(-ahead * rate), queue.dataSize() / frameBytes)) * frameBytes);
    }
    const int count = std::min((frameCount - offset) * frameBytes, queue.dataSize() / frameBytes * frameBytes);
    if (count <= 0)
        return;
    int16_t* start = frames + static_cast<size_t>(offset) * AudioOutput::kChannels;
    double end = 0;
    if (!queue.getData(reinterpret_cast<uint8_t*>(start), count, end))
        return;
    {
        const double seconds = double(count) / queue.bitRate();
        std::lock_guard guard(_heardMutex);
        _heard = true;
        _heardSound = {heardHostTime + double(offset) / rate, end - seconds, seconds};
    }
    // Muted audio still leaves the queue, keeping its timing.
    applyAudioGain(start, static_cast<size_t>(count) / sizeof(int16_t), _movie->muted() ? 0.0f : _volume.load());
}
