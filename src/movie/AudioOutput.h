#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// A sound device that pulls packed 16-bit stereo frames from a render callback on its own
// thread.
class AudioOutput {
public:
    static constexpr int kChannels = 2;
    static constexpr int kBytesPerFrame = kChannels * 2;
    // Fills `frameCount` frames; runs on the device's thread.
    using RenderCallback = std::function<void(int16_t* frames, int frameCount)>;

    // The platform's default output.
    static std::unique_ptr<AudioOutput> createDefault();

    virtual ~AudioOutput() = default;

    // Opens the default device near `preferredRate`, stopped; false with a message when
    // there is none or it refuses the format.
    virtual bool open(int preferredRate, RenderCallback render, std::string& message) = 0;
    virtual int sampleRate() const = 0;
    // Seconds from a render until its first frame is heard.
    virtual double latency() const = 0;
    virtual void start() = 0;
    // False when the device did not stop.
    virtual bool stop() = 0;
    // Ends the device's thread; no render runs afterwards.
    virtual void close() = 0;

    // Tries to stop up to `attempts` times, `interval` apart, then closes whether it stopped
    // or not. True when it stopped cleanly.
    bool stopAndClose(int attempts, std::chrono::milliseconds interval);
};
