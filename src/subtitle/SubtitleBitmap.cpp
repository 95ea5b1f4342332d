/*
 * Finds the outermost columns with a nonzero alpha, then copies the grey between them into opaque
 * pixels, moving x by the columns cut on the left.
 */
#include "subtitle/SubtitleBitmap.h"

#include "subtitle/SubPictureDecoder.h"

#include <algorithm>

std::optional<SubtitleBitmap> SubtitleBitmap::fromSubPicture(const SubPicture& picture)
{
    const size_t w = size_t(picture.width);
    // Starts past the last column, so left > right afterwards means that nothing was visible.
    size_t left = w;
    size_t right = 0;
    for (size_t row = 0; row < size_t(picture.height); ++row) {
        for (size_t x = 0; x < w; ++x) {
            if (picture.alpha[row * w + x] == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    if (left > right)
        return std::nullopt;
    const size_t width = right - left + 1;
    std::vector<uint32_t> pixels(width * size_t(picture.height));
    for (size_t row = 0; row < size_t(picture.height); ++row) {
        for (size_t x = 0; x < width; ++x) {
            const size_t from = row * w + left + x;
            const uint32_t grey = picture.grey[from];
            // Any nonzero alpha becomes 0xff; partial opacity is not kept.
            pixels[row * width + x] = picture.alpha[from] ? 0xff000000u | grey << 16 | grey << 8 | grey : 0;
        }
    }
    return SubtitleBitmap(int(width), picture.height, std::move(pixels), picture.x + int(left), picture.y);
}
