#pragma once

#include <cstddef>
#include <cstdint>

// The movie's gain, 0..4, on 16-bit samples; what passes full scale is clipped.
void applyAudioGain(int16_t* samples, size_t count, float gain);
