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
