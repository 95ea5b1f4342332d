/*
 * Computes positions and sizes for the main window, its movie view and panels without holding any
 * state: each function works from its arguments and the header's constants. Most rectangles have y
 * growing upwards, so a larger y means higher on the screen; only the panel placement works with
 * Qt's top-left origin. The align code from a resize-centre setting feeds the magnification
 * placement, which goes through the general align placement.
 */
#include "ui/MainWindowGeometry.h"

#include <algorithm>

namespace MainWindowGeometry {

QRectF initialFrame(const QRectF& screen, double frameHeight)
{
    // With a 1080 high screen and a 723 high frame, 357 is free: y is 238, leaving 119 above.
    const double y = screen.y() + 2 * (screen.height() - frameHeight) / 3;
    // Matters when the frame is taller than the screen: at height 600, y would be -82, but -123
    // keeps the top at the screen's top and lets the bottom overhang.
    const double highest = screen.y() + screen.height() - frameHeight;
    return {screen.x() + (screen.width() - kFrameWidth) / 2, std::min(y, highest), kFrameWidth, frameHeight};
}

double contentHeightForScreen(double availableHeight, double chromeHeight)
{
    return std::clamp(availableHeight - chromeHeight, kMinContentHeight, kContentHeight);
}

QRect panelFrameOverWindow(const QSize& size, const QRect& window, const QRect& visible)
{
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(window.center());
    // Right and bottom go first, so that the later left and top corrections win for an oversized
    // panel.
    frame.moveRight(std::min(frame.right(), visible.right()));
    frame.moveBottom(std::min(frame.bottom(), visible.bottom()));
    frame.moveLeft(std::max(frame.left(), visible.left()));
    frame.moveTop(std::max(frame.top(), visible.top()));
    return frame;
}

QRectF frameRectForMovieSizeAlign(const QRectF& visible, const QRectF& current, int align)
{
    const double keepCentre = current.x() - (kFrameWidth - current.width()) / 2;
    const double keepLeft = current.x();
    const double keepRight = current.x() - (kFrameWidth - current.width());
    // With y upwards, holding the top means lowering the origin by the growth: y 100 and height
    // 423 give -200, and the top stays at 523.
    const double keepTop = current.y() - (kFrameHeight - current.height());
    const double keepBottom = current.y();

    double x = visible.x() + (visible.width() - kFrameWidth) / 2;
    double y = visible.y() + (visible.height() - kFrameHeight) / 2;
    switch (align) {
    case 1: x = keepCentre; y = keepTop; break;
    case 2: x = keepLeft; y = keepTop; break;
    case 3: x = keepRight; y = keepTop; break;
    case 4: x = keepCentre; y = keepBottom; break;
    case 5: x = keepLeft; y = keepBottom; break;
    case 6: x = keepRight; y = keepBottom; break;
    // Code 0 lands here and keeps the centred position set above.
    default: break;
    }
    if (x < visible.x())
        x = visible.x();
    else
        x = std::min(x, visible.x() + visible.width() - kFrameWidth);
    // The title bar stays reachable: the top edge on the screen when the window fits.
    if (kFrameHeight <= visible.height())
        y = std::min(y, visible.y() + visible.height() - kFrameHeight);
    y = std::max(y, visible.y());
    return {x, y, kFrameWidth, kFrameHeight};
}

int alignForResizeCenter(int resizeCenter)
{
    return resizeCenter >= 0 && resizeCenter < 6 ? resizeCenter + 1 : 1;
}

QRectF frameRectForMagnification(const QRectF& visible, const QRectF& current, int align)
{
    const QRectF frame = frameRectForMovieSizeAlign(visible, current, align);
    if (frame.height() > visible.height())
        return frameRectForMovieSizeAlign(visible, current, 0);
    return frame;
}

bool isWideMovie(const MSize& movie, const QSize& screen)
{
    if (movie.height <= 0 || screen.isEmpty())
        return false;
    return movie.width / movie.height > double(screen.width()) / screen.height();
}

std::optional<int> fillForModifiers(Qt::KeyboardModifiers modifiers)
{
    // The order of tests sets the priority: Ctrl+Alt keeps the fill, Meta+Shift gives 1.
    if (modifiers & Qt::ControlModifier)
        return std::nullopt;
    if (modifiers & Qt::MetaModifier)
        return 1;
    if (modifiers & Qt::AltModifier)
        return 2;
    if (modifiers & Qt::ShiftModifier)
        return 0;
    return std::nullopt;
}

QRectF movieViewRectTopLeft()
{
    // The top is 703 - 190 - 420 = 93.
    return {kMovieX, kContentHeight - kMovieY - kMovieHeight, kMovieWidth, kMovieHeight};
}

QRectF toTopLeft(const QRectF& rect, double screenHeight)
{
    // On a 1080 high screen, y 238 with height 723 becomes 119, and 119 becomes 238 again.
    return {rect.x(), screenHeight - rect.y() - rect.height(), rect.width(), rect.height()};
}

} // namespace MainWindowGeometry
