#pragma once

#include "ui/FullNavItem.h"

// A movie file of the browser; named after the file unless given a name.
class FullNavFileItem : public FullNavItem {
public:
    explicit FullNavFileItem(const QString& path, const QString& name = QString(), const QString& title = QString());
    QString path() const { return _path; }

private:
    QString _path;
};
