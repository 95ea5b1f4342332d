/*
 * Paints a slider from pixmaps but leaves range, value and dragging to QSlider. setImages() loads
 * the parts and asks for a repaint; once at least one of them is there, paintEvent() draws bar,
 * knob and focus frame itself. Painting and pressing both take the knob's place from handleRect(),
 * that is from the style, so the knob is drawn where the mouse can grab it.
 */
#include "ui/QVSlider.h"

#include "ui/Artwork.h"
#include "ui/ThreePartImage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {
QPixmap imageNamed(const QString& name)
{
    return name.isEmpty() ? QPixmap() : artworkPixmap(name);
}

double heightOf(const QPixmap& image)
{
    return image.deviceIndependentSize().height();
}
} // namespace

QVSlider::QVSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
}

void QVSlider::setImages(const QString& knob, const QString& barFill, const QString& barLeftAge,
                         const QString& barRightAge)
{
    setImages(knob, barFill, barFill, barLeftAge, barRightAge);
}

void QVSlider::setImages(const QString& knob, const QString& barFill, const QString& barFillBeforeKnob,
                         const QString& barLeftAge, const QString& barRightAge)
{
    mKnobImage = imageNamed(knob);
    mBarFillImage = imageNamed(barFill);
    mBarFillBeforeKnobImage = imageNamed(barFillBeforeKnob);
    mBarLeftAgeImage = imageNamed(barLeftAge);
    mBarRightAgeImage = imageNamed(barRightAge);
    update();
}

bool QVSlider::hasImages() const
{
    return !mKnobImage.isNull() || !mBarFillImage.isNull() || !mBarFillBeforeKnobImage.isNull()
           || !mBarLeftAgeImage.isNull() || !mBarRightAgeImage.isNull();
}

QRect QVSlider::handleRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void QVSlider::paintEvent(QPaintEvent* event)
{
    if (!hasImages()) {
        QSlider::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.5);
    // Bar and knob are drawn together from the knob's place, which the style keeps in step
    // with the mouse handling.
    const QRect handle = handleRect();
    // QRectF keeps the half pixel: a handle 15 wide at 0 has its centre at 7.5, where
    // QRect::center() would give 7.
    const double knobX = QRectF(handle).center().x();
    const double middle = height() / 2.0;
    // At the minimum the part before the knob is left out, left end included; at the maximum the
    // same goes for the part after it.
    if (value() != minimum()) {
        const double h = heightOf(mBarFillBeforeKnobImage);
        drawThreePartImage(painter, QRectF(0, middle - h / 2, knobX, h), mBarLeftAgeImage, mBarFillBeforeKnobImage,
                           mBarFillBeforeKnobImage);
    }
    if (value() != maximum()) {
        const double h = heightOf(mBarFillImage);
        drawThreePartImage(painter, QRectF(knobX, middle - h / 2, width() - knobX, h), mBarFillImage, mBarFillImage,
                           mBarRightAgeImage);
    }
    QRectF knob(QPointF(0, 0), mKnobImage.deviceIndependentSize());
    knob.moveCenter(QPointF(knobX, middle));
    // The target is in device-independent units, the source in the pixmap's own pixels, so
    // high-resolution artwork fills the same space.
    painter.drawPixmap(knob, mKnobImage, QRectF(QPointF(0, 0), mKnobImage.size()));
    if (hasFocus()) {
        painter.setOpacity(1);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        // The half-pixel inset puts the one-pixel pen on whole pixels inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
}

void QVSlider::mousePressEvent(QMouseEvent* event)
{
    const QRect handle = handleRect();
    if (event->button() == Qt::LeftButton && !handle.contains(event->position().toPoint())) {
        // Put the knob under the pointer first; the press then takes hold of it.
        const int span = width() - handle.width();
        // The style counts from the handle's left edge, not its centre. With a width of 200, a
        // handle of 20 and a range of 0 to 100, a press at 100 gives x = 90 in a span of 180, so
        // the value 50.
        const int x = int(event->position().x()) - handle.width() / 2;
        setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), x, span, invertedAppearance()));
    }
    QSlider::mousePressEvent(event);
}
