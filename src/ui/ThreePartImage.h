#pragma once

#include <QPixmap>
#include <QRectF>

class QPainter;

// A horizontal three-part picture: the left image at the left edge, the right image at the
// right edge, the middle one stretched between them, each as high as the rectangle.
void drawThreePartImage(QPainter& painter, const QRectF& rect, const QPixmap& left, const QPixmap& middle,
                        const QPixmap& right);
