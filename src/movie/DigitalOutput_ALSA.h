#pragma once

#include "movie/DigitalOutput.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

typedef struct _snd_pcm snd_pcm_t;

// The digital output through an ALSA HDMI or S/PDIF PCM opened alone, with the non-audio
// bit of the IEC958 channel status set. A thread writes a period at a time.
class DigitalOutput_ALSA final : public DigitalOutput {
public:
    ~DigitalOutput_ALSA() override;

    bool open(int sampleRate, RenderCallback render, std::string& message) override;
    bool bigEndian() const override { return _bigEndian; }
    void start() override;
    void close() override;
    bool isOpen() const { return _pcm != nullptr; }
    const std::string& device() const { return _device; }

private:
    bool configure(int sampleRate, std::string& message);
    void run();
    // Waits while more than the device's buffer was written ahead of the clock; false on stop.
    bool pace(double startHostTime, int64_t framesWritten);
    bool writePeriod(const uint8_t* bytes);

    snd_pcm_t* _pcm = nullptr;
    std::string _device;
    RenderCallback _render;
    bool _bigEndian = false;
    int _sampleRate = 0;
    int _periodFrames = 0;
    int _bufferFrames = 0;
    std::vector<uint8_t> _period;
    std::thread _thread;
    std::mutex _stopMutex;
    std::condition_variable _stopChanged;
    std::atomic<bool> _stopRequested = false;
};
