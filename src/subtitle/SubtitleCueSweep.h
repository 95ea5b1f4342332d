#pragma once

#include "subtitle/SubtitleText.h"

#include <functional>
#include <vector>

// Text shown from begin to end (seconds), as a file gives it.
struct SubtitleCue {
    SubtitleText text;
    float begin;
    float end;
};

// Builds the items of cues that may overlap in one pass over their begins and ends: each
// stretch between two boundaries where some cue is shown becomes one item whose text joins
// the cues shown there, in the order they were added.
class SubtitleCueSweep {
public:
    // Keeps an item, in time order; false ends the sweep there.
    using Take = std::function<bool(SubtitleCue&& item)>;

    static void sweep(const std::vector<SubtitleCue>& cues, const Take& take);
    // Adds a cue's line below the text, unless the text is already longer than could be shown.
    static void joinLine(SubtitleText& text, const SubtitleText& line);
};
