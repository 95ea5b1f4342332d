#include "movie/FFVideoTrack.h"

#include "movie/DisplayRotation.h"
#include "movie/MMovie.h"
#include "movie/MMovie_FFmpeg.h"
#include "movie/PlayLock.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <chrono>

namespace {
using std::chrono::milliseconds;
// How long an idle decode thread sleeps before it looks at the movie's flags again.
constexpr milliseconds kIdleWait{20};
constexpr milliseconds kLockedWait{2};
} // namespace

FFVideoTrack::~FFVideoTrack()
{
    quit();
    cleanupTrack();
}

bool FFVideoTrack::initTrack(int& errorCode, int imageQueueCapacity, bool useFastDecoding)
{
    _enabled = false;
    _running = false;
    const AVCodecParameters* parameters = _stream->codecpar;
    _width = parameters->width;
    _height = parameters->height;
    _rotation = displayRotationQuarterTurns(*_stream);
    const AVRational rate = _stream->avg_frame_rate.num > 0 ? _stream->avg_frame_rate : _stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0)
        _frameDuration = av_q2d(av_inv_q(rate));

    if (!initContext(errorCode, true, useFastDecoding))
        return false;
    _frame = av_frame_alloc();
    _packet = av_packet_alloc();
    if (!_frame || !_packet) {
        errorCode = kFFmpegErrorFrameAlloc;
        cleanupTrack();
        return false;
    }
    _packetQueue = std::make_unique<PacketQueue>(kPacketQueueCapacity);
    _imageQueue = ImageQueue::create(static_cast<unsigned>(imageQueueCapacity));
    if (!_imageQueue) {
        errorCode = kFFmpegErrorImageQueue;
        cleanupTrack();
        return false;
    }
    _running = true;
    _decodeThread = std::thread([this] { decodeThreadFunc(); });
    return true;
}

void FFVideoTrack::quit()
{
    if (!_decodeThread.joinable())
        return;
    _packetQueue->wake();
    _decodeThread.join();
}

void FFVideoTrack::cleanupTrack()
{
    av_frame_free(&_frame);
    av_packet_free(&_packet);
    _imageQueue.reset();
    _packetQueue.reset();
    cleanupContext();
    _enabled = false;
}

bool FFVideoTrack::putPacket(AVPacket* packet)
{
    return _packetQueue->putPacket(packet);
}

void FFVideoTrack::clearQueue()
{
    _packetQueue->clearAndFlush();
    _imageQueue->clear(_packetQueue->serial());
    _drained = false;
}

bool FFVideoTrack::readyToDecode() const
{
    return _movie->canDecodeVideo() && _imageQueue->hasRoom();
}

// Waits, never spins: every put, clear and hand-out wakes this thread, and the flags of the
// movie are looked at again at least every kIdleWait.
void FFVideoTrack::decodeThreadFunc()
{
    while (!_movie->quitRequested()) {
        const uint64_t ticket = _packetQueue->wakeTicket();
        if (!readyToDecode()) {
            _packetQueue->waitForWake(ticket, kIdleWait);
            continue;
        }
        double pictureTime = 0;
        StepResult result;
        bool isMainPicture = false;
        {
            PlayLock::Step step(_movie->playLock());
            if (!step.entered()) {
                _packetQueue->waitForWake(ticket, kLockedWait);
                continue;
            }
            result = decodePacket(pictureTime);
            if (result == StepResult::Picture)
                isMainPicture = _movie->videoTrackDecodedTime(*this, pictureTime);
        }
        if (isMainPicture)
            _movie->postDecodedTime();
        if (result == StepResult::Idle)
            _packetQueue->waitForWake(ticket, kIdleWait);
    }
    _running = false;
}

FFVideoTrack::StepResult FFVideoTrack::decodePacket(double& pictureTime)
{
    // After a seek the decoder still holds pictures from before it: go straight to the
    // flush marker at the front of the queue instead of taking them out.
    if (_serial == _packetQueue->serial()) {
        const StepResult received = receivePicture(pictureTime);
        if (received != StepResult::Idle)
            return received;
    }
    PacketQueue::Kind kind;
    int serial = 0;
    if (!_packetQueue->getPacket(_packet, kind, serial))
        return StepResult::Idle;
    switch (kind) {
    case PacketQueue::Kind::Flush:
        avcodec_flush_buffers(_codecContext);
        _serial = serial;
        _drained = false;
        break;
    case PacketQueue::Kind::Drain:
        avcodec_send_packet(_codecContext, nullptr);
        break;
    case PacketQueue::Kind::Packet:
        // A decoding error only costs this packet's picture.
        avcodec_send_packet(_codecContext, _packet);
        av_packet_unref(_packet);
        break;
    }
    return StepResult::Progress;
}

FFVideoTrack::StepResult FFVideoTrack::receivePicture(double& pictureTime)
{
    const int result = avcodec_receive_frame(_codecContext, _frame);
    if (result == AVERROR_EOF) {
        // Drained: reset so that the decoder takes packets again after a seek.
        avcodec_flush_buffers(_codecContext);
        _drained = true;
        return StepResult::Idle;
    }
    if (result < 0)
        return StepResult::Idle;
    pictureTime = frameTime();
    // The picture goes out as the decoder made it; each output converts it its own way.
    if (std::shared_ptr<MImage> image = MImage::referencing(*_frame)) {
        image->setTime(pictureTime);
        image->setRotation(_rotation);
        _imageQueue->enqueue(std::move(image), _serial);
    }
    av_frame_unref(_frame);
    return StepResult::Picture;
}

double FFVideoTrack::frameTime()
{
    const int64_t timestamp = _frame->best_effort_timestamp;
    const double time = timestamp == AV_NOPTS_VALUE ? _nextTime : secondsFromTimestamp(timestamp);
    const double duration = _frame->pkt_duration > 0 ? _frame->pkt_duration * av_q2d(_stream->time_base) : _frameDuration;
    _nextTime = time + duration;
    return time;
}
