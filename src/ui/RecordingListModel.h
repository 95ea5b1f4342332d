#pragma once

#include <QAbstractListModel>

class Playlist;

// The rows of the file table: one per item of the displayed list. The row whose index is the
// highlight index carries the "list_on" background; the table's own selection plays no part.
class RecordingListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { HighlightRole = Qt::UserRole + 1, TypeImageRole };

    explicit RecordingListModel(QObject* parent = nullptr);

    void setPlaylist(const Playlist* displayPlaylist);
    // Re-reads the displayed list and the highlighted row.
    void reload(int highlightRow);
    int highlightRow() const { return mHighlightRow; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const Playlist* mPlaylist = nullptr;
    int mHighlightRow = -1;
};
