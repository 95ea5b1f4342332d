/*
 * Paints a table row from the model's roles, back to front: highlight, type image, then text. The
 * painter is shared with the view, so its state is saved first and restored at the end.
 */
#include "ui/RecordingRowDelegate.h"

#include "ui/Artwork.h"
#include "ui/RecordingListModel.h"

#include <QPainter>

namespace {
constexpr int kRowHeight = 28;
constexpr int kIconSize = 20;
} // namespace

void RecordingRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    const QRect row = option.rect;
    if (index.data(RecordingListModel::HighlightRole).toBool())
        painter->drawPixmap(row, artworkPixmap(QStringLiteral("list_on"), row.size()));
    const QRect iconRect(row.x() + 6, row.y() + (row.height() - kIconSize) / 2, kIconSize, kIconSize);
    painter->drawPixmap(iconRect, artworkPixmap(index.data(RecordingListModel::TypeImageRole).toString(), iconRect.size()));
    // The text starts 34 pixels in: 6 of margin, 20 of icon and a gap of 8.
    const QRect textRect = row.adjusted(kIconSize + 14, 0, -4, 0);
    painter->setPen(QColor(230, 230, 230));
    // Eliding in the middle keeps the start and the end of a long label readable.
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                      option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, textRect.width()));
    painter->restore();
}

QSize RecordingRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), kRowHeight};
}
