#pragma once

#include <array>

class MImage;

// How a picture's Y'CbCr values are read: the standard of its matrix and its range.
struct Colorimetry {
    enum class Standard { Bt601, Bt709, Bt2020 };
    Standard standard = Standard::Bt709;
    bool fullRange = false;

    // From the picture's own description; a picture without one is taken as BT.709 from
    // 720 lines up and BT.601 below, in the limited range.
    static Colorimetry of(const MImage& picture);
    static Standard standardForHeight(int height);
    // The luma weights of red, green and blue of the standard.
    std::array<float, 3> lumaWeights() const;
};

// Conversion of Y'CbCr (sample values scaled to 0..1) to R'G'B': rgb = matrix * (yuv - offset).
struct YuvMatrix {
    std::array<float, 9> matrix{};   // row-major
    std::array<float, 3> offset{};

    static YuvMatrix forColorimetry(const Colorimetry& colorimetry);
    std::array<float, 3> toRgb(float y, float cb, float cr) const;
};
