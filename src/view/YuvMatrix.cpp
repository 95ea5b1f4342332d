/*
 * Works out how a picture's Y'CbCr samples become R'G'B'. Colorimetry::of reads the standard and
 * range from a picture, weightsOf turns the standard into luma weights, and matrixForWeights
 * derives from them the matrix and offsets that toRgb applies. The numbers assume samples scaled
 * so that byte 255 is 1.0.
 */
#include "view/YuvMatrix.h"

#include "movie/MImage.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace {
// Luma weights of red and blue; green follows from them.
struct RedBlueWeights {
    float kr, kb;
};

RedBlueWeights weightsOf(Colorimetry::Standard standard)
{
    switch (standard) {
    case Colorimetry::Standard::Bt601: return {0.299f, 0.114f};
    case Colorimetry::Standard::Bt2020: return {0.2627f, 0.0593f};
    // Bt709 shares the return after the switch, so a value outside the enum gets its weights too.
    case Colorimetry::Standard::Bt709: break;
    }
    return {0.2126f, 0.0722f};
}

YuvMatrix matrixForWeights(float kr, float kb, bool fullRange)
{
    const float kg = 1 - kr - kb;
    // Limited luma spans bytes 16 to 235: white gives (235 - 16) / 255 * 255 / 219 = 1. Limited
    // chroma spans 224 steps.
    const float yScale = fullRange ? 1.0f : 255.0f / 219.0f;
    const float cScale = fullRange ? 1.0f : 255.0f / 224.0f;
    const float rCr = 2 * (1 - kr);
    const float bCb = 2 * (1 - kb);
    // Green solves Y = kr R + kg G + kb B for G. For BT.601 kg is 0.587, rCr 1.402 and bCb 1.772,
    // so gCb is about -0.344 and gCr about -0.714.
    const float gCb = -bCb * kb / kg;
    const float gCr = -rCr * kr / kg;
    YuvMatrix m;
    m.matrix = {yScale, 0, rCr * cScale,
                yScale, gCb * cScale, gCr * cScale,
                yScale, bCb * cScale, 0};
    m.offset = {fullRange ? 0.0f : 16.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f};
    return m;
}

bool isFullRangeFormat(int format)
{
    return format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ444P
        || format == AV_PIX_FMT_YUVJ440P || format == AV_PIX_FMT_YUVJ411P;
}
} // namespace

Colorimetry::Standard Colorimetry::standardForHeight(int height)
{
    return height >= 720 ? Standard::Bt709 : Standard::Bt601;
}

Colorimetry Colorimetry::of(const MImage& picture)
{
    Colorimetry colorimetry;
    // The height decides first, so a picture whose colorspace is not in the switch keeps this
    // guess: 576 lines stay BT.601.
    colorimetry.standard = standardForHeight(picture.height());
    // An invalid picture returns before frame() is called.
    if (!picture.isValid())
        return colorimetry;
    const AVFrame& frame = picture.frame();
    switch (frame.colorspace) {
    case AVCOL_SPC_BT709: colorimetry.standard = Standard::Bt709; break;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
    case AVCOL_SPC_SMPTE240M:
    case AVCOL_SPC_FCC: colorimetry.standard = Standard::Bt601; break;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: colorimetry.standard = Standard::Bt2020; break;
    default: break;
    }
    colorimetry.fullRange = frame.color_range == AVCOL_RANGE_JPEG || isFullRangeFormat(frame.format);
    return colorimetry;
}

std::array<float, 3> Colorimetry::lumaWeights() const
{
    const RedBlueWeights w = weightsOf(standard);
    return {w.kr, 1 - w.kr - w.kb, w.kb};
}

YuvMatrix YuvMatrix::forColorimetry(const Colorimetry& colorimetry)
{
    const RedBlueWeights w = weightsOf(colorimetry.standard);
    return matrixForWeights(w.kr, w.kb, colorimetry.fullRange);
}

std::array<float, 3> YuvMatrix::toRgb(float y, float cb, float cr) const
{
    const float v[3] = {y - offset[0], cb - offset[1], cr - offset[2]};
    std::array<float, 3> rgb{};
    for (int row = 0; row < 3; ++row)
        rgb[row] = matrix[row * 3] * v[0] + matrix[row * 3 + 1] * v[1] + matrix[row * 3 + 2] * v[2];
    return rgb;
}
