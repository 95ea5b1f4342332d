#pragma once

#include <array>

// Conversion of limited-range Y'CbCr (bytes scaled to 0..1) to R'G'B':
// rgb = matrix * (yuv - offset). Pictures of 720 lines and more are taken as BT.709,
// smaller ones as BT.601, as the decoder hands them over without a colour space.
struct YuvMatrix {
    std::array<float, 9> matrix{};   // row-major
    std::array<float, 3> offset{};

    static YuvMatrix forPictureHeight(int height);
    std::array<float, 3> toRgb(float y, float cb, float cr) const;
};
