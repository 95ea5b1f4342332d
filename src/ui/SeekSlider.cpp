#include "ui/SeekSlider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

namespace {
int toMilliseconds(double seconds)
{
    return static_cast<int>(std::clamp(seconds, 0.0, 2.0e6) * 1000);
}
} // namespace

SeekSlider::SeekSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setRange(0, 0);
    connect(this, &QSlider::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderNoAction)
            return;
        emit seekRequested(sliderPosition() / 1000.0);
    });
}

void SeekSlider::setDuration(double seconds)
{
    mDuration = std::isfinite(seconds) ? std::max(0.0, seconds) : 0;
    const QSignalBlocker blocker(this);
    setRange(0, toMilliseconds(mDuration));
    update();
}

void SeekSlider::setIndexedDuration(double seconds)
{
    mIndexedDuration = std::isfinite(seconds) ? std::clamp(seconds, 0.0, mDuration) : 0;
    update();
}

void SeekSlider::setCurrentTime(double seconds)
{
    if (isSliderDown())
        return;
    const QSignalBlocker blocker(this);
    setValue(toMilliseconds(seconds));
}

void SeekSlider::setRepeatRange(double beginning, double length)
{
    mRepeatBeginning = std::max(0.0, beginning);
    mRepeatLength = std::max(0.0, length);
    update();
}

double SeekSlider::xForTime(double seconds) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    if (mDuration <= 0)
        return groove.left();
    return groove.left() + groove.width() * std::clamp(seconds / mDuration, 0.0, 1.0);
}

void SeekSlider::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        const int y = height() / 2;
        if (mIndexedDuration > 0) {
            const double left = xForTime(0);
            painter.fillRect(QRectF(left, y - 4, xForTime(mIndexedDuration) - left, 8), QColor(90, 110, 130));
        }
        if (repeatEnabled()) {
            const double left = xForTime(repeatBeginning());
            painter.fillRect(QRectF(left, y + 5, xForTime(repeatEnd()) - left, 3), QColor(59, 143, 217));
        }
    }
    QSlider::paintEvent(event);
}
