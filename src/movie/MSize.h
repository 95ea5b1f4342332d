#pragma once

// A picture size in pixels; doubles because aspect-ratio sizes are fractional.
struct MSize {
    double width = 0;
    double height = 0;

    bool operator==(const MSize&) const = default;
};
