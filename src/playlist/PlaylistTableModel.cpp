/*
 * Presents the playlist to a table view and carries out the drops made on it. The model keeps no
 * copy of the rows: each query reads the playlist, so after a change the view must be told through
 * a reset or a signal. A drop is first judged by canDropMimeData() from its Kind and its position,
 * then dropMimeData() edits the playlist or the item and emits a signal that says what happened.
 */
#include "playlist/PlaylistTableModel.h"

#include "playlist/FileUrl.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistDrop.h"

#include <QMimeData>

#include <set>

using PlaylistDrop::Kind;

PlaylistTableModel::PlaylistTableModel(Playlist& playlist, QObject* parent)
    : QAbstractTableModel(parent)
    , mPlaylist(playlist)
{
}

void PlaylistTableModel::setPlaying(bool playing)
{
    if (mPlaying == playing)
        return;
    mPlaying = playing;
    // Only the mark's column is announced, so the view keeps its selection and scroll position. An
    // empty table has no last row to name: rowCount() - 1 would be -1.
    if (rowCount() > 0)
        emit dataChanged(index(0, PlayingColumn), index(rowCount() - 1, PlayingColumn), {Qt::DecorationRole});
}

void PlaylistTableModel::setCurrentMarks(const QIcon& playing, const QIcon& current)
{
    mPlayingMark = playing;
    mCurrentMark = current;
}

void PlaylistTableModel::reload()
{
    // Nothing is loaded between the two calls; the reset alone makes views ask for everything
    // again. It also clears a view's selection, so rows must be selected after it, not before.
    beginResetModel();
    endResetModel();
}

int PlaylistTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : mPlaylist.count();
}

int PlaylistTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant PlaylistTableModel::data(const QModelIndex& index, int role) const
{
    const PlaylistItemPtr item = mPlaylist.itemAtIndex(index.row());
    if (!item)
        return {};
    if (index.column() == PlayingColumn && role == Qt::DecorationRole) {
        // Items are compared by pointer, so if a movie is listed twice as separate items, only the
        // current one gets the mark.
        if (item != mPlaylist.currentItem())
            return {};
        return mPlaying ? mPlayingMark : mCurrentMark;
    }
    if (index.column() == MovieColumn && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return item->movieURL().isLocalFile() ? item->fileName() : absoluteUrlString(item->movieURL());
    return {};
}

QVariant PlaylistTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == MovieColumn ? tr("Movie") : QString();
}

Qt::ItemFlags PlaylistTableModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the table itself. Drops between rows and below the last row
    // arrive with it as parent, so it must accept drops.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

Qt::DropActions PlaylistTableModel::supportedDropActions() const
{
    // Rows of the window are moved, while other applications may offer their files as a copy or a
    // link.
    return Qt::MoveAction | Qt::CopyAction | Qt::LinkAction;
}

Qt::DropActions PlaylistTableModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

QStringList PlaylistTableModel::mimeTypes() const
{
    return {QLatin1String(PlaylistDrop::kPlaylistItemDataType), QStringLiteral("text/uri-list")};
}

QMimeData* PlaylistTableModel::mimeData(const QModelIndexList& indexes) const
{
    // A view passes one index per selected cell, so a fully selected row arrives once for each
    // column. The set keeps each row once and in ascending order.
    std::set<int> rows;
    for (const QModelIndex& index : indexes)
        rows.insert(index.row());
    // The caller takes ownership of the returned object.
    auto* data = new QMimeData;
    PlaylistDrop::setRows(*data, std::vector<int>(rows.begin(), rows.end()));
    return data;
}

bool PlaylistTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                         const QModelIndex& parent) const
{
    if (!data)
        return false;
    // Qt reports a drop onto a row as that row in parent with row -1. Between rows parent is
    // invalid and row is the insert position; on the empty area parent is invalid and row is -1.
    const bool ontoRow = parent.isValid() && row < 0;
    switch (PlaylistDrop::classify(*data)) {
    case Kind::Rows:
    case Kind::Movies:
    case Kind::UnusableFiles:  // taken, to say why nothing is added
        return !ontoRow;
    case Kind::SubtitleFiles:
        return ontoRow;
    case Kind::Nothing:
        return false;
    }
    return false;
}

bool PlaylistTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                      const QModelIndex& parent)
{
    // Repeats the check because the cases below rely on it: a subtitle drop, for example, reads
    // its target from parent, which is valid only for a drop onto a row.
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // Dropped on the empty area below the rows: at the end.
    const int dropRow = row < 0 ? mPlaylist.count() : row;
    switch (PlaylistDrop::classify(*data)) {
    case Kind::Rows: {
        const std::vector<int> rows = PlaylistDrop::rows(*data);
        if (rows.empty())
            return false;
        // dropRow counts in the list as it was before the move. The returned index is where the
        // moved rows now start, which lets a listener select them again.
        const int first = mPlaylist.moveItemsAtIndexes(rows, dropRow);
        emit rowsMovedByDrop(first, int(rows.size()));
        // The rows are moved here; the view must not remove the originals.
        return false;
    }
    case Kind::Movies: {
        std::vector<std::filesystem::path> paths;
        for (const QUrl& file : PlaylistDrop::fileUrls(*data))
            paths.push_back(pathFromFileUrl(file));
        // The whole drop is handed over, including files that are neither movies nor folders,
        // since one usable file makes the drop Movies. Neither this case nor the move calls
        // reload(); the signal tells listeners that rows changed.
        mPlaylist.insertFiles(paths, dropRow);
        emit moviesDropped();
        return true;
    }
    case Kind::SubtitleFiles: {
        const PlaylistItemPtr item = mPlaylist.itemAtIndex(parent.row());
        if (!item)
            return false;
        item->setSubtitleURLs(PlaylistDrop::fileUrls(*data));
        // The row's text and height depend on the number of subtitles, so the view has to measure
        // it again. item stays valid across the reset, as it is a shared pointer.
        reload();
        emit subtitlesReplaced(item);
        return true;
    }
    case Kind::UnusableFiles:
        emit dropRefused(tr("Nothing was added: the dropped files are not movies, folders or subtitle files."));
        return false;
    case Kind::Nothing:
        return false;
    }
    return false;
}
