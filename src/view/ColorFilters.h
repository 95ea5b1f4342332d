#pragma once

#include <array>

// The colour controls (brightness, contrast, saturation) and the hue rotation applied to
// everything the movie view shows. A new set is neutral.
class ColorFilters {
public:
    enum class Input { Brightness, Contrast, Saturation, Hue };

    double brightness() const { return mBrightness; }
    double contrast() const { return mContrast; }
    double saturation() const { return mSaturation; }
    double hue() const { return mHue; }     // radians

    void setBrightness(double value) { setFilterInput(Input::Brightness, value, -1, 1); }
    void setContrast(double value) { setFilterInput(Input::Contrast, value, 0, 2); }
    void setSaturation(double value) { setFilterInput(Input::Saturation, value, 0, 2); }
    void setHue(double value) { setFilterInput(Input::Hue, value, -3.14, 3.14); }

    // Clamps to [min, max] and rounds to two decimals (half away from zero).
    void setFilterInput(Input input, double value, double min, double max);
    static double clampAndRound(double value, double min, double max);

    bool isNeutral() const;
    // The filters applied to one straight RGB colour in 0..1, as the view's shader does.
    std::array<float, 3> apply(std::array<float, 3> rgb) const;

private:
    double mBrightness = 0;
    double mContrast = 1;
    double mSaturation = 1;
    double mHue = 0;
};
