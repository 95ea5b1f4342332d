#pragma once

#include "playlist/PlaylistItem.h"

#include <QAbstractTableModel>
#include <QIcon>

class Playlist;

// The playlist window's rows: a "playing" column that marks the current item and a "movie"
// column with the item and its subtitle files. Rows drag within the table; movie files drop
// between rows, subtitle files onto a row.
class PlaylistTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { PlayingColumn = 0, MovieColumn = 1 };
    explicit PlaylistTableModel(Playlist& playlist, QObject* parent = nullptr);

    // The current item shows "PlaylistPlaying" while the movie plays, else "PlaylistCurrent".
    void setPlaying(bool playing);
    void setCurrentMarks(const QIcon& playing, const QIcon& current);
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

signals:
    // Dragged rows were moved; the moved rows are now first..first+count-1.
    void rowsMovedByDrop(int first, int count);
    // Dropped movies were inserted.
    void moviesDropped();
    // Subtitle files replaced the subtitles of the item.
    void subtitlesReplaced(const PlaylistItemPtr& item);
    // A drop that adds nothing, and why.
    void dropRefused(const QString& reason);

private:
    Playlist& mPlaylist;
    bool mPlaying = false;
    QIcon mPlayingMark;
    QIcon mCurrentMark;
};
