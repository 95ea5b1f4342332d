/*
 * Flattens a track's items into plain values that compare with == and print as text, so a failed
 * comparison of two vectors shows the times and strings that differ.
 */
#pragma once

#include "subtitle/MSubtitle.h"

#include <string>
#include <vector>

// An item as the tests compare it: times and plain text.
struct ItemView {
    float begin;
    float end;
    std::string text;

    bool operator==(const ItemView&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ItemView& item)
{
    return out << "[" << item.begin << ", " << item.end << ") \"" << item.text << "\"";
}

inline std::vector<ItemView> itemViews(const MSubtitle& track)
{
    std::vector<ItemView> views;
    for (const auto& item : track.items())
        views.push_back({item->beginTime(), item->endTime(), item->string().text});
    return views;
}
