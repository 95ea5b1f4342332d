/*
 * Paints the view in software when mSurface is not set. paintEvent asks frameScene for what to
 * show, composes the picture and overlays on black, filters the result, and mirrors or flips it
 * while drawing it on the widget. The converted movie picture is cached, so repainting the same
 * picture skips the costly conversion.
 */
#include "view/MMovieView.h"

#include "view/YuvMatrix.h"

#include <QPainter>

#include <algorithm>

namespace {
QImage convertPicture(const MImage& picture)
{
    const YuvMatrix matrix = YuvMatrix::forPictureHeight(picture.height());
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    // Clamps first, as the matrix can leave the 0 to 1 range, then rounds to nearest: 0.5 gives
    // 128.
    const auto channel = [](float value) { return static_cast<int>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); };
    for (int y = 0; y < picture.height(); ++y) {
        // Rows are stepped by stride, which may exceed the visible bytes, and in ptrdiff_t so that
        // the offset is not computed in int.
        const uint8_t* line = picture.bytes() + static_cast<ptrdiff_t>(y) * picture.stride();
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // Two neighbouring pixels share four bytes: chroma in 0 and 2, luma in 1 and 3. Pixel
            // 5 uses the group at byte 8, with its luma in byte 11.
            const uint8_t* pair = line + (x / 2) * 4;
            const uint8_t luma = pair[x % 2 == 0 ? 1 : 3];
            const auto rgb = matrix.toRgb(luma / 255.0f, pair[0] / 255.0f, pair[2] / 255.0f);
            out[x] = qRgb(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]));
        }
    }
    return image;
}
void applyFilters(QImage& image, const ColorFilters& filters)
{
    if (filters.isNeutral())
        return;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const auto rgb = filters.apply({qRed(line[x]) / 255.0f, qGreen(line[x]) / 255.0f, qBlue(line[x]) / 255.0f});
            line[x] = qRgb(qRound(rgb[0] * 255), qRound(rgb[1] * 255), qRound(rgb[2] * 255));
        }
    }
}
} // namespace

// Without OpenGL the same scene is composed with QPainter and filtered per pixel.
const QImage& MMovieView::fallbackPicture()
{
    // The serial is stored for an invalid picture too, so the null result is also kept until the
    // next picture.
    if (mFallbackSerial != mImageSerial) {
        mFallbackPicture = mImage && mImage->isValid() ? convertPicture(*mImage) : QImage();
        mFallbackSerial = mImageSerial;
    }
    return mFallbackPicture;
}

void MMovieView::paintEvent(QPaintEvent*)
{
    if (mSurface)
        return;
    const MovieViewRenderer::Scene scene = frameScene();
    QImage composed(size(), QImage::Format_RGB32);
    composed.fill(Qt::black);
    {
        QPainter painter(&composed);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QImage& picture = fallbackPicture();
        if (scene.picture && !picture.isNull())
            painter.drawImage(scene.pictureRect, picture);
        for (const MovieViewRenderer::Overlay& overlay : scene.overlays)
            painter.drawImage(overlay.rect, overlay.image);
    }
    // Applied after the overlays are drawn, so the filters change them along with the picture.
    applyFilters(composed, scene.filters);
    QPainter painter(this);
    if (scene.transform != MovieViewRenderer::Transform::None) {
        const bool mirror = scene.transform == MovieViewRenderer::Transform::Mirror;
        // Scaling by -1 mirrors around the origin, and the shift brings the result back into view:
        // at width 800, x 100 lands at 700.
        painter.translate(mirror ? width() : 0, mirror ? 0 : height());
        painter.scale(mirror ? -1 : 1, mirror ? 1 : -1);
    }
    painter.drawImage(QPoint(0, 0), composed);
}
