#pragma once

#include "movie/Error.h"

#include <QString>

#include <filesystem>
#include <string>
#include <vector>

// One entry of a folder. The native name is the exact byte string on disk, so a name that is
// not valid UTF-8 still leads back to its file; the decoded name is for display and comparing.
struct FolderEntry {
    std::string nativeName;
    QString name;
    bool isDirectory = false;

    std::filesystem::path pathIn(const std::filesystem::path& folder) const { return folder / nativeName; }
};

// A folder's entries in natural order. A symbolic link counts as what it points to; a link
// that points nowhere is left out. When the folder cannot be read, error is set and entries
// holds what was read before the failure.
struct FolderListing {
    std::vector<FolderEntry> entries;
    Error error;

    static FolderListing read(const std::filesystem::path& folder);
};

// Case-insensitive order in which runs of decimal digits compare by value ("a2" < "a10").
// Returns <0, 0 or >0; names that differ only in leading zeros or letter case compare equal.
int naturalCompare(QStringView a, QStringView b);

// A strict total order: naturalCompare, then the plain UTF-16 order to break ties.
bool naturalLess(const QString& a, const QString& b);
