#pragma once

#include <QFileIconProvider>
#include <QStyledItemDelegate>

class Playlist;

// Draws a playlist row on several lines: the movie, then each of its subtitle files (or
// "No Subtitle File"), each line with the file's icon and its name cut in the middle.
class PlaylistMovieCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kLineHeight = 18;

    PlaylistMovieCell(const Playlist& playlist, QObject* parent = nullptr);

    // Two lines for fewer than two subtitle files, else one line more than there are files.
    static int rowHeight(int subtitleCount);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void drawLine(QPainter* painter, const QRect& line, const QUrl& url, const QString& text, const QColor& color) const;

    const Playlist& mPlaylist;
    QFileIconProvider mIcons;
};
