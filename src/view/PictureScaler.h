#pragma once

#include "view/ColorFilters.h"
#include "view/YuvMatrix.h"

#include <cstdint>

class MImage;
struct SwsContext;

// One libswscale pass from a picture as the decoder gave it to another size and pixel
// format. Into RGB it reads the picture by its colorimetry and applies the colour controls
// (brightness, contrast, saturation) through the scaler's colour-space details, which costs
// nothing beside the conversion; into Y'CbCr the values keep their range.
class PictureScaler {
public:
    struct Target {
        uint8_t* planes[4] = {};
        int lineSizes[4] = {};
        int width = 0;
        int height = 0;
        int pixelFormat = -1;   // AVPixelFormat
    };

    PictureScaler() = default;
    ~PictureScaler();
    PictureScaler(const PictureScaler&) = delete;
    PictureScaler& operator=(const PictureScaler&) = delete;

    // False when the scaler cannot be made for these formats. The scaler's SIMD code may
    // write up to 16 pixels past the end of each target line: the lines need that room.
    bool scale(const MImage& picture, const Target& target, const ColorFilters& controls = {});

private:
    struct Geometry {
        int width = 0, height = 0, format = -1;
        int targetWidth = 0, targetHeight = 0, targetFormat = -1;
        bool operator==(const Geometry&) const = default;
    };

    // A context for other sizes or formats is a new one, with none of our colour details.
    bool prepareContext(const Geometry& geometry);
    void updateColorDetails(const Colorimetry& colorimetry, const ColorFilters& controls);

    SwsContext* mContext = nullptr;
    Geometry mGeometry;
    bool mHasDetails = false;
    Colorimetry mColorimetry;
    ColorFilters mControls;
};
