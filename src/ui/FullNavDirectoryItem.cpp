/*
 * Reads a folder from disk and turns it into browser items: entries are sorted by their own names,
 * links are followed to their targets, and what is neither a folder nor a movie file is dropped.
 * Sub-folders become items of the same class, so a deeper level is read only when its own
 * subContents() is called. Nothing is cached; each call reads the folder again.
 */
#include "ui/FullNavDirectoryItem.h"

#include "movie/MovieFileExtensions.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
// In the order a file manager shows names: runs of digits by their value, letters case aside.
bool fileManagerLess(const QString& a, const QString& b)
{
    // "clip2" sorts before "Clip10": the letters match without regard to case, then 2 and 10 are
    // compared as numbers.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a[endA].isDigit())
                ++endA;
            while (endB < b.size() && b[endB].isDigit())
                ++endB;
            const QString numberA = a.mid(i, endA - i);
            const QString numberB = b.mid(j, endB - j);
            // Cuts leading zeros by keeping as many digits from the right as the value has: "007"
            // becomes "7", "000" becomes "0".
            const QString trimmedA = numberA.mid(numberA.size() - QString::number(numberA.toULongLong()).size());
            const QString trimmedB = numberB.mid(numberB.size() - QString::number(numberB.toULongLong()).size());
            // Without leading zeros the longer run is the larger number; runs of equal length can
            // be compared as text.
            if (trimmedA.size() != trimmedB.size())
                return trimmedA.size() < trimmedB.size();
            if (const int order = trimmedA.compare(trimmedB))
                return order < 0;
            i = endA;
            j = endB;
            continue;
        }
        if (const int order = QString::compare(a.mid(i, 1), b.mid(j, 1), Qt::CaseInsensitive))
            return order < 0;
        ++i;
        ++j;
    }
    // One name is used up here, and the one with less left goes first: "clip" before "clip1".
    return a.size() - i < b.size() - j;
}
} // namespace

std::vector<std::shared_ptr<FullNavItem>> FullNavDirectoryItem::subContents(bool showActualPathForLink) const
{
    QFileInfoList entries = QDir(path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    std::sort(entries.begin(), entries.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return fileManagerLess(a.fileName(), b.fileName()); });

    std::vector<std::shared_ptr<FullNavItem>> items;
    for (const QFileInfo& entry : entries) {
        if (entry.isHidden())
            continue;
        QString name = entry.fileName();
        QFileInfo target = entry;
        if (entry.isSymLink()) {
            // The target decides whether a link is a folder or a movie, and its path is the one
            // opened; sorting has used the link's name.
            target = QFileInfo(entry.symLinkTarget());
            name += QLatin1Char('@');
            if (showActualPathForLink)
                name += QStringLiteral("  ") + target.filePath();
        }
        if (target.isDir())
            items.push_back(std::make_shared<FullNavDirectoryItem>(target.filePath(), name, entry.fileName()));
        else if (target.isFile() && isMovieFileExtension(target.suffix().toLower().toStdString()))
            items.push_back(std::make_shared<FullNavFileItem>(target.filePath(), name));
    }
    return items;
}
