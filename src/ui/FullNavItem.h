#pragma once

#include <QString>

#include <memory>
#include <vector>

// An entry of the full-screen browser: a name, and for folders the entries inside.
class FullNavItem {
public:
    // The title defaults to the name; a link is listed as "name@" but titled by its own name.
    explicit FullNavItem(QString name, QString title = QString());
    virtual ~FullNavItem();

    QString name() const { return _name; }
    QString title() const { return _title; }
    virtual bool hasSubContents() const { return false; }
    // The entries inside; links are named with "@" and, when asked, their target.
    virtual std::vector<std::shared_ptr<FullNavItem>> subContents(bool showActualPathForLink) const;

private:
    QString _name;
    QString _title;
};
