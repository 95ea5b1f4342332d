/*
 * Computes where the picture, the letter-box band under it and the OSD images lie, as stateless
 * arithmetic on sizes and rectangles. calcMovieRect first shrinks the bounds for underscan, then
 * chooses a fixed size, the full bounds or an aspect fit, and asks letterBoxBand how high the
 * picture sits. An OSD image goes through osdAnchor and osdPosition, whose results osdFrame joins
 * into a rectangle. Sizes without area are caught before an aspect ratio is divided.
 */
#include "view/MovieGeometry.h"

#include <algorithm>

namespace MovieGeometry {

namespace {
bool hasArea(MSize size)
{
    return size.width > 0 && size.height > 0;
}
} // namespace

MRect movieLayerFrame(MSize movieSize, MSize viewSize)
{
    const double w = viewSize.width;
    const double h = viewSize.height;
    if (!hasArea(movieSize) || !hasArea(viewSize))
        return {0, 0, w, h};
    const double ratio = movieSize.width / movieSize.height;
    // A 1920x1080 movie in an 800x600 view has ratio 1.78 against 1.33, so it is 450 high and
    // starts at y 75.
    if (ratio > w / h)
        return {0, (h - w / ratio) / 2, w, w / ratio};
    return {(w - ratio * h) / 2, 0, ratio * h, h};
}

MRect underScannedRect(const MRect& bounds, float percent)
{
    const double dw = static_cast<float>(bounds.width * percent / 100);
    const double dh = static_cast<float>(bounds.height * percent / 100);
    return {bounds.x + dw / 2, bounds.y + dh / 2, bounds.width - dw, bounds.height - dh};
}

double letterBoxBand(MSize movieSize, MSize boundingSize, const LetterBox& letterBox)
{
    const double base = (boundingSize.height - movieSize.height) / 2;
    if (letterBox.lines == 0 || !letterBox.subtitleInLetterBox)
        return base;
    const double unit = letterBox.lineHeight + letterBox.lineSpacing / 2;
    // A line of no height cannot be fitted; the band is then that of a centred picture.
    if (unit <= 0)
        return base;
    double band = letterBox.lines * unit + letterBox.screenMargin;
    // Gives up one line at a time until band and picture fit: for bounds 1080 high, a picture of
    // 800, three lines of unit 100 and a margin of 20, the band drops from 320 to 220. The centred
    // band of 140 is the lower limit below.
    while (band + movieSize.height > boundingSize.height)
        band -= unit;
    return std::max(base, band);
}

int autoLetterBoxLines(MSize screenSize, MSize movieSize, double lineHeight, int maxLines, int current)
{
    if (!hasArea(screenSize) || !hasArea(movieSize))
        return current;
    if (movieSize.width / movieSize.height <= screenSize.width / screenSize.height)
        return current;
    const int line = static_cast<int>(lineHeight);
    if (line < 1)
        return 0;
    const double free = screenSize.height - movieSize.height * screenSize.width / movieSize.width;
    // A 1920x800 movie on a 1920x1080 screen leaves 280 free, which holds four lines of 60. The
    // floor of 1 comes after maxLines, so a maxLines of 0 still yields one line.
    int lines = static_cast<int>(free) / line;
    lines = std::min(lines, maxLines);
    lines = std::max(lines, 1);
    return std::min(lines, 3);
}

MRect calcMovieRect(const MRect& boundingRect, const MovieRectInput& input)
{
    MRect bounds = boundingRect;
    if (input.fullScreen && input.underScan > 0)
        bounds = underScannedRect(bounds, input.underScan);
    if (input.fullScreen || input.desktopBackground) {
        const MSize fixed = input.fixedMovieSize;
        // A fixed size takes precedence over fill. One too large for the bounds falls through to
        // the aspect fit below, even when fill is set.
        if (!hasArea(fixed) && input.fill != 0)
            return bounds;
        if (hasArea(fixed) && fixed.width <= bounds.width && fixed.height <= bounds.height) {
            const double band = letterBoxBand(fixed, bounds.size(), input.letterBox);
            return {bounds.x + (bounds.width - fixed.width) / 2, bounds.y + band, fixed.width, fixed.height};
        }
    }
    const MSize movie = input.movieSize;
    if (!hasArea(movie) || !hasArea(bounds.size()))
        return bounds;
    if (movie.width / movie.height > bounds.width / bounds.height) {
        const double h = movie.height * bounds.width / movie.width;
        const double band = letterBoxBand({bounds.width, h}, bounds.size(), input.letterBox);
        return {bounds.x, bounds.y + band, bounds.width, h};
    }
    // A picture as high as the bounds leaves no room for a band, so the letter box is not
    // consulted.
    const double w = movie.width * bounds.height / movie.height;
    return {bounds.x + (bounds.width - w) / 2, bounds.y, w, bounds.height};
}

MPoint osdAnchor(int horizontalPlacement, int verticalPlacement, MPoint current)
{
    MPoint anchor = current;
    switch (horizontalPlacement) {
    case 0: anchor.x = 0.0; break;
    case 1: anchor.x = 0.5; break;
    case 2: anchor.x = 1.0; break;
    default: break;
    }
    switch (verticalPlacement) {
    // As y grows upwards, 1.0 hangs the image from its top edge and 0.0 stands it on its bottom
    // edge.
    case 0:
    case 1: anchor.y = 1.0; break;
    case 2: anchor.y = 0.5; break;
    case 3:
    case 4: anchor.y = 0.0; break;
    default: break;
    }
    return anchor;
}

MPoint osdPosition(int horizontalPlacement, int verticalPlacement, MSize viewSize, const MRect& movieFrame)
{
    MPoint position;
    switch (horizontalPlacement) {
    case 1: position.x = viewSize.width / 2; break;
    case 2: position.x = viewSize.width; break;
    default: position.x = 0; break;
    }
    switch (verticalPlacement) {
    case 0: position.y = viewSize.height; break;
    case 1: position.y = movieFrame.maxY(); break;
    case 2: position.y = viewSize.height / 2; break;
    case 3: position.y = movieFrame.y; break;
    default: position.y = 0; break;
    }
    return position;
}

MRect osdFrame(MPoint position, MPoint anchor, MSize imageSize)
{
    // Position (400, 600) with anchor (0.5, 1) and a 200x50 image gives the origin (300, 550).
    return {position.x - anchor.x * imageSize.width, position.y - anchor.y * imageSize.height, imageSize.width, imageSize.height};
}

} // namespace MovieGeometry
