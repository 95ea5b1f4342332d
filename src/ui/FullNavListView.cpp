/*
 * Paints a FullNavList owned elsewhere and changes nothing in it but the top index. The owner
 * moves the selection in the list and then calls selectionChanged(), which shifts the page if
 * needed and slides the box to the new row. Rows are counted from the first one shown, and mBoxRow
 * is fractional during a slide. A single-shot timer delays the repeating one that moves a long
 * name; a new list or selection resets both.
 */
#include "ui/FullNavListView.h"

#include "ui/Artwork.h"
#include "ui/FullNavList.h"
#include "ui/ThreePartImage.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
const QColor kNameColor = QColor::fromRgbF(0.95f, 0.95f, 0.95f);
constexpr double kNameInset = 16;
} // namespace

FullNavListView::FullNavListView(QWidget* parent)
    : QWidget(parent)
{
    // Mouse events pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    mSlide.setDuration(kSlideMs);
    mSlide.setEasingCurve(QEasingCurve::Linear);
    connect(&mSlide, &QVariantAnimation::valueChanged, this, [this](const QVariant& row) {
        mBoxRow = row.toDouble();
        update();
    });
    mScrollDelay.setSingleShot(true);
    mScrollDelay.setInterval(kScrollDelayMs);
    // The end of the delay starts the repeating timer; qOverload picks the start() that takes no
    // interval.
    connect(&mScrollDelay, &QTimer::timeout, &mScrollStep, qOverload<>(&QTimer::start));
    mScrollStep.setInterval(kScrollStepMs);
    connect(&mScrollStep, &QTimer::timeout, this, &FullNavListView::scrollName);
}

void FullNavListView::setList(FullNavList* list)
{
    mList = list;
    mSlide.stop();
    keepSelectionShown();
    // A new list shows its box in place, without a slide. The top index must be settled first, as
    // the row is counted from it.
    mBoxRow = list ? list->selectedIndex() - list->topIndex() : 0;
    restartNameScroll();
    update();
}

void FullNavListView::selectionChanged()
{
    if (!mList)
        return;
    const int oldTop = mList->topIndex();
    keepSelectionShown();
    // When the page shifts, the box shifts with its old entry. Moving from index 9 to 10 turns the
    // top from 0 to 1, so the box starts at row 8 and slides to 9. Starting from mBoxRow also lets
    // a move made during a slide continue from where the box is.
    const double from = mBoxRow + (oldTop - mList->topIndex());
    mSlide.stop();
    mSlide.setStartValue(from);
    mSlide.setEndValue(double(mList->selectedIndex() - mList->topIndex()));
    mSlide.start();
    restartNameScroll();
}

void FullNavListView::keepSelectionShown()
{
    if (!mList || mList->selectedIndex() < 0)
        return;
    // Scrolls no further than needed: with top 0, index 10 makes the top 1, while indexes 0 to 9
    // leave it alone.
    const int selected = mList->selectedIndex();
    if (selected < mList->topIndex())
        mList->setTopIndex(selected);
    else if (selected >= mList->topIndex() + kRowsPerPage)
        mList->setTopIndex(selected - kRowsPerPage + 1);
}

void FullNavListView::stopNameScroll()
{
    mScrollDelay.stop();
    mScrollStep.stop();
    mScrollOffset = 0;
}

void FullNavListView::restartNameScroll()
{
    stopNameScroll();
    const FullNavItem* item = mList ? mList->selectedItem() : nullptr;
    // Only a name wider than the row between its insets scrolls, and it first stands still for the
    // delay.
    if (item && QFontMetrics(nameFont()).horizontalAdvance(item->name()) > width() - 2 * kNameInset)
        mScrollDelay.start();
    update();
}

void FullNavListView::scrollName()
{
    const FullNavItem* item = mList ? mList->selectedItem() : nullptr;
    if (!item)
        return stopNameScroll();
    // In a view 492 wide the row has 460; a name of 500 overflows by 40, so the offset runs from 0
    // to 40 and returns to 0.
    const int overflow = QFontMetrics(nameFont()).horizontalAdvance(item->name()) - int(width() - 2 * kNameInset);
    // One point at a time to the end, then from the start again.
    mScrollOffset = mScrollOffset >= overflow ? 0 : mScrollOffset + 1;
    update();
}

QFont FullNavListView::nameFont() const
{
    QFont font = this->font();
    font.setBold(true);
    // The text grows with the view: 38 pixels at a width of 640. The lower bound is there because
    // a font's pixel size must be above zero.
    font.setPixelSize(std::max(1, width() * 38 / 640));
    return font;
}

void FullNavListView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setFont(nameFont());
    painter.setPen(kNameColor);
    const double rowHeight = itemHeight();
    // Returning here also keeps the box of an empty list, at row -1, from being drawn.
    if (!mList || mList->count() == 0) {
        painter.drawText(rect(), Qt::AlignCenter, tr("No movie file"));
        return;
    }
    const QRectF box(0, mBoxRow * rowHeight, width(), rowHeight);
    drawThreePartImage(painter, box, artworkPixmap(QStringLiteral("FSNavSelBoxLeft")),
                       artworkPixmap(QStringLiteral("FSNavSelBoxCenter")), artworkPixmap(QStringLiteral("FSNavSelBoxRight")));
    const int last = std::min(mList->count(), mList->topIndex() + kRowsPerPage + 1);
    for (int index = mList->topIndex(); index < last; ++index) {
        const QRectF row(kNameInset, (index - mList->topIndex()) * rowHeight, width() - 2 * kNameInset, rowHeight);
        const QString name = mList->items()[size_t(index)]->name();
        if (index == mList->selectedIndex() && mScrollOffset > 0) {
            painter.save();
            painter.setClipRect(row);
            // The rectangle moves left by the offset and is widened by as much, so its right edge
            // stays at the row's end; the clip hides what has left the row on the left.
            painter.drawText(row.translated(-mScrollOffset, 0).adjusted(0, 0, mScrollOffset, 0), Qt::AlignVCenter | Qt::AlignLeft, name);
            painter.restore();
            continue;
        }
        // A selected name is also shortened with an ellipsis until it starts to scroll.
        painter.drawText(row, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(name, Qt::ElideRight, int(row.width())));
    }
    // Rows running past the top and bottom fade into the black.
    const auto fadeEdge = [&](double y0, double y1) {
        // y0 is the black edge and y1 the clear one. The bottom fade passes the larger value
        // first, so the rectangle needs the minimum and the absolute height.
        QLinearGradient gradient(0, y0, 0, y1);
        gradient.setColorAt(0, Qt::black);
        gradient.setColorAt(1, Qt::transparent);
        painter.fillRect(QRectF(0, std::min(y0, y1), width(), std::abs(y1 - y0)), gradient);
    };
    // An edge fades only when there are entries beyond it.
    if (mList->topIndex() > 0)
        fadeEdge(0, rowHeight);
    if (mList->topIndex() + kRowsPerPage < mList->count())
        fadeEdge(height(), height() - rowHeight);
}
