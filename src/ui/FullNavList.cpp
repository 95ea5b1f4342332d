/*
 * Keeps the selection of one browser level within its entries, with every move going through
 * selectAtIndex().
 */
#include "ui/FullNavList.h"

#include <algorithm>

// The start index tests the member _items, already filled by then, because the parameter is empty
// after the move.
FullNavList::FullNavList(std::shared_ptr<FullNavItem> parentItem, std::vector<std::shared_ptr<FullNavItem>> items)
    : _parentItem(std::move(parentItem))
    , _items(std::move(items))
    , _selectedIndex(_items.empty() ? -1 : 0)
{
}

FullNavItem* FullNavList::selectedItem() const
{
    return _selectedIndex < 0 ? nullptr : _items[size_t(_selectedIndex)].get();
}

void FullNavList::selectAtIndex(int index)
{
    // Without entries the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (_items.empty())
        return;
    // With three entries, 5 becomes 2 and -1 becomes 0.
    _selectedIndex = std::clamp(index, 0, count() - 1);
}

void FullNavList::selectUpper()
{
    selectAtIndex(_selectedIndex - 1);
}

void FullNavList::selectLower()
{
    selectAtIndex(_selectedIndex + 1);
}
