#include "view/PictureScaler.h"

#include "movie/MImage.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>

namespace {
// The scaler takes full-range formats as their plain ones with the range in its details;
// it warns about the others.
AVPixelFormat plainFormat(int format)
{
    switch (format) {
    case AV_PIX_FMT_YUVJ420P: return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P: return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P: return AV_PIX_FMT_YUV411P;
    default: return static_cast<AVPixelFormat>(format);
    }
}

int swsStandard(Colorimetry::Standard standard)
{
    switch (standard) {
    case Colorimetry::Standard::Bt601: return SWS_CS_ITU601;
    case Colorimetry::Standard::Bt2020: return SWS_CS_BT2020;
    case Colorimetry::Standard::Bt709: break;
    }
    return SWS_CS_ITU709;
}

bool isRgb(int format)
{
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(format));
    return descriptor && (descriptor->flags & AV_PIX_FMT_FLAG_RGB);
}

int fixed16(double value)
{
    return static_cast<int>(std::lround(value * 65536));
}

// Into a target less than half as high, the two-tap vertical filter passes over most lines
// anyway, while the horizontal pass, the costly one, runs on every line: the scaler is given
// every k-th line only. Not for palette pictures, whose second plane is the palette.
int lineStep(int format, int height, int targetHeight)
{
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(format));
    if (!descriptor || (descriptor->flags & (AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL)))
        return 1;
    return std::max(1, height / targetHeight);
}
} // namespace

PictureScaler::~PictureScaler()
{
    sws_freeContext(mContext);
}

bool PictureScaler::scale(const MImage& picture, const Target& target, const ColorFilters& controls)
{
    if (!picture.isValid() || target.width <= 0 || target.height <= 0)
        return false;
    const AVFrame& frame = picture.frame();
    const int step = lineStep(frame.format, frame.height, target.height);
    const int height = frame.height / step;
    if (!prepareContext({frame.width, height, plainFormat(frame.format), target.width, target.height, target.pixelFormat}))
        return false;
    if (isRgb(target.pixelFormat))
        updateColorDetails(Colorimetry::of(picture), controls);
    int lineSizes[AV_NUM_DATA_POINTERS];
    for (int i = 0; i < AV_NUM_DATA_POINTERS; ++i)
        lineSizes[i] = frame.linesize[i] * step;
    return sws_scale(mContext, frame.data, lineSizes, 0, height, target.planes, target.lineSizes) > 0;
}

// Not sws_getCachedContext: a context it makes again may come back at the freed one's
// address, and the details set on the old one would then be taken as set on the new one.
bool PictureScaler::prepareContext(const Geometry& geometry)
{
    if (mContext && geometry == mGeometry)
        return true;
    sws_freeContext(mContext);
    mContext = sws_getContext(geometry.width, geometry.height, static_cast<AVPixelFormat>(geometry.format), geometry.targetWidth,
                              geometry.targetHeight, static_cast<AVPixelFormat>(geometry.targetFormat), SWS_FAST_BILINEAR, nullptr,
                              nullptr, nullptr);
    mGeometry = geometry;
    mHasDetails = false;
    return mContext != nullptr;
}

// Our controls are rgb' = (mix(luma, rgb, s) + b - 0.5) * c + 0.5; the scaler's are
// rgb' = c * mix(luma, rgb, s) + offset, its offset in 1/256 levels, scaled like the luma
// of a limited-range picture.
void PictureScaler::updateColorDetails(const Colorimetry& colorimetry, const ColorFilters& controls)
{
    const bool current = mHasDetails && mColorimetry.standard == colorimetry.standard
        && mColorimetry.fullRange == colorimetry.fullRange && mControls.hasSameControls(controls);
    if (current)
        return;
    const double contrast = controls.contrast();
    const double offset = contrast * controls.brightness() + 0.5 * (1 - contrast);
    const double levelScale = colorimetry.fullRange ? 1.0 : 219.0 / 255.0;
    const int brightness = static_cast<int>(std::lround(offset * 255 * 256 * levelScale));
    const int* coefficients = sws_getCoefficients(swsStandard(colorimetry.standard));
    sws_setColorspaceDetails(mContext, coefficients, colorimetry.fullRange ? 1 : 0, coefficients, 1, brightness, fixed16(contrast),
                             fixed16(controls.saturation()));
    mHasDetails = true;
    mColorimetry = colorimetry;
    mControls = controls;
}
