#pragma once

#include "ui/FullNavFileItem.h"

// A folder of the browser: its sub-folders and movie files, hidden entries left out.
class FullNavDirectoryItem : public FullNavFileItem {
public:
    using FullNavFileItem::FullNavFileItem;
    bool hasSubContents() const override { return true; }
    std::vector<std::shared_ptr<FullNavItem>> subContents(bool showActualPathForLink) const override;
};
