#pragma once

#include <QImage>

// Gaussian-like blur of a premultiplied ARGB image by three box passes in each direction;
// the shadow of OSD text is its outline blurred by this.
namespace ShadowBlur {

// radius is the shadow's blur radius in pixels; its standard deviation is half of it.
void blur(QImage& image, double radius);

} // namespace ShadowBlur
