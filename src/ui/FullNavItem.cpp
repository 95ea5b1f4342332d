/*
 * Holds an entry's name and title, and by default reports no entries inside.
 */
#include "ui/FullNavItem.h"

// _name is declared first and so is set first; the title must copy the member, as the parameter
// has been moved from.
FullNavItem::FullNavItem(QString name, QString title)
    : _name(std::move(name))
    , _title(title.isEmpty() ? _name : std::move(title))
{
}

FullNavItem::~FullNavItem() = default;

std::vector<std::shared_ptr<FullNavItem>> FullNavItem::subContents(bool) const
{
    return {};
}
