/*
 * Sends compressed AC-3 and DTS audio to a digital output without decoding it. The command thread
 * cuts each packet into frames, wraps every good one in an IEC 61937 burst and queues it with its
 * movie time. The output's thread then pulls the bursts through the feed, which gets the picture
 * clock's time for each buffer.
 */
#include "movie/FFAudioTrack.h"

#include "movie/AudioRawDataQueue.h"
#include "movie/DigitalAudioFeed.h"
#include "movie/Iec61937Burst.h"
#include "movie/MMovie_FFmpeg.h"
#include "movie/MovieLog.h"
#include "movie/PlayLock.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstring>

bool FFAudioTrack::startDigitalAudio()
{
    if (!_rawDataQueue)
        return false;
    std::unique_ptr<DigitalOutput> output = _digitalOutputFactory ? _digitalOutputFactory() : DigitalOutput::createDefault();
    std::string message;
    const auto render = [this](uint8_t* bytes, int count, double heardHostTime) { nextDigitalAudio(bytes, count, heardHostTime); };
    // A failed open has given the device back already.
    if (!output->open(_preferredRate, render, message)) {
        movieLog("digital output cannot open: %s", message.c_str());
        return false;
    }
    _bigEndian = output->bigEndian();
    // The render callback uses the feed without a null check, so the feed has to exist before the
    // output is started below.
    _feed = std::make_unique<DigitalAudioFeed>(double(_preferredRate) * DigitalOutput::kBytesPerFrame);
    _digitalOutput = std::move(output);
    _running = true;
    _digitalOutput->start();
    return true;
}

void FFAudioTrack::putDigitalAudioPacket(const AVPacket* packet)
{
    const bool dts = _stream->codecpar->codec_id == AV_CODEC_ID_DTS;
    const Iec61937Burst::Codec codec = dts ? Iec61937Burst::Codec::DTS : Iec61937Burst::Codec::AC3;
    // The decoding time stamp comes first; a packet with neither stamp continues where the
    // previous packet ended.
    const int64_t stamp = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    double time = stamp == AV_NOPTS_VALUE ? _nextAudioTime : stamp * av_q2d(_stream->time_base) - _movie->videoStartSeconds();
    const uint8_t* data = packet->data;
    int left = packet->size;
    while (left > 0) {
        Iec61937Burst::Frame frame;
        const Iec61937Burst::Status status = Iec61937Burst::parse(codec, data, left, frame);
        if (status != Iec61937Burst::Status::Ok) {
            // A frame that fails to parse gives no size to step over, so the rest of the packet
            // goes with it; bursts already queued from it stay.
            ++_droppedFrames;
            movieLog("audio track %d: %s frame of %d bytes dropped", streamIndex(),
                status == Iec61937Burst::Status::TooLarge ? "oversized" : "malformed", left);
            break;
        }
        Iec61937Burst::write(codec, frame, data, _bigEndian, _burst.data());
        // Without room the burst is dropped.
        if (waitForRoom([this] { return !_rawDataQueue->isFull(); }))
            _rawDataQueue->putData(_burst.data(), frame.pitch(), time);
        // Time advances even when the burst found no room, so later frames keep their place: 1536
        // samples at 48000 Hz add 32 ms.
        time += double(frame.samples) / _preferredRate;
        // A DTS packet may go on with extension data, which this burst type does not carry.
        if (dts)
            break;
        data += frame.size;
        left -= frame.size;
    }
    _nextAudioTime = time;
}

void FFAudioTrack::clearDigitalDataQueue()
{
    if (!_rawDataQueue)
        return;
    _rawDataQueue->clear();
    std::lock_guard guard(_outputMutex);
    if (_feed)
        _feed->reset();
}

void FFAudioTrack::nextDigitalAudio(uint8_t* bytes, int count, double heardHostTime)
{
    if (!_enabled || !_movie) {
        std::memset(bytes, 0, size_t(count));
        return;
    }
    PlayLock::Step step(_movie->playLock());
    if (!step.entered()) {
        std::memset(bytes, 0, size_t(count));
        return;
    }
    // A pause does not return early as in the analog render: the feed still fills the buffer, told
    // that nothing plays and given 0 as the clock.
    const bool playing = _movie->audioMayPlay();
    const double now = playing ? _movie->audioClockTime(heardHostTime) : 0;
    const double correction = _feed->fill(*_rawDataQueue, bytes, count, now, playing, _movie->muted());
    _movie->audioTrackFineTuningTime(*this, correction);
}
