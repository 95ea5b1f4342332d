#pragma once

#include "movie/MImage.h"
#include "view/ColorFilters.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <vector>

// What the movie view shows, as every picture output draws it: the black background, the
// picture, then the overlay layers in order, all through the colour filters and the mirror
// or flip transform. Rectangles are in view points with the origin at the top left.
struct MovieScene {
    enum class Transform { None, Mirror, Flip };

    // An image drawn over the picture. Layers that belong to the picture (subtitles) are
    // captured with it; transient ones (logo, messages, errors) are only shown.
    struct Overlay {
        int key = 0;          // names the layer, so an output can keep what it made of it
        QImage image;
        QRectF rect;
        bool captured = false;
    };

    QSizeF viewSize;
    MImageRef picture;
    quint64 pictureSerial = 0;  // changes whenever the picture is another frame
    QRectF pictureRect;         // upright: a turned picture fills it turned
    std::vector<Overlay> overlays;
    ColorFilters filters;
    Transform transform = Transform::None;

    // The scene as a capture holds it: without the layers that are only shown.
    MovieScene forCapture() const;
};

using MovieSceneSource = std::function<MovieScene()>;
