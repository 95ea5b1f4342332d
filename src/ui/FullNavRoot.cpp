/*
 * Picks the folder in which browsing starts and lists it as the first level, which has no parent
 * item.
 */
#include "ui/FullNavRoot.h"

#include "ui/FullNavDirectoryItem.h"

#include <QFileInfo>

QString FullNavRoot::startFolder() const
{
    QString path = fullNavPath;
    // With home "/h", "~/Movies" becomes "/h/Movies"; a form such as "~x/Movies" is not expanded.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = homePath + path.mid(1);
    // A path that is missing or not a folder gives way to videosPath.
    return QFileInfo(path).isDir() ? path : videosPath;
}

FullNavList FullNavRoot::list() const
{
    return FullNavList(nullptr, FullNavDirectoryItem(startFolder()).subContents(showActualPathForLink));
}
