#pragma once

#include "subtitle/SubtitleImage.h"

#include <cstdint>
#include <utility>
#include <vector>

// A picture subtitle as a decoder gives it (VobSub, PGS): width × height pixels, row by row,
// each 0xAARRGGBB with straight (not premultiplied) alpha.
class SubtitleBitmap : public SubtitleImage {
public:
    SubtitleBitmap(int width, int height, std::vector<uint32_t> pixels)
        : _width(width), _height(height), _pixels(std::move(pixels))
    {
        if (_width < 0 || _height < 0 || _pixels.size() != static_cast<size_t>(_width) * static_cast<size_t>(_height))
            _width = _height = 0;
    }

    int width() const override { return _width; }
    int height() const override { return _height; }
    const std::vector<uint32_t>& pixels() const { return _pixels; }

private:
    int _width;
    int _height;
    std::vector<uint32_t> _pixels;
};
