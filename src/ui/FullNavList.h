#pragma once

#include "ui/FullNavItem.h"

#include <memory>
#include <vector>

// One level of the browser: the opened item's entries and the selection among them.
class FullNavList {
public:
    FullNavList(std::shared_ptr<FullNavItem> parentItem, std::vector<std::shared_ptr<FullNavItem>> items);

    const std::shared_ptr<FullNavItem>& parentItem() const { return _parentItem; }
    const std::vector<std::shared_ptr<FullNavItem>>& items() const { return _items; }
    int count() const { return int(_items.size()); }
    // -1 when the list is empty.
    int selectedIndex() const { return _selectedIndex; }
    FullNavItem* selectedItem() const;
    void selectAtIndex(int index);
    // One up or down, stopping at the ends.
    void selectUpper();
    void selectLower();
    int topIndex() const { return _topIndex; }
    void setTopIndex(int index) { _topIndex = index; }

private:
    std::shared_ptr<FullNavItem> _parentItem;
    std::vector<std::shared_ptr<FullNavItem>> _items;
    int _selectedIndex;
    int _topIndex = 0;
};
