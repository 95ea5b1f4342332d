#include "subtitle/SubtitleBitmap.h"

#include "subtitle/SubPictureDecoder.h"

SubtitleBitmap::SubtitleBitmap(int width, int height, int x, int y, std::vector<uint8_t> rgba)
    : _width(width), _height(height), _x(x), _y(y), _rgba(std::move(rgba))
{
}

std::optional<SubtitleBitmap> SubtitleBitmap::fromSubPicture(const SubPicture& picture)
{
    const size_t w = size_t(picture.width);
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
    std::vector<uint8_t> rgba(width * size_t(picture.height) * 4);
    for (size_t row = 0; row < size_t(picture.height); ++row) {
        for (size_t x = 0; x < width; ++x) {
            const size_t from = row * w + left + x;
            uint8_t* to = &rgba[(row * width + x) * 4];
            to[0] = to[1] = to[2] = picture.grey[from];
            to[3] = picture.alpha[from] ? 255 : 0;
        }
    }
    return SubtitleBitmap(int(width), picture.height, picture.x + int(left), picture.y, std::move(rgba));
}
