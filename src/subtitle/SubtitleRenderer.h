#pragma once

#include "subtitle/SubtitleImage.h"
#include "subtitle/SubtitleText.h"

#include <functional>

// Makes the image of an item ahead of time; called on a track's render thread, so an
// implementation guards its own attributes.
class SubtitleRenderer {
public:
    // True once the image is no longer wanted (the render thread is quitting).
    using Stopped = std::function<bool()>;

    virtual ~SubtitleRenderer() = default;
    // None for an empty text, or when stopped turned true on the way.
    virtual SubtitleImagePtr makeTexImageForString(const SubtitleText& text, const Stopped& stopped) = 0;
    virtual SubtitleImagePtr makeTexImageForImage(const SubtitleImagePtr& image) = 0;
};
