/*
 * Draws a frameless floating panel with its own title strip, close button and content area, and
 * lets the user drag it by any part that leaves mouse events to it. One pair of outlines, for
 * strip and body, serves both the window mask and the painting, so the two agree. A press stores
 * where the panel was gripped, moves turn that into a new position, and the release clears it.
 */
#include "ui/HUDPanel.h"

#include "ui/HUDColors.h"
#include "ui/HUDStyle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {
constexpr double kCornerRadius = 6;

// A rectangle with only its top (or only its bottom) corners rounded.
QPainterPath roundedAtOneEnd(const QRectF& rect, bool top)
{
    QPainterPath path;
    path.addRoundedRect(rect, kCornerRadius, kCornerRadius);
    // Uniting the rounded rectangle with a square half fills in the two corners of that half: for
    // the top shape the lower half is squared, for the bottom shape the upper.
    const QRectF squareHalf = top ? rect.adjusted(0, rect.height() / 2, 0, 0) : rect.adjusted(0, 0, 0, -rect.height() / 2);
    QPainterPath square;
    square.addRect(squareHalf);
    return path.united(square);
}
} // namespace

HUDPanel::HUDPanel(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , mStyle(new HUDStyle)
{
    // A widget does not own the style set on it, so the panel owns it as its parent object.
    mStyle->setParent(this);
    // Opaque with a rounded mask rather than translucent: without a compositing window
    // manager a translucent window drops its alpha and darkens the text of its controls.
    setAttribute(Qt::WA_NoSystemBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* strip = new QWidget(this);
    strip->setFixedHeight(kTitleHeight);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(6, 0, 6, 0);
    mCloseButton = new QToolButton(strip);
    mCloseButton->setText(QStringLiteral("\u00d7"));
    mCloseButton->setAutoRaise(true);
    mCloseButton->setFixedSize(15, 15);
    mCloseButton->setAccessibleName(tr("Close"));
    connect(mCloseButton, &QToolButton::clicked, this, &QWidget::close);
    mTitleLabel = new QLabel(strip);
    mTitleLabel->setAlignment(Qt::AlignCenter);
    stripLayout->addWidget(mCloseButton);
    stripLayout->addWidget(mTitleLabel, 1);
    // Balances the close button's width, which would otherwise push the centred title to the
    // right.
    stripLayout->addSpacing(15);
    layout->addWidget(strip);

    mContent = new QWidget(this);
    layout->addWidget(mContent, 1);
}

void HUDPanel::setTitle(const QString& title)
{
    mTitleLabel->setText(title);
    setWindowTitle(title);
}

QString HUDPanel::title() const
{
    return mTitleLabel->text();
}

// The leading :: in the body is required: inside the class the plain name finds this method, which
// takes no arguments.
void HUDPanel::initHUDSubviews()
{
    ::initHUDSubviews(this, mStyle);
}

void HUDPanel::floatOver(QWidget* window)
{
    // Forces the native window to exist, since windowHandle() can be null before that and is used
    // below.
    winId();
    if (window && window->windowHandle())
        windowHandle()->setTransientParent(window->windowHandle());
}

std::optional<QPoint> HUDPanel::dragOrigin(const QPoint& pointer, const QPoint& initialDragPoint, const QRect& screen)
{
    if (initialDragPoint.x() < 0 || initialDragPoint.y() < 0)
        return std::nullopt;
    // Pointer (500, 20) gripped at (30, 10) gives (470, 10); with the screen's top at 25 that
    // becomes (470, 25). Only the top is limited, so the strip stays within reach while the panel
    // may pass the other edges.
    QPoint origin = pointer - initialDragPoint;
    if (origin.y() < screen.top())
        origin.setY(screen.top());
    return origin;
}

QPainterPath HUDPanel::outlinePath(const QSizeF& size, bool strip)
{
    // The half-pixel inset centres a one-pixel outline on whole pixels. The strip's bottom edge
    // and the body's top edge then both lie kTitleHeight below the upper bound.
    const QRectF bounds = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
    if (strip)
        return roundedAtOneEnd(bounds.adjusted(0, 0, 0, -(bounds.height() - kTitleHeight)), true);
    return roundedAtOneEnd(bounds.adjusted(0, kTitleHeight, 0, 0), false);
}

void HUDPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QPainterPath shape = outlinePath(size(), true).united(outlinePath(size(), false));
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void HUDPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // No system background is drawn and the fills are partly transparent, so the black beneath
    // them decides their final shade.
    painter.fillRect(rect(), Qt::black);
    const QPainterPath strip = outlinePath(size(), true);
    const QPainterPath body = outlinePath(size(), false);
    painter.setPen(HUDColors::outline());
    painter.setBrush(HUDColors::bodyFill());
    painter.drawPath(body);
    painter.setBrush(HUDColors::stripFill());
    painter.drawPath(strip);
}

void HUDPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    _initialDragPoint = event->globalPosition().toPoint() - pos();
}

void HUDPanel::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pointer = event->globalPosition().toPoint();
    const QScreen* screen = this->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect(pointer, QSize(1, 1));
    if (const std::optional<QPoint> origin = dragOrigin(pointer, _initialDragPoint, available))
        move(*origin);
}

void HUDPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // Negative coordinates mean that no drag is on, and dragOrigin then returns nothing for later
    // moves.
    _initialDragPoint = QPoint(-1, -1);
    QWidget::mouseReleaseEvent(event);
}

void HUDPanel::keyPressEvent(QKeyEvent* event)
{
    // Reached from whichever control has the keyboard: none of them takes Escape.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HUDPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Spontaneous hides come from the window system, such as minimising; only a hide or close made
    // by the program is reported.
    if (!event->spontaneous())
        emit panelHidden();
}
