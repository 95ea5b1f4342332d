/*
 * Finds an ALSA device that accepts the bursts and feeds it from a thread of its own. open() goes
 * through the candidates until one opens, reaches a decoder and takes the format. start() then
 * launches run(), which repeats pace(), the render callback and writePeriod() until a stop or a
 * write error. close() joins that thread before it touches the PCM, so the handle and the callback
 * outlive their last use.
 */
#include "movie/DigitalOutput_ALSA.h"

#include "movie/AlsaDigitalDevice.h"
#include "movie/Iec61937Burst.h"
#include "movie/MMovie.h"
#include "movie/MovieLog.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>

namespace {
constexpr int kChannels = 2;
// One AC-3 burst a period; four of them buffered (about 0.13 s at 48 kHz).
constexpr snd_pcm_uframes_t kPeriodFrames = Iec61937Burst::kAc3Pitch / DigitalOutput::kBytesPerFrame;
constexpr snd_pcm_uframes_t kBufferFrames = 4 * kPeriodFrames;
} // namespace

DigitalOutput_ALSA::~DigitalOutput_ALSA()
{
    close();
}

bool DigitalOutput_ALSA::open(int sampleRate, RenderCallback render, std::string& message)
{
    // Opening again first ends a running thread and releases the device held so far.
    close();
    message = "no digital output";
    // Looked up at every start: the device of the last one may be gone.
    for (const std::string& candidate : AlsaDigitalDevice::candidates()) {
        const int result = AlsaDigitalDevice::open(candidate, sampleRate, &_pcm);
        if (result < 0) {
            // close() takes a non-null handle for an open device, so a failed open must leave null
            // behind.
            _pcm = nullptr;
            message = candidate + ": " + snd_strerror(result);
            continue;
        }
        const bool reaches = AlsaDigitalDevice::reachesDecoder(candidate, _pcm);
        if (reaches && configure(sampleRate, message)) {
            _device = candidate;
            _render = std::move(render);
            return true;
        }
        message = candidate + ": " + (reaches ? message : "no decoder on the cable");
        // A device that is not used is given back at once.
        close();
    }
    return false;
}

bool DigitalOutput_ALSA::configure(int sampleRate, std::string& message)
{
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    // Each later step runs only while result is not negative, so the message describes the first
    // step that failed.
    int result = snd_pcm_hw_params_any(_pcm, hw);
    if (result >= 0)
        result = snd_pcm_hw_params_set_access(_pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED);
    if (result >= 0) {
        // Little endian is preferred. When neither order is accepted, _bigEndian stays false and
        // setting the format below reports the error.
        _bigEndian = snd_pcm_hw_params_test_format(_pcm, hw, SND_PCM_FORMAT_S16_LE) < 0
            && snd_pcm_hw_params_test_format(_pcm, hw, SND_PCM_FORMAT_S16_BE) == 0;
        result = snd_pcm_hw_params_set_format(_pcm, hw, _bigEndian ? SND_PCM_FORMAT_S16_BE : SND_PCM_FORMAT_S16_LE);
    }
    if (result >= 0)
        result = snd_pcm_hw_params_set_channels(_pcm, hw, kChannels);
    // The rate has to match exactly or the candidate is refused, while the period and buffer sizes
    // may come out near the wish.
    if (result >= 0)
        result = snd_pcm_hw_params_set_rate(_pcm, hw, unsigned(sampleRate), 0);
    snd_pcm_uframes_t period = kPeriodFrames;
    snd_pcm_uframes_t buffer = kBufferFrames;
    if (result >= 0)
        result = snd_pcm_hw_params_set_period_size_near(_pcm, hw, &period, nullptr);
    if (result >= 0)
        result = snd_pcm_hw_params_set_buffer_size_near(_pcm, hw, &buffer);
    if (result >= 0)
        result = snd_pcm_hw_params(_pcm, hw);
    if (result >= 0)
        result = snd_pcm_prepare(_pcm);
    if (result < 0) {
        message = snd_strerror(result);
        return false;
    }
    _sampleRate = sampleRate;
    // The sizes the device granted, not the wished ones, drive the render buffer and the pacing.
    _periodFrames = int(period);
    _bufferFrames = int(buffer);
    _period.assign(size_t(_periodFrames) * kBytesPerFrame, 0);
    return true;
}

void DigitalOutput_ALSA::start()
{
    if (!_pcm || _thread.joinable())
        return;
    _stopRequested = false;
    _thread = std::thread([this] { run(); });
}

// Must not be called from the render callback, since the thread would then join itself. Calling it
// twice, or without an open device, does no harm.
void DigitalOutput_ALSA::close()
{
    if (_thread.joinable()) {
        {
            // The flag is atomic, yet it is set under the mutex: otherwise it could change between
            // pace()'s check and its sleep, and the wake-up would be lost.
            std::lock_guard guard(_stopMutex);
            _stopRequested = true;
        }
        _stopChanged.notify_all();
        _thread.join();
    }
    if (_pcm) {
        // Frames still buffered are discarded instead of played out.
        snd_pcm_drop(_pcm);
        snd_pcm_close(_pcm);
        _pcm = nullptr;
    }
    _device.clear();
    _render = nullptr;
}

void DigitalOutput_ALSA::run()
{
    const double startHostTime = MMovie::hostTime();
    int64_t framesWritten = 0;
    while (pace(startHostTime, framesWritten)) {
        snd_pcm_sframes_t delay = 0;
        if (snd_pcm_delay(_pcm, &delay) < 0)
            delay = 0;
        const double now = MMovie::hostTime();
        const double ahead = double(framesWritten) / _sampleRate - (now - startHostTime);
        // The larger estimate counts. With 6144 frames written at 48000 Hz (0.128 s) and 0.05 s
        // gone, `ahead` is 0.078 s; a PCM reporting no delay still gets that as its hearing time.
        _render(_period.data(), int(_period.size()), now + std::max(double(delay) / _sampleRate, ahead));
        // After a failed write the thread ends but stays joinable, so start() does nothing until
        // close() has run.
        if (!writePeriod(_period.data()))
            return;
        framesWritten += _periodFrames;
    }
}

// Real devices block in the write; ALSA's null and file PCMs take everything at once and would
// have the thread run as fast as it can.
bool DigitalOutput_ALSA::pace(double startHostTime, int64_t framesWritten)
{
    const double ahead = double(framesWritten) / _sampleRate - (MMovie::hostTime() - startHostTime);
    // With a buffer of 6144 frames at 48000 Hz (0.128 s), 9600 frames written after 0.05 s are
    // 0.15 s ahead, so the thread sleeps 0.022 s.
    const double excess = ahead - double(_bufferFrames) / _sampleRate;
    std::unique_lock lock(_stopMutex);
    if (excess > 0)
        _stopChanged.wait_for(lock, std::chrono::duration<double>(excess), [this] { return _stopRequested.load(); });
    return !_stopRequested;
}

bool DigitalOutput_ALSA::writePeriod(const uint8_t* bytes)
{
    snd_pcm_uframes_t left = snd_pcm_uframes_t(_periodFrames);
    // A write may take only part of the period, so the loop goes on with the rest. A stop in
    // between also returns true, and the next pace() ends run().
    while (left > 0 && !_stopRequested) {
        const snd_pcm_sframes_t written = snd_pcm_writei(_pcm, bytes, left);
        if (written >= 0) {
            left -= snd_pcm_uframes_t(written);
            bytes += written * kBytesPerFrame;
            continue;
        }
        // An underrun or a suspend is recovered from; anything else ends the output.
        if (snd_pcm_recover(_pcm, int(written), 1) < 0) {
            movieLog("digital output %s: %s", _device.c_str(), snd_strerror(int(written)));
            return false;
        }
    }
    return true;
}
