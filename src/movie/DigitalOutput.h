#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// A device that carries IEC 61937 bursts unchanged as 16-bit stereo frames to an outside
// decoder, pulling them from a render callback on its own thread.
class DigitalOutput {
public:
    static constexpr int kBytesPerFrame = 4;
    // Fills `count` bytes; they are heard from `heardHostTime` (MMovie::hostTime() seconds).
    using RenderCallback = std::function<void(uint8_t* bytes, int count, double heardHostTime)>;

    // The platform's digital output.
    static std::unique_ptr<DigitalOutput> createDefault();

    virtual ~DigitalOutput() = default;

    // Looks the device up and claims it at `sampleRate` for non-audio data, stopped. False
    // with a message, and nothing held, when there is none or it refuses.
    virtual bool open(int sampleRate, RenderCallback render, std::string& message) = 0;
    // The device takes its 16-bit words high byte first.
    virtual bool bigEndian() const = 0;
    virtual void start() = 0;
    // Ends the device's thread and releases the device; no render runs afterwards.
    virtual void close() = 0;
};
