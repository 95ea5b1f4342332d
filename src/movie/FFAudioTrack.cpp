/*
 * Sets up one audio stream for playing, either as decoded sound or as bursts passed through to an
 * outside decoder. initTrack() makes the choice and creates the one matching queue; startAudio()
 * then opens the output that goes with it. _outputMutex covers starting and stopping, so the two
 * cannot overlap. cleanupTrack() stops the output before it frees the queues and the context.
 */
#include "movie/FFAudioTrack.h"

#include "movie/AudioDataQueue.h"
#include "movie/AudioOutput.h"
#include "movie/AudioRawDataQueue.h"
#include "movie/DigitalAudioFeed.h"
#include "movie/Iec61937Burst.h"
#include "movie/MMovie.h"
#include "movie/MovieLog.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <chrono>

namespace {
// A device that will not stop is asked this often, this far apart, then closed anyway.
constexpr int kStopAttempts = 10;
constexpr std::chrono::milliseconds kStopInterval{100};
constexpr int kFallbackRate = 48000;
} // namespace

FFAudioTrack::~FFAudioTrack()
{
    cleanupTrack();
}

bool FFAudioTrack::initTrack(int& errorCode, bool passThrough)
{
    _passThrough = passThrough;
    _enabled = false;
    _running = false;
    if (!initContext(errorCode, false, false))
        return false;
    // Read here: the decoder's own field changes under the command thread.
    _preferredRate = _codecContext->sample_rate > 0 ? _codecContext->sample_rate : kFallbackRate;
    _decodedFrame = av_frame_alloc();
    if (!_decodedFrame) {
        errorCode = kFFmpegErrorFrameAlloc;
        // Undoes initContext(), so a failed call leaves no half-built track behind.
        cleanupTrack();
        return false;
    }
    if (passThrough) {
        _rawDataQueue = std::make_unique<AudioRawDataQueue>(kRawDataQueueBursts, Iec61937Burst::kMaxPitch);
        _burst.resize(Iec61937Burst::kMaxPitch);
    } else {
        _dataQueue = std::make_unique<AudioDataQueue>(kDataQueueCapacity);
    }
    return true;
}

void FFAudioTrack::cleanupTrack()
{
    // Has to come first: the output's callback calls into this track, whose queues are freed
    // below.
    stopAudio();
    av_frame_free(&_decodedFrame);
    _dataQueue.reset();
    _rawDataQueue.reset();
    cleanupContext();
    _enabled = false;
}

// Reads the stream's parameters, so _stream must be set.
bool FFAudioTrack::isAc3Dts() const
{
    const AVCodecID id = _stream->codecpar->codec_id;
    return id == AV_CODEC_ID_AC3 || id == AV_CODEC_ID_DTS;
}

bool FFAudioTrack::startAudio(int& errorCode)
{
    std::lock_guard guard(_outputMutex);
    // A second start while running succeeds without opening another device.
    if (_running)
        return true;
    if (isOpen() && (_passThrough ? startDigitalAudio() : startAnalogAudio()))
        return true;
    errorCode = kFFmpegErrorAudioOutput;
    // A failed start also disables the track.
    _enabled = false;
    return false;
}

// Runs with _outputMutex already held by startAudio(). The new output stays local until it has
// opened, so on failure it is destroyed here and _output is untouched.
bool FFAudioTrack::startAnalogAudio()
{
    if (!_dataQueue)
        return false;
    std::unique_ptr<AudioOutput> output = _outputFactory ? _outputFactory() : AudioOutput::createDefault();
    std::string message;
    // The callback captures `this`, so the output must be stopped before the track goes away; the
    // destructor sees to it through cleanupTrack().
    if (!output->open(_preferredRate, [this](int16_t* frames, int count) { nextAudio(frames, count); }, message)) {
        movieLog("audio output cannot open: %s", message.c_str());
        return false;
    }
    _outputRate = output->sampleRate();
    _outputLatency = output->latency();
    // Emptied and given its rate before start(), so the callback finds no old data. The device's
    // own rate is used, which need not be the preferred one, and the value is in bytes per second.
    _dataQueue->clear();
    _dataQueue->setBitRate(output->sampleRate() * AudioOutput::kBytesPerFrame);
    _output = std::move(output);
    _running = true;
    _output->start();
    return true;
}

void FFAudioTrack::stopAudio()
{
    // Works for either kind of output and for none, so cleanupTrack() can call it whether or not
    // audio was started.
    std::lock_guard guard(_outputMutex);
    if (_output)
        _output->stopAndClose(kStopAttempts, kStopInterval);
    _output.reset();
    if (_digitalOutput)
        _digitalOutput->close();
    _digitalOutput.reset();
    _running = false;
}
