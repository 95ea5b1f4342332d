/*
 * Feeds a file table from a playlist that it points to but does not own. Rows are read from the
 * list on demand, so after the list changes reload() has to run for the views to notice.
 */
#include "ui/RecordingListModel.h"

#include "dashcam/RecordingName.h"
#include "playlist/Playlist.h"

RecordingListModel::RecordingListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void RecordingListModel::setPlaylist(const Playlist* displayPlaylist)
{
    beginResetModel();
    mPlaylist = displayPlaylist;
    endResetModel();
}

void RecordingListModel::reload(int highlightRow)
{
    beginResetModel();
    mHighlightRow = highlightRow;
    endResetModel();
}

int RecordingListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !mPlaylist)
        return 0;
    return mPlaylist->count();
}

QVariant RecordingListModel::data(const QModelIndex& index, int role) const
{
    // A row past the current end, such as row 5 of a list cut to 5 items, gives an empty value
    // instead of a lookup.
    if (!mPlaylist || !index.isValid() || index.row() >= mPlaylist->count())
        return {};
    const QString& fileName = mPlaylist->itemAtIndex(index.row())->fileName();
    switch (role) {
    case Qt::DisplayRole:
        return recordingRowText(fileName);
    case Qt::ToolTipRole:
        return fileName;
    case TypeImageRole:
        return rowImageNameForFileType(getFileTypeWithFileName(fileName));
    case HighlightRole:
        return index.row() == mHighlightRow;
    default:
        return {};
    }
}
