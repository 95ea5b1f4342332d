/*
 * Reduces a copy of the scene to the overlays marked as captured.
 */
#include "view/MovieScene.h"

#include <algorithm>

MovieScene MovieScene::forCapture() const
{
    MovieScene scene = *this;
    std::erase_if(scene.overlays, [](const Overlay& overlay) { return !overlay.captured; });
    return scene;
}
