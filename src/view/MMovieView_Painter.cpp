#include "view/MMovieView.h"

#include "view/YuvMatrix.h"

#include <QPainter>

#include <algorithm>

namespace {
QImage convertPicture(const MImage& picture)
{
    const YuvMatrix matrix = YuvMatrix::forPictureHeight(picture.height());
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    const auto channel = [](float value) { return static_cast<int>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); };
    for (int y = 0; y < picture.height(); ++y) {
        const uint8_t* line = picture.bytes() + static_cast<ptrdiff_t>(y) * picture.stride();
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const uint8_t* pair = line + (x / 2) * 4;
            const uint8_t luma = pair[x % 2 == 0 ? 1 : 3];
            const auto rgb = matrix.toRgb(luma / 255.0f, pair[0] / 255.0f, pair[2] / 255.0f);
            out[x] = qRgb(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]));
        }
    }
    return image;
}
} // namespace

const QImage& MMovieView::fallbackPicture()
{
    if (mFallbackSerial != mImageSerial) {
        mFallbackPicture = mImage && mImage->isValid() ? convertPicture(*mImage) : QImage();
        mFallbackSerial = mImageSerial;
    }
    return mFallbackPicture;
}

// Without OpenGL: the same scene through QPainter, mirrored or flipped but unfiltered.
void MMovieView::paintEvent(QPaintEvent*)
{
    if (mSurface)
        return;
    const MovieViewRenderer::Scene scene = frameScene();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (scene.transform != MovieViewRenderer::Transform::None) {
        const bool mirror = scene.transform == MovieViewRenderer::Transform::Mirror;
        painter.translate(mirror ? width() : 0, mirror ? 0 : height());
        painter.scale(mirror ? -1 : 1, mirror ? 1 : -1);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage& picture = fallbackPicture();
    if (scene.picture && !picture.isNull())
        painter.drawImage(scene.pictureRect, picture);
    for (const MovieViewRenderer::Overlay& overlay : scene.overlays)
        painter.drawImage(overlay.rect, overlay.image);
}
