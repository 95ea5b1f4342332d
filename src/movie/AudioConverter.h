#pragma once

#include <cstdint>
#include <vector>

struct AVFrame;
struct SwrContext;

// Converts decoded frames of any sample format, rate and channel count to packed 16-bit
// stereo at the output's rate; more than two channels are mixed down.
class AudioConverter {
public:
    AudioConverter() = default;
    ~AudioConverter();
    AudioConverter(const AudioConverter&) = delete;
    AudioConverter& operator=(const AudioConverter&) = delete;

    // Appends the frame's samples to `out` (interleaved stereo); `delay` is set to the
    // seconds of earlier input the converter still held, which come out first. False when
    // the frame's format cannot be converted.
    bool convert(const AVFrame& frame, int outputRate, std::vector<int16_t>& out, double& delay);
    // Forgets buffered samples (after a seek).
    void reset();

private:
    bool configure(const AVFrame& frame, int outputRate);

    SwrContext* _context = nullptr;
    int _inputFormat = -1;
    int _inputRate = 0;
    int _inputChannels = 0;
    uint64_t _inputMask = 0;
    int _outputRate = 0;
};
