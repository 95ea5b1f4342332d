#pragma once

#include "subtitle/SubtitleImage.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

struct SubPicture;

// A picture subtitle as a decoder gives it (VobSub, PGS): width × height pixels, row by row,
// each 0xAARRGGBB with straight (not premultiplied) alpha, and its place in the movie frame.
class SubtitleBitmap : public SubtitleImage {
public:
    SubtitleBitmap(int width, int height, std::vector<uint32_t> pixels, int x = 0, int y = 0)
        : _width(width), _height(height), _x(x), _y(y), _pixels(std::move(pixels))
    {
        if (_width < 0 || _height < 0 || _pixels.size() != static_cast<size_t>(_width) * static_cast<size_t>(_height))
            _width = _height = 0;
    }

    // The columns that hold a visible pixel, at full height: grey as red, green and blue,
    // every visible pixel opaque. None when no pixel is visible.
    static std::optional<SubtitleBitmap> fromSubPicture(const SubPicture& picture);

    int width() const override { return _width; }
    int height() const override { return _height; }
    int x() const { return _x; }
    int y() const { return _y; }
    const std::vector<uint32_t>& pixels() const { return _pixels; }

private:
    int _width;
    int _height;
    int _x;
    int _y;
    std::vector<uint32_t> _pixels;
};
