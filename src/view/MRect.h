#pragma once

#include "movie/MSize.h"

// A rectangle in view points with the origin at the bottom left and y growing upwards,
// the coordinates every layout rule of the movie view is written in.
struct MRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    MSize size() const { return {width, height}; }
    double maxY() const { return y + height; }
    bool operator==(const MRect&) const = default;
};

struct MPoint {
    double x = 0;
    double y = 0;

    bool operator==(const MPoint&) const = default;
};
