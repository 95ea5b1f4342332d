#pragma once

#include "subtitle/SubtitleImage.h"
#include "subtitle/SubtitleText.h"

// Makes the image of an item ahead of time; called on a track's render thread, so an
// implementation guards its own attributes.
class SubtitleRenderer {
public:
    virtual ~SubtitleRenderer() = default;
    virtual SubtitleImagePtr makeTexImageForString(const SubtitleText& text) = 0;
    virtual SubtitleImagePtr makeTexImageForImage(const SubtitleImagePtr& image) = 0;
};
