/*
 * Scales samples in place and leaves them untouched at a gain of 1.
 */
#include "movie/AudioGain.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kMaxGain = 4.0f;
}

void applyAudioGain(int16_t* samples, size_t count, float gain)
{
    // NaN and infinity become 0, which silences the samples.
    gain = std::isfinite(gain) ? std::clamp(gain, 0.0f, kMaxGain) : 0.0f;
    if (gain == 1.0f)
        return;
    for (size_t i = 0; i < count; ++i) {
        const long scaled = std::lround(samples[i] * gain);
        samples[i] = static_cast<int16_t>(std::clamp<long>(scaled, INT16_MIN, INT16_MAX));
    }
}
