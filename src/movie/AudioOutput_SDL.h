#pragma once

#include "movie/AudioOutput.h"

#include <cstdint>
#include <string>

// The default output through SDL: PulseAudio, PipeWire or ALSA on a desktop; SDL's `dummy`
// and `disk` drivers in tests.
class AudioOutput_SDL final : public AudioOutput {
public:
    ~AudioOutput_SDL() override;

    bool open(int preferredRate, RenderCallback render, std::string& message) override;
    int sampleRate() const override { return _sampleRate; }
    double latency() const override { return _latency; }
    void start() override;
    bool stop() override;
    void close() override;

    // SDL's audio subsystem, counted: every start needs its stop.
    static bool startSubsystem(std::string& message);
    static void stopSubsystem();

private:
    static void renderThunk(void* self, uint8_t* stream, int length);

    RenderCallback _render;
    uint32_t _device = 0;
    bool _subsystemStarted = false;
    int _sampleRate = 0;
    double _latency = 0;
};
