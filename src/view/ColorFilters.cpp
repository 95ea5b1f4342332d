#include "view/ColorFilters.h"

#include <algorithm>
#include <cmath>

double ColorFilters::clampAndRound(double value, double min, double max)
{
    const double clamped = std::clamp(value, min, max);
    const double half = clamped < 0 ? -0.005 : 0.005;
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
    return mBrightness == 0 && mContrast == 1 && mSaturation == 1 && mHue == 0;
}

// Keep in step with colorControls() and hueAdjust() of the view's fragment shader.
std::array<float, 3> ColorFilters::apply(std::array<float, 3> rgb) const
{
    for (float& c : rgb)
        c = std::clamp(c, 0.0f, 1.0f);
    const float luma = rgb[0] * 0.2125f + rgb[1] * 0.7154f + rgb[2] * 0.0721f;
    for (float& c : rgb) {
        c = luma + (c - luma) * static_cast<float>(mSaturation);
        c += static_cast<float>(mBrightness);
        c = (c - 0.5f) * static_cast<float>(mContrast) + 0.5f;
    }
    // Rotation about the grey axis.
    const float k = 0.57735026f;
    const float cosA = std::cos(static_cast<float>(mHue));
    const float sinA = std::sin(static_cast<float>(mHue));
    const float along = k * (rgb[0] + rgb[1] + rgb[2]) * (1 - cosA);
    const std::array<float, 3> cross = {k * (rgb[2] - rgb[1]), k * (rgb[0] - rgb[2]), k * (rgb[1] - rgb[0])};
    std::array<float, 3> out{};
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(rgb[i] * cosA + cross[i] * sinA + k * along, 0.0f, 1.0f);
    return out;
}
