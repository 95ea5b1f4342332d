#pragma once

#include "movie/HeadlessDisplay.h"

#include <vector>

// Pictures a display passed over: the gaps in the picture times of what it showed, in frames.
struct SkippedPictures {
    long count = 0;
    // The picture times after which pictures were skipped.
    std::vector<double> after;

    static SkippedPictures in(const std::vector<HeadlessDisplay::Shown>& shown, double frameDuration);
};
