#pragma once

#include <QList>
#include <QUrl>

#include <vector>

class QMimeData;

// What is dragged onto the playlist window, and the clipboard form of dragged rows.
namespace PlaylistDrop {

enum class Kind {
    Nothing,        // neither rows nor local files
    Rows,           // rows of the window itself: moved between rows
    Movies,         // files of which at least one is a movie or a folder: inserted between rows
    SubtitleFiles,  // subtitle files only: dropped onto a row, they become its subtitles
    UnusableFiles,  // files none of which is a movie, a folder or a subtitle file
};

// The clipboard type of rows dragged within the window.
inline constexpr const char* kPlaylistItemDataType = "MPlaylistItemDataType";

Kind classify(const QMimeData& data);
// The local files of the drop, in the order dragged.
QList<QUrl> fileUrls(const QMimeData& data);
std::vector<int> rows(const QMimeData& data);
void setRows(QMimeData& data, const std::vector<int>& rows);

} // namespace PlaylistDrop
