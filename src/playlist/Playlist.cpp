/*
 * Holds the movies as shared items in one vector, with a hash that counts how many items carry
 * each URL. File and folder inserts pass through insertFileQuietly to the helper for their kind,
 * and new items enter by insertItem, which updates vector and hash together. Operations that
 * replace or remove items rebuild the hash instead. The quiet helpers leave playlistUpdated to
 * their public callers, so a batch of files is announced once.
 */
#include "playlist/Playlist.h"

#include "dashcam/FolderListing.h"
#include "dashcam/RecordingName.h"
#include "movie/MovieFileExtensions.h"
#include "playlist/FileUrl.h"
#include "playlist/MovieSeries.h"
#include "playlist/SubtitlePairing.h"

#include <QFile>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>

// The warning threshold keeps the debug counts of insertFileQuietly silent unless the category is
// enabled.
Q_LOGGING_CATEGORY(lcPlaylist, "dashview.playlist", QtWarningMsg)

namespace {

// toJson and readJson share these keys; a renamed key would make values saved under the old one
// read as missing.
const QString kArrayKey = QStringLiteral("Array");
const QString kCurrentIndexKey = QStringLiteral("CurrentIndex");
const QString kRepeatModeKey = QStringLiteral("RepeatMode");

constexpr int kInitialCapacity = 10;

QString decodedFileName(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.filename().native()));
}

bool hasMovieExtension(const QString& fileName)
{
    return isMovieFileExtension(pathExtension(fileName).toStdString());
}

// The valid indexes of a set, ascending and without repeats.
std::vector<int> validIndexes(std::vector<int> indexes, int count)
{
    std::erase_if(indexes, [count](int index) { return index < 0 || index >= count; });
    // unique drops only neighbouring repeats, so the sort must come first: {3, 1, 3, 9} with count
    // 4 becomes {1, 3}.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}

// Falls back to the path as given when the current folder cannot be resolved, instead of throwing.
std::filesystem::path absolutePath(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute;
}

// A read error is logged and goes no further; callers carry on with the entries the listing holds.
FolderListing readFolder(const std::filesystem::path& folder)
{
    FolderListing listing = FolderListing::read(folder);
    if (listing.error.isSet())
        qCWarning(lcPlaylist, "%s", listing.error.message.c_str());
    return listing;
}

} // namespace

Playlist::Playlist(QObject* parent)
    : QObject(parent)
{
    _array.reserve(kInitialCapacity);
}

PlaylistItemPtr Playlist::itemAtIndex(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return _array[static_cast<size_t>(index)];
}

int Playlist::indexOfItem(const PlaylistItemPtr& item) const
{
    if (!item)
        return -1;
    const auto it = std::find(_array.begin(), _array.end(), item);
    return it == _array.end() ? -1 : static_cast<int>(it - _array.begin());
}

int Playlist::getindexWithItem(const PlaylistItemPtr& item) const
{
    if (!item)
        return -1;
    const QString name = encodedFileName(item->movieURL());
    for (int i = 0; i < count(); ++i) {
        if (encodedFileName(_array[static_cast<size_t>(i)]->movieURL()) == name)
            return i;
    }
    return -1;
}

bool Playlist::containsMovieURL(const QUrl& url) const
{
    return _urlCounts.value(absoluteUrlString(url)) > 0;
}

void Playlist::addFile(const std::filesystem::path& path, int option)
{
    insertFile(path, count(), option);
}

void Playlist::addFiles(const std::vector<std::filesystem::path>& paths)
{
    insertFiles(paths, count());
}

void Playlist::addURL(const QUrl& url)
{
    insertURL(url, count());
}

// Emits once whatever happened, even when the path does not exist or its movie is already listed.
int Playlist::insertFile(const std::filesystem::path& path, int index, int option)
{
    const int looked = insertFileQuietly(path, index, option);
    emit playlistUpdated();
    return looked;
}

void Playlist::insertFiles(const std::vector<std::filesystem::path>& paths, int index)
{
    for (const std::filesystem::path& path : paths) {
        const int before = count();
        insertFileQuietly(path, index, InsertFileOnly);
        // Advances by the real growth, since a path can add none, one or many items. From index 2,
        // a new file, a duplicate and another new file leave the new ones at 2 and 3.
        index += count() - before;
    }
    emit playlistUpdated();
}

void Playlist::insertURLs(const QList<QUrl>& urls, int index)
{
    std::vector<std::filesystem::path> paths;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            paths.push_back(pathFromFileUrl(url));
    }
    insertFiles(paths, index);
}

void Playlist::insertURL(const QUrl& url, int index)
{
    // A duplicate leaves the list untouched and emits nothing, unlike insertFile.
    if (containsMovieURL(url))
        return;
    auto item = std::make_shared<PlaylistItem>(url);
    if (url.isLocalFile())
        item->setSubtitleURLs(findSubtitleURLsForMoviePath(pathFromFileUrl(url)));
    insertItem(item, index);
    emit playlistUpdated();
}

int Playlist::insertFileQuietly(const std::filesystem::path& path, int index, int option)
{
    std::error_code ec;
    // The error_code form does not throw; a missing or unreadable path falls through with a count
    // of 0.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    int looked = 0;
    if (!ec && std::filesystem::exists(status)) {
        // A directory is read for recordings whatever the option says; the option matters only for
        // a file.
        if (std::filesystem::is_directory(status))
            looked = insertFolder(path, index);
        else if (option == InsertSeries || option == InsertWholeFolder)
            looked = insertFolderMovies(path, index, option);
        else
            looked = insertMovieFile(path, index);
    }
    qCDebug(lcPlaylist, "-->count: %d", looked);
    return looked;
}

int Playlist::insertFolder(const std::filesystem::path& folder, int index)
{
    const FolderListing listing = readFolder(folder);
    // One listing and one pairing serve the whole folder, whereas findSubtitleURLsForMoviePath
    // reads the folder again for each movie.
    const SubtitlePairing pairing(folder, listing);
    for (const FolderEntry& entry : listing.entries) {
        // insertEntry advances this method's own copy of index, so new recordings keep the order
        // of the listing.
        if (!entry.isDirectory && isRecordingFileName(entry.name))
            insertEntry(folder, entry, pairing, index);
    }
    return static_cast<int>(listing.entries.size());
}

int Playlist::insertFolderMovies(const std::filesystem::path& file, int index, int option)
{
    // Made absolute first because a bare name such as "a.mp4" has an empty parent path.
    const std::filesystem::path folder = absolutePath(file).parent_path();
    const std::string ownName = file.filename().native();
    const QString shownName = decodedFileName(file);
    const FolderListing listing = readFolder(folder);
    const SubtitlePairing pairing(folder, listing);
    for (const FolderEntry& entry : listing.entries) {
        if (entry.isDirectory || !hasMovieExtension(entry.name))
            continue;
        if (option == InsertSeries && !isSameSeries(entry.name, shownName))
            continue;
        const PlaylistItemPtr item = insertEntry(folder, entry, pairing, index);
        // Compares native bytes, as decoded names may lose bytes that are not valid text. The
        // chosen file becomes current even when it was already listed, replacing the default that
        // insertItem may have set.
        if (entry.nativeName == ownName)
            _currentItem = item;
    }
    return static_cast<int>(listing.entries.size());
}

// Returns 1 for a movie that is already listed too, because the result counts entries looked at,
// not items added. The duplicate check comes before the subtitle search, which reads the folder.
int Playlist::insertMovieFile(const std::filesystem::path& file, int index)
{
    if (!hasMovieExtension(decodedFileName(file)))
        return 0;
    const QUrl url = fileUrlFromPath(file);
    if (!containsMovieURL(url)) {
        auto item = std::make_shared<PlaylistItem>(url);
        item->setSubtitleURLs(findSubtitleURLsForMoviePath(pathFromFileUrl(url)));
        insertItem(item, index);
    }
    return 1;
}

PlaylistItemPtr Playlist::insertEntry(const std::filesystem::path& folder, const FolderEntry& entry,
                                      const SubtitlePairing& pairing, int& index)
{
    const QUrl url = fileUrlFromPath(entry.pathIn(folder));
    // The hash answers for new movies at once; the linear search for the existing item runs just
    // for duplicates.
    if (containsMovieURL(url))
        return itemWithMovieURL(url);
    auto item = std::make_shared<PlaylistItem>(url);
    item->setSubtitleURLs(pairing.urlsForMovie(entry.name));
    insertItem(item, index);
    ++index;
    return item;
}

PlaylistItemPtr Playlist::itemWithMovieURL(const QUrl& url) const
{
    const auto it = std::find_if(_array.begin(), _array.end(),
                                 [&url](const PlaylistItemPtr& item) { return item->isEqualToMovieURL(url); });
    return it == _array.end() ? nullptr : *it;
}

void Playlist::insertItem(const PlaylistItemPtr& item, int index)
{
    // Out-of-range positions go to the nearest end, so a negative index inserts at the front.
    const int position = std::clamp(index, 0, count());
    _array.insert(_array.begin() + position, item);
    ++_urlCounts[item->movieURLString()];
    // The first item to enter a list without a current item becomes current.
    if (!_currentItem)
        _currentItem = item;
}

// Neither checks for duplicates nor picks a current item. The same URL can therefore be listed
// twice, which is why the hash holds counts and not mere presence.
void Playlist::addPlaylistItem(const PlaylistItemPtr& item)
{
    if (!item)
        return;
    _array.push_back(item);
    ++_urlCounts[item->movieURLString()];
}

void Playlist::replaceItems(std::vector<PlaylistItemPtr> items, const PlaylistItemPtr& current)
{
    std::erase(items, nullptr);
    // Must be compared before the move empties items. The comparison is by pointer, so new objects
    // for the same URLs count as a change.
    const bool changed = items != _array;
    _array = std::move(items);
    rebuildUrlIndex();
    // Taken as given, even when it is not among the items.
    _currentItem = current;
    if (changed)
        emit playlistUpdated();
}

int Playlist::moveItemsAtIndexes(const std::vector<int>& indexes, int toIndex)
{
    const int destination = std::clamp(toIndex, 0, count());
    const std::vector<int> moving = validIndexes(indexes, count());
    if (moving.empty())
        return destination;
    // The drop position counts the moved rows; they leave before the insert.
    const auto movedBefore = std::lower_bound(moving.begin(), moving.end(), destination) - moving.begin();
    // Moving rows 1 and 3 of A B C D E to position 4: both lie before 4, so newIndex is 2. Erasing
    // them leaves A C E, and inserting at 2 gives A C B D E. The URL counts stay valid because the
    // same items remain.
    const int newIndex = destination - static_cast<int>(movedBefore);
    std::vector<PlaylistItemPtr> moved;
    for (int index : moving)
        moved.push_back(_array[static_cast<size_t>(index)]);
    // Erases from the highest index down, so the lower indexes still point at their rows.
    for (auto it = moving.rbegin(); it != moving.rend(); ++it)
        _array.erase(_array.begin() + *it);
    _array.insert(_array.begin() + newIndex, moved.begin(), moved.end());
    emit playlistUpdated();
    return newIndex;
}

void Playlist::removeItemsAtIndexes(const std::vector<int>& indexes)
{
    const std::vector<int> removing = validIndexes(indexes, count());
    if (removing.empty())
        return;
    for (auto it = removing.rbegin(); it != removing.rend(); ++it) {
        const PlaylistItemPtr& item = _array[static_cast<size_t>(*it)];
        // Tested before the erase, since item refers to a slot in the vector that the erase
        // changes. Losing the current item leaves none; no neighbour takes its place.
        if (item == _currentItem)
            _currentItem = nullptr;
        _array.erase(_array.begin() + *it);
    }
    rebuildUrlIndex();
    emit playlistUpdated();
}

void Playlist::removeAllItems()
{
    _array.clear();
    _urlCounts.clear();
    _currentItem = nullptr;
    emit playlistUpdated();
}

void Playlist::setNextItem()
{
    if (_array.empty()) {
        _currentItem = nullptr;
        return;
    }
    const int index = getindexWithItem(_currentItem);
    // A current item whose name is not found gives index -1, so next starts at the first item.
    _currentItem = index < count() - 1 ? itemAtIndex(index + 1) : _array.front();
}

void Playlist::setPrevItem()
{
    if (_array.empty()) {
        _currentItem = nullptr;
        return;
    }
    const int index = getindexWithItem(_currentItem);
    // With index -1, when no listed name matches, the current item stays as it is.
    if (index > 0)
        _currentItem = itemAtIndex(index - 1);
    else if (index == 0)
        _currentItem = _array.front();
}

bool Playlist::setItemAfterEnd()
{
    if (_repeatMode == RepeatOne)
        return _currentItem != nullptr;
    // The last item is tested before setNextItem, which would wrap to the first. An empty list
    // passes this test and ends with no current item, so the result is false.
    if (_repeatMode == RepeatOff && !_array.empty() && getindexWithItem(_currentItem) == count() - 1)
        return false;
    setNextItem();
    return _currentItem != nullptr;
}

QList<QUrl> Playlist::findSubtitleURLsForMoviePath(const std::filesystem::path& moviePath)
{
    if (moviePath.empty())
        return {};
    const std::filesystem::path folder = absolutePath(moviePath).parent_path();
    const FolderListing listing = readFolder(folder);
    return SubtitlePairing(folder, listing).urlsForMovie(decodedFileName(moviePath));
}

QJsonObject Playlist::toJson() const
{
    QJsonArray array;
    for (const PlaylistItemPtr& item : _array)
        array.append(item->toJson());
    return QJsonObject{{kArrayKey, array},
                       {kCurrentIndexKey, indexOfItem(_currentItem)},
                       {kRepeatModeKey, static_cast<int>(_repeatMode)}};
}

// Builds the new contents in locals and assigns them together, then emits once. Entries that fail
// to parse and repeated URLs are dropped, the first of a URL being kept.
void Playlist::readJson(const QJsonObject& object)
{
    const QJsonArray array = object.value(kArrayKey).toArray();
    const int storedCurrent = object.value(kCurrentIndexKey).toInt(-1);
    std::vector<PlaylistItemPtr> items;
    QSet<QString> seen;
    PlaylistItemPtr current;
    for (qsizetype i = 0; i < array.size(); ++i) {
        std::optional<PlaylistItem> item = PlaylistItem::fromJson(array.at(i).toObject());
        if (!item || seen.contains(item->movieURLString()))
            continue;
        // The URL text is recorded before the item is moved from on the next line.
        seen.insert(item->movieURLString());
        items.push_back(std::make_shared<PlaylistItem>(std::move(*item)));
        // i counts stored entries, including dropped ones. If entry 1 of four is dropped and the
        // stored current is 2, that entry still becomes current, now at index 1. If the stored
        // current is itself dropped, there is none.
        if (i == storedCurrent)
            current = items.back();
    }
    const int mode = object.value(kRepeatModeKey).toInt(RepeatOff);
    // A mode outside 0 to 2 falls back to RepeatOff.
    _repeatMode = (mode >= 0 && mode <= static_cast<int>(RepeatOne)) ? static_cast<unsigned>(mode) : RepeatOff;
    _array = std::move(items);
    rebuildUrlIndex();
    _currentItem = current;
    emit playlistUpdated();
}

std::unique_ptr<Playlist> Playlist::fromJson(const QJsonObject& object, QObject* parent)
{
    auto playlist = std::make_unique<Playlist>(parent);
    // The signal this emits comes before any caller can connect to the new list.
    playlist->readJson(object);
    return playlist;
}

// Needed after each wholesale change of _array; stale counts would make containsMovieURL refuse
// movies that are gone.
void Playlist::rebuildUrlIndex()
{
    _urlCounts.clear();
    for (const PlaylistItemPtr& item : _array)
        ++_urlCounts[item->movieURLString()];
}
