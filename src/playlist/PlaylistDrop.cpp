/*
 * Sorts what is dragged onto the playlist into a Kind and converts dragged rows to and from
 * clipboard data. classify() looks at the window's own row format first and only then at the local
 * files that fileUrls() extracts. setRows() and rows() are a pair: one writes the row numbers as a
 * JSON array, the other reads them back.
 */
#include "playlist/PlaylistDrop.h"

#include "movie/MovieFileExtensions.h"
#include "playlist/FileUrl.h"
#include "subtitle/SubtitleFileExtensions.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>

#include <algorithm>

namespace PlaylistDrop {

namespace {
std::string extensionOf(const QUrl& file)
{
    return QFileInfo(file.toLocalFile()).suffix().toStdString();
}

bool isSubtitleFile(const QUrl& file)
{
    return isSubtitleFileExtension(extensionOf(file));
}

bool isMovieOrFolder(const QUrl& file)
{
    // The overload with an error code does not throw, so a path that can't be examined counts as
    // no folder.
    std::error_code error;
    return isMovieFileExtension(extensionOf(file)) || std::filesystem::is_directory(pathFromFileUrl(file), error);
}
} // namespace

Kind classify(const QMimeData& data)
{
    if (data.hasFormat(QLatin1String(kPlaylistItemDataType)))
        return Kind::Rows;
    const QList<QUrl> files = fileUrls(data);
    // This test must come before all_of, which is true for an empty list and would report subtitle
    // files.
    if (files.isEmpty())
        return Kind::Nothing;
    if (std::all_of(files.begin(), files.end(), isSubtitleFile))
        return Kind::SubtitleFiles;
    // One movie or folder is enough: a movie dragged with its subtitle file fails the test above
    // and counts as Movies.
    if (std::any_of(files.begin(), files.end(), isMovieOrFolder))
        return Kind::Movies;
    return Kind::UnusableFiles;
}

QList<QUrl> fileUrls(const QMimeData& data)
{
    QList<QUrl> files;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            files << url;
    }
    return files;
}

std::vector<int> rows(const QMimeData& data)
{
    std::vector<int> result;
    const QJsonArray array = QJsonDocument::fromJson(data.data(QLatin1String(kPlaylistItemDataType))).array();
    for (const QJsonValue& value : array) {
        // toInt(-1) gives -1 for a number that is not whole, so 1.5 is skipped just like -3 or a
        // text entry.
        if (value.isDouble() && value.toInt(-1) >= 0)
            result.push_back(value.toInt());
    }
    // The result is ascending without duplicates, as unique() only removes neighbours: [3,1,3]
    // becomes 1, 3.
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

void setRows(QMimeData& data, const std::vector<int>& rows)
{
    QJsonArray array;
    for (int row : rows)
        array.append(row);
    data.setData(QLatin1String(kPlaylistItemDataType), QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace PlaylistDrop
