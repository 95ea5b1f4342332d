#include "ui/FullNavDirectoryItem.h"

#include "movie/MovieFileExtensions.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

std::vector<std::shared_ptr<FullNavItem>> FullNavDirectoryItem::subContents(bool showActualPathForLink) const
{
    QFileInfoList entries = QDir(path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    // In the order a file manager shows them: numbers by value, case aside.
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(entries.begin(), entries.end(),
              [&collator](const QFileInfo& a, const QFileInfo& b) { return collator.compare(a.fileName(), b.fileName()) < 0; });

    std::vector<std::shared_ptr<FullNavItem>> items;
    for (const QFileInfo& entry : entries) {
        if (entry.isHidden())
            continue;
        QString name = entry.fileName();
        QFileInfo target = entry;
        if (entry.isSymLink()) {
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
