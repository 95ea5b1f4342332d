/*
 * Paints a playlist row as a stack of equally high text lines and tells the view how high that row
 * must be. sizeHint() derives the height from the number of subtitle files, and paint() divides
 * the height it gets by the same number of lines, so the two must change together. drawLine() does
 * the drawing for the movie, each subtitle and the placeholder alike.
 */
#include "playlist/PlaylistMovieCell.h"

#include "playlist/FileUrl.h"
#include "playlist/Playlist.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int kIconColumnWidth = 20;
constexpr int kIconSize = 16;
} // namespace

PlaylistMovieCell::PlaylistMovieCell(const Playlist& playlist, QObject* parent)
    : QStyledItemDelegate(parent)
    , mPlaylist(playlist)
{
}

int PlaylistMovieCell::rowHeight(int subtitleCount)
{
    const int base = 2 * kLineHeight;
    // Each line takes half of base, which is 36: three subtitle files give 36 * 0.5 * 4 = 72, four
    // lines of 18. With none or one the row keeps its two lines.
    return subtitleCount < 2 ? base : int(base * 0.5 * (subtitleCount + 1));
}

QSize PlaylistMovieCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const PlaylistItemPtr item = mPlaylist.itemAtIndex(index.row());
    // A row without an item gets the height of one without subtitles, 36.
    return {option.rect.width(), rowHeight(item ? int(item->subtitleURLs().size()) : 0)};
}

void PlaylistMovieCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const PlaylistItemPtr item = mPlaylist.itemAtIndex(index.row());
    if (!item)
        return;
    const bool highlighted = option.state & QStyle::State_Selected;
    const bool active = option.state & QStyle::State_Active;
    if (highlighted)
        painter->fillRect(option.rect, option.palette.color(QPalette::Highlight));
    const QColor highlightText = option.palette.color(QPalette::HighlightedText);
    QColor movieColor = QColor::fromRgbF(1, 1, 1, 0.75f);
    // A selected row uses the highlight text colour only while its window is active; in an
    // inactive window the movie line takes the button text colour and the subtitles stay in the
    // disabled one.
    if (highlighted)
        movieColor = active ? highlightText : option.palette.color(QPalette::ButtonText);
    const QColor subtitleColor =
        highlighted && active ? highlightText : option.palette.color(QPalette::Disabled, QPalette::Text);

    const QList<QUrl>& subtitles = item->subtitleURLs();
    // Matches rowHeight(): at least two lines, as the placeholder fills the second when there are
    // no subtitles. Three subtitles in a row 72 high give 4 lines of 18.
    const int lines = std::max(2, int(subtitles.size()) + 1);
    const int lineHeight = option.rect.height() / lines;
    QRect line(option.rect.left(), option.rect.top(), option.rect.width(), lineHeight);
    drawLine(painter, line, item->movieURL(), index.data().toString(), movieColor);
    if (subtitles.isEmpty()) {
        // The empty URL is not a local file, so drawLine() draws no icon but still indents the
        // text to line up with the movie's.
        drawLine(painter, line.translated(0, lineHeight), QUrl(), tr("No Subtitle File"), subtitleColor);
        return;
    }
    for (const QUrl& subtitle : subtitles) {
        // The rectangle moves down before drawing, because the movie already took the first line.
        line.translate(0, lineHeight);
        drawLine(painter, line, subtitle, subtitle.isLocalFile() ? subtitle.fileName() : absoluteUrlString(subtitle),
                 subtitleColor);
    }
}

void PlaylistMovieCell::drawLine(QPainter* painter, const QRect& line, const QUrl& url, const QString& text,
                                 const QColor& color) const
{
    if (url.isLocalFile()) {
        const QIcon icon = mIcons.icon(QFileInfo(url.toLocalFile()));
        // Centres the icon in its column and line: 2 pixels from the left, and 1 from the top when
        // the line is 18 high.
        const QRect iconRect(line.left() + (kIconColumnWidth - kIconSize) / 2, line.top() + (line.height() - kIconSize) / 2,
                             kIconSize, kIconSize);
        icon.paint(painter, iconRect);
    }
    const QRect textRect = line.adjusted(kIconColumnWidth + 2, 0, -2, 0);
    // The painter is shared with the rest of the view's painting, so the pen is put back
    // afterwards.
    painter->save();
    painter->setPen(color);
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                      painter->fontMetrics().elidedText(text, Qt::ElideMiddle, textRect.width()));
    painter->restore();
}
