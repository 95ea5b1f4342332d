#include "view/SoftwareRenderer.h"

#include "movie/MImage.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {
// Black through the colour controls; the hue pass turns it with everything else.
QColor background(const ColorFilters& filters)
{
    const std::array<float, 3> rgb = filters.applyControls({0, 0, 0});
    return QColor::fromRgbF(rgb[0], rgb[1], rgb[2]);
}

PictureScaler::Target targetIn(QImage& image, const QRect& rect)
{
    PictureScaler::Target target;
    target.planes[0] = image.bits() + static_cast<qsizetype>(rect.y()) * image.bytesPerLine() + static_cast<qsizetype>(rect.x()) * 4;
    target.lineSizes[0] = static_cast<int>(image.bytesPerLine());
    target.width = rect.width();
    target.height = rect.height();
    // QImage's RGB32 is B, G, R, A in memory on a little-endian machine, which this is.
    target.pixelFormat = AV_PIX_FMT_BGRA;
    return target;
}

// libswscale writes RGB lines of an odd width with its plain C code, about three times slower
// than with its SIMD code for an even width: the picture gives up its last column instead.
int scalerWidth(int width)
{
    return width & ~1;
}

// The scaler's SIMD code writes whole groups of up to sixteen pixels, past the end of a line
// of the picture: every line of an image it writes into has that much room after it.
constexpr int kScalerOverrun = 16;

qsizetype paddedBytesPerLine(int width)
{
    constexpr qsizetype kAlignment = 64;
    const qsizetype bytes = static_cast<qsizetype>(width + kScalerOverrun) * 4;
    return (bytes + kAlignment - 1) / kAlignment * kAlignment;
}

bool hasRoomForScaler(const QImage& image, QSize size)
{
    return image.size() == size && image.format() == QImage::Format_RGB32 && image.bytesPerLine() >= paddedBytesPerLine(size.width());
}

QImage paddedImage(QSize size)
{
    if (size.isEmpty())
        return {};
    const qsizetype bytesPerLine = paddedBytesPerLine(size.width());
    auto* data = static_cast<uchar*>(std::malloc(static_cast<size_t>(bytesPerLine) * static_cast<size_t>(size.height())));
    if (!data)
        return {};
    return QImage(data, size.width(), size.height(), bytesPerLine, QImage::Format_RGB32, std::free, data);
}

// One fixed-point matrix applied to every pixel.
void transformPixels(QImage& image, const std::array<float, 9>& matrix)
{
    std::array<int, 9> m{};
    for (size_t i = 0; i < m.size(); ++i)
        m[i] = qRound(matrix[i] * 1024);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            const auto channel = [&](int row) { return std::clamp((m[row * 3] * r + m[row * 3 + 1] * g + m[row * 3 + 2] * b + 512) >> 10, 0, 255); };
            line[x] = qRgb(channel(0), channel(1), channel(2));
        }
    }
}
} // namespace

void SoftwareRenderer::draw(const MovieScene& scene, QImage& image, qreal devicePixelRatio)
{
    const QSize size = (scene.viewSize * devicePixelRatio).toSize();
    if (!hasRoomForScaler(image, size))
        image = paddedImage(size);
    image.setDevicePixelRatio(1);
    if (image.isNull())
        return;
    const bool hasPicture = scene.picture && scene.picture->isValid();
    const ColorFilters& controls = scene.filters;
    const QRectF pictureRect(scene.pictureRect.topLeft() * devicePixelRatio, scene.pictureRect.size() * devicePixelRatio);
    QRect rect = hasPicture ? pictureRect.toRect().intersected(image.rect()) : QRect();
    rect.setWidth(scalerWidth(rect.width()));
    if (!rect.isEmpty())
        drawPicture(scene, controls, image, rect);
    {
        // Only the bands around the picture are cleared, after the scaler, which may write
        // into the band on its right.
        QPainter painter(&image);
        painter.setClipRegion(QRegion(image.rect()).subtracted(rect));
        painter.fillRect(image.rect(), background(controls));
    }
    if (!scene.overlays.empty()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(devicePixelRatio, devicePixelRatio);
        for (const MovieScene::Overlay& overlay : scene.overlays)
            if (!overlay.image.isNull())
                painter.drawImage(overlay.rect, filteredOverlay(overlay, controls));
    }
    if (!scene.filters.isHueNeutral())
        transformPixels(image, scene.filters.hueMatrix());
    if (scene.transform != MovieScene::Transform::None)
        image.mirror(scene.transform == MovieScene::Transform::Mirror, scene.transform == MovieScene::Transform::Flip);
}

void SoftwareRenderer::drawPicture(const MovieScene& scene, const ColorFilters& controls, QImage& image, const QRect& rect)
{
    if (scene.picture->rotation() != 0) {
        drawTurnedPicture(scene, controls, image, rect);
        return;
    }
    if (!mScaler.scale(*scene.picture, targetIn(image, rect), controls)) {
        QPainter painter(&image);
        painter.fillRect(rect, background(controls));
    }
}

// A turned picture is scaled to its own orientation first, then turned into place.
void SoftwareRenderer::drawTurnedPicture(const MovieScene& scene, const ColorFilters& controls, QImage& image, const QRect& rect)
{
    const int quarterTurns = scene.picture->rotation();
    QSize turnedSize = quarterTurns % 2 == 1 ? rect.size().transposed() : rect.size();
    turnedSize.setWidth(scalerWidth(turnedSize.width()));
    if (!hasRoomForScaler(mTurned, turnedSize))
        mTurned = paddedImage(turnedSize);
    mTurned.fill(background(controls));
    mScaler.scale(*scene.picture, targetIn(mTurned, mTurned.rect()), controls);
    QPainter painter(&image);
    // The scaler's even width can leave a line of the rectangle uncovered.
    painter.fillRect(rect, background(controls));
    painter.translate(QRectF(rect).center());
    painter.rotate(90.0 * quarterTurns);
    painter.drawImage(QPointF(-turnedSize.width() / 2.0, -turnedSize.height() / 2.0), mTurned);
}

const QImage& SoftwareRenderer::filteredOverlay(const MovieScene::Overlay& overlay, const ColorFilters& filters)
{
    auto found = std::find_if(mOverlays.begin(), mOverlays.end(), [&](const FilteredOverlay& f) { return f.key == overlay.key; });
    if (found == mOverlays.end()) {
        mOverlays.push_back({overlay.key, 0, {}, {}});
        found = std::prev(mOverlays.end());
    }
    FilteredOverlay& cached = *found;
    const bool current = cached.imageKey == overlay.image.cacheKey() && cached.filters.hasSameControls(filters);
    if (current && !cached.image.isNull())
        return cached.image;
    QImage image = overlay.image.convertToFormat(QImage::Format_ARGB32);
    const bool neutral = filters.areControlsNeutral();
    for (int y = 0; !neutral && y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const auto rgb = filters.applyControls({qRed(line[x]) / 255.0f, qGreen(line[x]) / 255.0f, qBlue(line[x]) / 255.0f});
            line[x] = qRgba(qRound(rgb[0] * 255), qRound(rgb[1] * 255), qRound(rgb[2] * 255), qAlpha(line[x]));
        }
    }
    cached = {overlay.key, overlay.image.cacheKey(), filters, image};
    return cached.image;
}
