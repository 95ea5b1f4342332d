#pragma once

#include "view/MovieScene.h"
#include "view/PictureScaler.h"

#include <QImage>

#include <vector>

// Composes the movie scene on the CPU into an RGB32 image of the view's size in device
// pixels: the picture in one scaler pass straight into its rectangle (colour controls
// included), the overlays with QPainter, a per-pixel pass only for a hue rotation, and the
// mirror or flip in place. Plain class; needs no window.
class SoftwareRenderer {
public:
    // Reuses the image's memory when its size is still right and it is one this renderer
    // made, whose lines have room for the scaler to write past their ends.
    void draw(const MovieScene& scene, QImage& image, qreal devicePixelRatio);

private:
    struct FilteredOverlay {
        int key = 0;
        qint64 imageKey = 0;
        ColorFilters filters;
        QImage image;
    };

    // The picture through the colour controls the scaler applies.
    void drawPicture(const MovieScene& scene, const ColorFilters& controls, QImage& image, const QRect& rect);
    void drawTurnedPicture(const MovieScene& scene, const ColorFilters& controls, QImage& image, const QRect& rect);
    // The overlay's image through the colour controls, made again only when it changes.
    const QImage& filteredOverlay(const MovieScene::Overlay& overlay, const ColorFilters& filters);

    PictureScaler mScaler;
    QImage mTurned;
    std::vector<FilteredOverlay> mOverlays;
};
