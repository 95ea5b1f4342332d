#pragma once

#include "subtitle/SubtitleImage.h"

#include <cstdint>
#include <optional>
#include <vector>

struct SubPicture;

// A subtitle that is a picture: 8-bit RGBA rows, with its place in the movie frame.
class SubtitleBitmap : public SubtitleImage {
public:
    SubtitleBitmap(int width, int height, int x, int y, std::vector<uint8_t> rgba);

    // The columns that hold a visible pixel, at full height: grey as red, green and blue,
    // every visible pixel opaque. None when no pixel is visible.
    static std::optional<SubtitleBitmap> fromSubPicture(const SubPicture& picture);

    int width() const override { return _width; }
    int height() const override { return _height; }
    int x() const { return _x; }
    int y() const { return _y; }
    const std::vector<uint8_t>& rgba() const { return _rgba; }

private:
    int _width;
    int _height;
    int _x;
    int _y;
    std::vector<uint8_t> _rgba;
};
