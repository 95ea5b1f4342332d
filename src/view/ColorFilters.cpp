/*
 * Keeps four picture settings, clamped and rounded to hundredths, and computes their effect on one
 * colour. apply() runs saturation, brightness and contrast first and then turns the result about
 * the grey axis; both steps end by clamping to 0..1, so their order matters.
 */
#include "view/ColorFilters.h"

#include <algorithm>
#include <cmath>

double ColorFilters::clampAndRound(double value, double min, double max)
{
    const double clamped = std::clamp(value, min, max);
    const double half = clamped < 0 ? -0.005 : 0.005;
    // Adding half a hundredth away from zero before truncating rounds both signs alike: 0.456
    // becomes 46.1 and then 0.46, and -0.456 becomes -0.46. A value of 0.004 becomes exactly 0,
    // which the neutral tests compare against.
    return std::trunc((clamped + half) * 100) / 100;
}

void ColorFilters::setFilterInput(Input input, double value, double min, double max)
{
    const double rounded = clampAndRound(value, min, max);
    switch (input) {
    case Input::Brightness: mBrightness = rounded; break;
    case Input::Contrast: mContrast = rounded; break;
    case Input::Saturation: mSaturation = rounded; break;
    case Input::Hue: mHue = rounded; break;
    }
}

bool ColorFilters::isNeutral() const
{
    return areControlsNeutral() && isHueNeutral();
}

// Keep in step with colorControls() and hueAdjust() of the view's fragment shader.
std::array<float, 3> ColorFilters::apply(std::array<float, 3> rgb, const LumaWeights& luma) const
{
    return applyHue(applyControls(rgb, luma));
}

std::array<float, 3> ColorFilters::applyControls(std::array<float, 3> rgb, const LumaWeights& weights) const
{
    for (float& c : rgb)
        c = std::clamp(c, 0.0f, 1.0f);
    const float luma = rgb[0] * weights[0] + rgb[1] * weights[1] + rgb[2] * weights[2];
    for (float& c : rgb) {
        c = luma + (c - luma) * static_cast<float>(mSaturation);
        c += static_cast<float>(mBrightness);
        // Contrast pivots on mid-grey: at 2, 0.6 becomes 0.7 and 0.5 stays.
        c = std::clamp((c - 0.5f) * static_cast<float>(mContrast) + 0.5f, 0.0f, 1.0f);
    }
    return rgb;
}

std::array<float, 3> ColorFilters::applyHue(std::array<float, 3> rgb) const
{
    const std::array<float, 9> m = hueMatrix();
    std::array<float, 3> out{};
    for (int row = 0; row < 3; ++row)
        out[row] = std::clamp(m[row * 3] * rgb[0] + m[row * 3 + 1] * rgb[1] + m[row * 3 + 2] * rgb[2], 0.0f, 1.0f);
    return out;
}

// Rotation about the grey axis k: c cos a + (k x c) sin a + k (k . c)(1 - cos a).
std::array<float, 9> ColorFilters::hueMatrix() const
{
    const float k = 0.57735026f;
    const float cosA = std::cos(static_cast<float>(mHue));
    const float sinA = std::sin(static_cast<float>(mHue));
    std::array<float, 9> m{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The sign of the cross product term: row 0 takes +1 for blue and -1 for green. A hue
            // of 0 leaves the identity matrix.
            const int cross = column == (row + 2) % 3 ? 1 : (column == (row + 1) % 3 ? -1 : 0);
            m[row * 3 + column] = (row == column ? cosA : 0.0f) + cross * k * sinA + k * k * (1 - cosA);
        }
    }
    return m;
}
