#pragma once

#include "view/MovieScene.h"

#include <QImage>

class QWidget;

// A picture output of the movie view: a child widget over the whole view that draws the
// scene its source describes at each paint. Each output is one small class behind this.
class MovieSurface {
public:
    virtual ~MovieSurface() = default;

    virtual QWidget* widget() = 0;
    // Draws the scene the source describes now, at the next paint.
    virtual void redisplay() = 0;
    // The scene drawn as this output draws it, upright, in device pixels; null when the
    // output cannot draw.
    virtual QImage render(const MovieScene& scene) = 0;
    // Which output this is and what draws it, for the user ("OpenGL (renderer)").
    virtual QString description() const = 0;
};
