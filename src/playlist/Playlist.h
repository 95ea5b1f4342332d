#pragma once

#include "playlist/PlaylistItem.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QUrl>

#include <filesystem>
#include <memory>
#include <vector>

struct FolderEntry;
class SubtitlePairing;

// An ordered list of movies with a current item and a repeat mode. Every change of the
// contents emits playlistUpdated(); changing the current item does not.
class Playlist : public QObject {
    Q_OBJECT

public:
    enum RepeatMode : unsigned { RepeatOff = 0, RepeatAll = 1, RepeatOne = 2 };

    // How insertFile treats a file: alone (0), with the movies of its series in its folder (1),
    // or with every movie of its folder (2).
    enum InsertOption : int { InsertFileOnly = 0, InsertSeries = 1, InsertWholeFolder = 2 };

    explicit Playlist(QObject* parent = nullptr);

    int count() const { return static_cast<int>(_array.size()); }
    // None when the index is out of range.
    PlaylistItemPtr itemAtIndex(int index) const;
    // The item's position by identity; -1 when it is not in the list.
    int indexOfItem(const PlaylistItemPtr& item) const;
    const std::vector<PlaylistItemPtr>& items() const { return _array; }

    PlaylistItemPtr currentItem() const { return _currentItem; }
    // Any item, in the list or not, or none.
    void setCurrentItem(const PlaylistItemPtr& item) { _currentItem = item; }
    void setCurrentItemAtIndex(int index) { _currentItem = itemAtIndex(index); }

    // Index of the first item with the same file name (last path component) as item; -1 when
    // none. Items of equal names in different folders are not told apart.
    int getindexWithItem(const PlaylistItemPtr& item) const;
    bool containsMovieURL(const QUrl& url) const;

    void addFile(const std::filesystem::path& path, int option);
    void addFiles(const std::vector<std::filesystem::path>& paths);
    void addURL(const QUrl& url);

    // Inserts a folder's recordings, a file, or a file with its folder's movies (option).
    // Returns the number of folder entries looked at (1 or 0 for a file alone).
    int insertFile(const std::filesystem::path& path, int index, int option);
    // Each path with option 0, in order, starting at index.
    void insertFiles(const std::vector<std::filesystem::path>& paths, int index);
    // The same for file URLs; URLs that are not files are skipped.
    void insertURLs(const QList<QUrl>& urls, int index);
    // Adds the movie unless it is in the list, with the subtitle files found beside it.
    void insertURL(const QUrl& url, int index);

    // Appends without emitting (the file table's list is built this way).
    void addPlaylistItem(const PlaylistItemPtr& item);
    // Replaces the contents and the current item; emits only when the items changed.
    void replaceItems(std::vector<PlaylistItemPtr> items, const PlaylistItemPtr& current);

    // Moves the items to the drop position toIndex (0 ... count, counted before the move).
    // Returns the new index of the first moved item.
    int moveItemsAtIndexes(const std::vector<int>& indexes, int toIndex);
    void removeItemsAtIndexes(const std::vector<int>& indexes);
    void removeAllItems();

    // Next wraps from the last item to the first; previous stops at the first.
    void setNextItem();
    void setPrevItem();
    // The item after a recording played to its end, by the repeat mode: the same one (one),
    // the next wrapping to the first (all), the next but nothing after the last (off).
    // False when nothing follows; the current item is then kept.
    bool setItemAfterEnd();

    unsigned repeatMode() const { return _repeatMode; }
    void setRepeatMode(unsigned mode) { _repeatMode = mode; }

    static QList<QUrl> findSubtitleURLsForMoviePath(const std::filesystem::path& moviePath);

    QJsonObject toJson() const;
    // Replaces everything by what the object holds; what cannot be read is left out.
    void readJson(const QJsonObject& object);
    static std::unique_ptr<Playlist> fromJson(const QJsonObject& object, QObject* parent = nullptr);

signals:
    void playlistUpdated();

private:
    int insertFileQuietly(const std::filesystem::path& path, int index, int option);
    int insertFolder(const std::filesystem::path& folder, int index);
    int insertFolderMovies(const std::filesystem::path& file, int index, int option);
    int insertMovieFile(const std::filesystem::path& file, int index);
    // The list's item for the entry, inserted at index when it is new (index then advances).
    PlaylistItemPtr insertEntry(const std::filesystem::path& folder, const FolderEntry& entry,
                                const SubtitlePairing& pairing, int& index);
    PlaylistItemPtr itemWithMovieURL(const QUrl& url) const;
    void insertItem(const PlaylistItemPtr& item, int index);
    void rebuildUrlIndex();

    std::vector<PlaylistItemPtr> _array;
    PlaylistItemPtr _currentItem;
    unsigned _repeatMode = RepeatOff;
    // Absolute URL text -> number of items with it, for constant-time containsMovieURL.
    QHash<QString, int> _urlCounts;
};
