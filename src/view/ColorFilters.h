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
    bool isHueNeutral() const { return mHue == 0; }
    bool areControlsNeutral() const { return mBrightness == 0 && mContrast == 1 && mSaturation == 1; }
    bool hasSameControls(const ColorFilters& other) const
    {
        return mBrightness == other.mBrightness && mContrast == other.mContrast && mSaturation == other.mSaturation;
    }
    // Luma weights of red, green and blue: the saturation mixes a colour with its luma.
    using LumaWeights = std::array<float, 3>;
    static constexpr LumaWeights kImageLuma = {0.2125f, 0.7154f, 0.0721f};

    // The filters applied to one straight RGB colour in 0..1, as both picture outputs do:
    // the colour controls, then the hue rotation. A picture is saturated about the luma of
    // its own standard, which is what the scaler's colour details do.
    std::array<float, 3> apply(std::array<float, 3> rgb, const LumaWeights& luma = kImageLuma) const;
    std::array<float, 3> applyControls(std::array<float, 3> rgb, const LumaWeights& luma = kImageLuma) const;
    std::array<float, 3> applyHue(std::array<float, 3> rgb) const;
    // The hue rotation as a row-major matrix on straight RGB.
    std::array<float, 9> hueMatrix() const;

private:
    double mBrightness = 0;
    double mContrast = 1;
    double mSaturation = 1;
    double mHue = 0;
};
