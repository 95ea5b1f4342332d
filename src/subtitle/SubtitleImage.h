#pragma once

#include <memory>

// A picture made for or read from a subtitle. The subtitle library only hands it around;
// the view's renderer decides what it holds.
class SubtitleImage {
public:
    virtual ~SubtitleImage() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

using SubtitleImagePtr = std::shared_ptr<const SubtitleImage>;
