/*
 * Composes the scene on the CPU into an image and paints the exposed part of it. Screen and
 * capture share mRenderer, but render fills an image of its own, so a capture leaves mComposed as
 * the last paint made it.
 */
#include "view/MovieRasterWidget.h"

#include <QPainter>
#include <QPaintEvent>

MovieRasterWidget::MovieRasterWidget(MovieSceneSource source, QWidget* parent)
    : QWidget(parent)
    , mSource(std::move(source))
{
    // Every pixel is painted: nothing behind it is drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

QString MovieRasterWidget::description() const
{
    return QStringLiteral("software (libswscale)");
}

QImage MovieRasterWidget::render(const MovieScene& scene)
{
    QImage image;
    mRenderer.draw(scene, image, devicePixelRatioF());
    return image;
}

void MovieRasterWidget::paintEvent(QPaintEvent* event)
{
    mRenderer.draw(mSource(), mComposed, devicePixelRatioF());
    mComposed.setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect area = event->rect();
    const qreal ratio = devicePixelRatioF();
    // The source rectangle counts image pixels: at ratio 2, widget point 10 reads from pixel 20.
    painter.drawImage(area, mComposed, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
}
