/*
 * Draws a left end, a middle and a right end side by side across a rectangle, all stretched to its
 * full height. Null images and parts without width are skipped, so a caller may leave an end out.
 */
#include "ui/ThreePartImage.h"

#include <QPainter>

#include <algorithm>

namespace {
void drawStretched(QPainter& painter, const QRectF& target, const QPixmap& image)
{
    if (image.isNull() || target.width() <= 0)
        return;
    painter.drawPixmap(target, image, QRectF(QPointF(0, 0), image.size()));
}
} // namespace

void drawThreePartImage(QPainter& painter, const QRectF& rect, const QPixmap& left, const QPixmap& middle,
                        const QPixmap& right)
{
    // Ends keep their width unless the rectangle is narrower than both together.
    const double scale = std::min(1.0, rect.width() / std::max(1.0, left.deviceIndependentSize().width()
                                                                         + right.deviceIndependentSize().width()));
    // Ends 6 wide each in a rectangle of 9 get the scale 0.75 and 4.5 each, leaving 0 for the
    // middle. The lower bound of 1 on the sum avoids a division by zero when both ends are
    // missing.
    const double leftWidth = left.deviceIndependentSize().width() * scale;
    const double rightWidth = right.deviceIndependentSize().width() * scale;
    drawStretched(painter, QRectF(rect.left(), rect.top(), leftWidth, rect.height()), left);
    drawStretched(painter, QRectF(rect.left() + leftWidth, rect.top(), rect.width() - leftWidth - rightWidth, rect.height()),
                  middle);
    drawStretched(painter, QRectF(rect.right() - rightWidth, rect.top(), rightWidth, rect.height()), right);
}
