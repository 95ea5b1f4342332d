/*
 * Turns mouse input on the bar into seek requests and a time tip, while mCell holds the times and
 * does the geometry and drawing. A press sets mTracking, then moves and the release go through
 * trackTo(), which emits seekRequested() when the time changes. Until the release, times from
 * setCurrentTime() are dropped so that playback does not pull the knob away. mMouseTime remembers
 * the time last hovered, so updateMouseTime() touches the tip only when that changes.
 */
#include "ui/SeekSlider.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kToolTipWidth = 58;
constexpr int kToolTipHeight = 14;
} // namespace

SeekSlider::SeekSlider(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, moves would arrive only with a button held, and the tip needs them while
    // hovering.
    setMouseTracking(true);
    // The arrow keys belong to the movie's seek commands.
    setFocusPolicy(Qt::NoFocus);
    initToolTip(Qt::white, QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.85f));
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            hideMouseTimeToolTip();
    });
}

void SeekSlider::initToolTip(const QColor& textColor, const QColor& backColor)
{
    // The label is built on the first call; a later one just changes the colours. As a child of
    // the slider it is deleted with it, though it floats as a window of its own.
    if (!mToolTip) {
        mToolTip = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
        mToolTip->setAttribute(Qt::WA_ShowWithoutActivating);
        mToolTip->setAlignment(Qt::AlignCenter);
        mToolTip->setFixedSize(kToolTipWidth, kToolTipHeight);
        mToolTip->setWindowOpacity(0.9);
        QFont font = mToolTip->font();
        font.setPointSizeF(font.pointSizeF() * 0.8);
        mToolTip->setFont(font);
    }
    mToolTip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: none; }")
                                .arg(textColor.name(QColor::HexArgb), backColor.name(QColor::HexArgb)));
}

void SeekSlider::setDuration(double seconds)
{
    mCell.setMaximum(seconds);
    if (mCell.maximum() == 0)
        hideMouseTimeToolTip();
    update();
}

void SeekSlider::setIndexedDuration(double seconds)
{
    mCell.setIndexedDuration(seconds);
    update();
}

void SeekSlider::setCurrentTime(double seconds)
{
    if (mTracking)
        return;
    mCell.setValue(seconds);
    update();
}

void SeekSlider::setRepeatRange(double location, double length)
{
    mCell.setRepeatRange(location, length);
    update();
}

void SeekSlider::setRepeatBeginning(double seconds)
{
    mCell.setRepeatBeginning(seconds);
    update();
}

void SeekSlider::setRepeatEnd(double seconds)
{
    mCell.setRepeatEnd(seconds);
    update();
}

void SeekSlider::clearRepeat()
{
    mCell.clearRepeat();
    update();
}

void SeekSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.5);
    mCell.drawBar(painter, rect());
    mCell.drawKnob(painter, rect());
}

void SeekSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || mCell.maximum() <= 0
        || !mCell.acceptsClickAt(event->position().x(), width())) {
        // An ignored press is passed on to the parent widget.
        event->ignore();
        return;
    }
    mTracking = true;
    trackTo(event->position().x());
}

void SeekSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (mTracking)
        trackTo(event->position().x());
    updateMouseTime(event->position());
}

void SeekSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mTracking || event->button() != Qt::LeftButton)
        return;
    // mTracking is still set here, so a directly connected slot that answers seekRequested() with
    // setCurrentTime() does not move the knob.
    trackTo(event->position().x());
    mTracking = false;
}

void SeekSlider::trackTo(double x)
{
    const double time = mCell.timeAtPosition(x, width());
    // Times under the pointer are whole seconds, so small moves often change nothing. With a width
    // of 208, a knob of 8 and 100 seconds, x = 54 and x = 55 both give 25, and the second sends no
    // request.
    if (time == mCell.value())
        return;
    mCell.setValue(time);
    update();
    emit seekRequested(time);
}

void SeekSlider::leaveEvent(QEvent* event)
{
    // A point outside rect() makes the time -1, which hides the tip.
    updateMouseTime(QPointF(-1, -1));
    QWidget::leaveEvent(event);
}

void SeekSlider::hideEvent(QHideEvent* event)
{
    hideMouseTimeToolTip();
    QWidget::hideEvent(event);
}

void SeekSlider::updateMouseTime(const QPointF& position)
{
    // A drag may leave the widget: the tip then goes, while trackTo() keeps following.
    const double time = rect().contains(position.toPoint()) ? mCell.timeAtPosition(position.x(), width()) : -1;
    if (time == mMouseTime)
        return;
    mMouseTime = time;
    if (time >= 0 && mCell.maximum() > 0)
        showMouseTimeToolTip(position);
    else
        hideMouseTimeToolTip();
}

void SeekSlider::showMouseTimeToolTip(const QPointF& position)
{
    mToolTip->setText(mTimeFormatter ? mTimeFormatter(mMouseTime) : QString::number(int(mMouseTime)));
    // Centred over the pointer, with the tip's lower edge on the slider's upper edge.
    mToolTip->move(mapToGlobal(QPoint(int(position.x()) - kToolTipWidth / 2, -kToolTipHeight)));
    mToolTip->show();
    mToolTip->raise();
}

bool SeekSlider::isMouseTimeToolTipVisible() const
{
    return mToolTip->isVisible();
}

void SeekSlider::hideMouseTimeToolTip()
{
    mToolTip->hide();
    mToolTip->clear();
}
