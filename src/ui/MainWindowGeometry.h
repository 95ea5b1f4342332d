#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <qnamespace.h>

#include "movie/MSize.h"

#include <optional>

// Geometry rules of the fixed-size main window. Rectangles here are in screen points with
// the origin at the bottom left of the primary screen, y growing upwards; `toTopLeft`
// converts once where they meet Qt.
namespace MainWindowGeometry {

inline constexpr double kFrameWidth = 1024;
inline constexpr double kFrameHeight = 723;
inline constexpr double kContentHeight = 703;
// The movie view inside the content area, from the bottom left.
inline constexpr double kMovieX = 8;
inline constexpr double kMovieY = 190;
inline constexpr double kMovieWidth = 750;
inline constexpr double kMovieHeight = 420;

// Below this the picture would be too small to use; a screen that leaves less free height is
// not served.
inline constexpr double kMinContentHeight = 560;

// Where the window opens: centred across, two thirds of the free height below it, and never
// with its top above the screen's.
QRectF initialFrame(const QRectF& screen, double frameHeight = kFrameHeight);

// The content height that fits a screen's free height once the window's title bar, borders
// and menu bar (`chromeHeight`) are added: the full height when it fits, else less, down to
// kMinContentHeight. What is taken off comes off the picture and the side area.
double contentHeightForScreen(double availableHeight, double chromeHeight);

// A panel of `size` centred over the window frame `window`, then moved wholly onto the free
// screen area `visible` (its top-left corner first when it is larger). Top-left origin.
QRect panelFrameOverWindow(const QSize& size, const QRect& window, const QRect& visible);

// A frame of the fixed size placed by an align code 0..6 relative to the visible screen
// frame `visible` and the current frame `current`, then kept on the screen.
QRectF frameRectForMovieSizeAlign(const QRectF& visible, const QRectF& current, int align);

// Align code for the user default MovieResizeCenter: 0..5 give 1..6, anything else 1.
int alignForResizeCenter(int resizeCenter);

// The frame for a magnification: placed by the align code, or for the screen when it would be
// taller than the visible frame.
QRectF frameRectForMagnification(const QRectF& visible, const QRectF& current, int align);

// Wider than the screen's shape (strictly; a screen of no size makes nothing wide).
bool isWideMovie(const MSize& movie, const QSize& screen);

// The fill chosen by the modifiers held while full screen begins: Ctrl keeps the fill, else
// Meta 1, Alt 2, Shift 0; none keeps it.
std::optional<int> fillForModifiers(Qt::KeyboardModifiers modifiers);

// The movie view's rectangle in content coordinates with the origin at the top left.
QRectF movieViewRectTopLeft();

// Converts between the bottom-left origin and Qt's top-left origin for a screen of that
// height; the conversion is its own inverse.
QRectF toTopLeft(const QRectF& rect, double screenHeight);

} // namespace MainWindowGeometry
