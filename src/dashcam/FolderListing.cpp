/*
 * Reads a folder into a sorted list and defines the natural order used for it. read() walks the
 * directory, lets classify() drop dead links and tell folders from files, and decodes each name
 * while keeping its raw bytes. Sorting rests on naturalCompare(), which hands digit runs to
 * compareDigitRuns() and compares other characters case-folded. Failures are returned in the
 * listing's error, not thrown.
 */
#include "dashcam/FolderListing.h"

#include <QFile>

#include <algorithm>
#include <system_error>

namespace {

constexpr const char* kErrorDomain = "FolderListing";

// Limited to ASCII because the runs are compared by character code, which digits of other scripts
// would upset.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Compares the digit runs starting at i and j by value without converting them, so runs of
// any length work; advances i and j past the runs.
int compareDigitRuns(QStringView a, qsizetype& i, QStringView b, qsizetype& j)
{
    // Skips leading zeros but keeps the last digit, so "000" still counts as "0".
    while (i < a.size() && a[i] == u'0' && i + 1 < a.size() && isAsciiDigit(a[i + 1]))
        ++i;
    while (j < b.size() && b[j] == u'0' && j + 1 < b.size() && isAsciiDigit(b[j + 1]))
        ++j;
    qsizetype endA = i;
    while (endA < a.size() && isAsciiDigit(a[endA]))
        ++endA;
    qsizetype endB = j;
    while (endB < b.size() && isAsciiDigit(b[endB]))
        ++endB;
    const qsizetype lengthA = endA - i;
    const qsizetype lengthB = endB - j;
    // Without leading zeros the longer run is the larger number: "007" against "12" becomes "7"
    // against "12", lengths 1 and 2, result -1. Equal lengths are decided by the first differing
    // digit.
    int result = lengthA < lengthB ? -1 : (lengthA > lengthB ? 1 : 0);
    for (qsizetype k = 0; result == 0 && k < lengthA; ++k)
        result = a[i + k].unicode() - b[j + k].unicode();
    i = endA;
    j = endB;
    return result;
}

Error folderError(const std::filesystem::path& folder, const std::error_code& ec)
{
    // Decoded and turned back into UTF-8, so a name in another encoding still gives readable text.
    const QString shown = QFile::decodeName(QByteArray::fromStdString(folder.native()));
    return Error{kErrorDomain, ec.value(),
                 "Cannot read the folder \"" + shown.toStdString() + "\": " + ec.message()};
}

// Whether the entry is kept, and whether it is a folder; symbolic links are followed once.
bool classify(const std::filesystem::directory_entry& entry, bool& isDirectory)
{
    // A local error code keeps a failed lookup on one entry from passing as a failure of the whole
    // folder. An entry that is not a link is kept even if its type cannot be read, and then counts
    // as a file.
    std::error_code ec;
    if (!entry.is_symlink(ec)) {
        isDirectory = entry.is_directory(ec);
        return true;
    }
    const std::filesystem::file_status target = std::filesystem::status(entry.path(), ec);
    if (ec || !std::filesystem::exists(target))
        return false;
    isDirectory = std::filesystem::is_directory(target);
    return true;
}

void sortEntries(std::vector<FolderEntry>& entries)
{
    // Each step settles ties of the one before. "a02" and "a2" are naturally equal, so plain order
    // decides; different byte strings may decode to the same name, so the raw bytes come last and
    // the order does not depend on the disk.
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        const int natural = naturalCompare(a.name, b.name);
        if (natural != 0)
            return natural < 0;
        if (a.name != b.name)
            return a.name < b.name;
        return a.nativeName < b.nativeName;
    });
}

} // namespace

int naturalCompare(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        // Only when both sides stand at a digit are whole runs compared; a digit against a letter
        // goes by character code. Equal runs have moved both indexes on, so the loop simply
        // continues.
        if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
            const int runs = compareDigitRuns(a, i, b, j);
            if (runs != 0)
                return runs;
            continue;
        }
        const char16_t foldedA = a[i].toCaseFolded().unicode();
        const char16_t foldedB = b[j].toCaseFolded().unicode();
        if (foldedA != foldedB)
            return foldedA < foldedB ? -1 : 1;
        ++i;
        ++j;
    }
    // With one name used up, the shorter comes first: "a" sorts before "a1".
    const bool aLeft = i < a.size();
    const bool bLeft = j < b.size();
    return aLeft == bLeft ? 0 : (aLeft ? 1 : -1);
}

// Sorting by naturalCompare() alone would leave "A1" and "a1" tied; the second step separates all
// but identical strings.
bool naturalLess(const QString& a, const QString& b)
{
    const int natural = naturalCompare(a, b);
    if (natural != 0)
        return natural < 0;
    return a < b;
}

FolderListing FolderListing::read(const std::filesystem::path& folder)
{
    FolderListing listing;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        listing.error = folderError(folder, ec);
        return listing;
    }
    // On an error increment() sets the iterator to the end, so the loop stops and the code is
    // examined after it.
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        FolderEntry entry;
        if (!classify(*it, entry.isDirectory))
            continue;
        entry.nativeName = it->path().filename().native();
        entry.name = QFile::decodeName(QByteArray::fromStdString(entry.nativeName));
        listing.entries.push_back(std::move(entry));
    }
    if (ec)
        listing.error = folderError(folder, ec);
    // Runs after a failure too, so a partial listing is also in order.
    sortEntries(listing.entries);
    return listing;
}
