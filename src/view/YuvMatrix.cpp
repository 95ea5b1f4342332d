#include "view/YuvMatrix.h"

namespace {
// Luma weights of red and blue; green follows from them.
YuvMatrix matrixForWeights(float kr, float kb)
{
    const float kg = 1 - kr - kb;
    const float yScale = 255.0f / 219.0f;
    const float cScale = 255.0f / 224.0f;
    const float rCr = 2 * (1 - kr);
    const float bCb = 2 * (1 - kb);
    const float gCb = -bCb * kb / kg;
    const float gCr = -rCr * kr / kg;
    YuvMatrix m;
    m.matrix = {yScale, 0, rCr * cScale,
                yScale, gCb * cScale, gCr * cScale,
                yScale, bCb * cScale, 0};
    m.offset = {16.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f};
    return m;
}
} // namespace

YuvMatrix YuvMatrix::forPictureHeight(int height)
{
    if (height >= 720)
        return matrixForWeights(0.2126f, 0.0722f);
    return matrixForWeights(0.299f, 0.114f);
}

std::array<float, 3> YuvMatrix::toRgb(float y, float cb, float cr) const
{
    const float v[3] = {y - offset[0], cb - offset[1], cr - offset[2]};
    std::array<float, 3> rgb{};
    for (int row = 0; row < 3; ++row)
        rgb[row] = matrix[row * 3] * v[0] + matrix[row * 3 + 1] * v[1] + matrix[row * 3 + 2] * v[2];
    return rgb;
}
