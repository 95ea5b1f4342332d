/*
 * Blurs an image in place with running sums: three rounds, each sweeping boxLine() over the rows
 * and then over the columns. The work per pixel does not grow with the radius. All four bytes of a
 * pixel are averaged alike, which suits only premultiplied colour, so blur() converts the image
 * first.
 */
#include "view/ShadowBlur.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace ShadowBlur {

namespace {
// One box pass over `count` pixels spaced `step` words apart, for each of the 4 channels.
void boxLine(uint32_t* line, int count, int step, int radius, std::vector<uint32_t>& scratch)
{
    scratch.resize(static_cast<size_t>(count));
    // The line is overwritten as the window moves, yet pixels leaving the window must be
    // subtracted with their original values.
    for (int i = 0; i < count; ++i)
        scratch[static_cast<size_t>(i)] = line[i * step];
    const int window = 2 * radius + 1;
    uint32_t sum[4] = {0, 0, 0, 0};
    // Pixels outside the line count as transparent while the divisor stays the full window, so the
    // edges fade out.
    auto add = [&](int index, int sign) {
        if (index < 0 || index >= count)
            return;
        const uint32_t pixel = scratch[static_cast<size_t>(index)];
        for (int c = 0; c < 4; ++c)
            sum[c] += static_cast<uint32_t>(sign) * ((pixel >> (c * 8)) & 0xFF);
    };
    for (int i = -radius; i < radius; ++i)
        add(i, 1);
    for (int i = 0; i < count; ++i) {
        add(i + radius, 1);
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c)
            out |= ((sum[c] + window / 2) / window & 0xFF) << (c * 8);
        line[i * step] = out;
        add(i - radius, -1);
    }
}
} // namespace

void blur(QImage& image, double radius, const std::function<bool()>& stopped)
{
    if (radius <= 0 || image.isNull())
        return;
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const double sigma = radius / 2;
    // Three boxes of width 2b+1 have the variance sigma² when (2b+1)² = 4·sigma² + 1. Radius 8
    // gives sigma 4 and b = 3.53, rounded to 4: a window of 9 pixels.
    const int box = static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
    if (box < 1)
        return;
    const int width = image.width();
    const int height = image.height();
    const int wordsPerLine = static_cast<int>(image.bytesPerLine() / 4);
    auto* pixels = reinterpret_cast<uint32_t*>(image.bits());
    std::vector<uint32_t> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        if (stopped && stopped())
            return;
        for (int y = 0; y < height; ++y)
            boxLine(pixels + y * wordsPerLine, width, 1, box, scratch);
        for (int x = 0; x < width; ++x)
            boxLine(pixels + x, height, wordsPerLine, box, scratch);
    }
}

} // namespace ShadowBlur
