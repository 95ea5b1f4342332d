#pragma once

#include <QImage>

#include <functional>

// Gaussian-like blur of a premultiplied ARGB image by three box passes in each direction;
// the shadow of OSD text is its outline blurred by this.
namespace ShadowBlur {

// radius is the shadow's blur radius in pixels; its standard deviation is half of it. Gives
// up between passes once stopped() is true.
void blur(QImage& image, double radius, const std::function<bool()>& stopped = {});

} // namespace ShadowBlur
