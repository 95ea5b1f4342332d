/*
 * Builds an item around a path, taking the file name from it when no name is given.
 */
#include "ui/FullNavFileItem.h"

#include <QFileInfo>

FullNavFileItem::FullNavFileItem(const QString& path, const QString& name, const QString& title)
    : FullNavItem(name.isEmpty() ? QFileInfo(path).fileName() : name, title)
    , _path(path)
{
}
