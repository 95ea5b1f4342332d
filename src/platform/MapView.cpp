#include "platform/MapView.h"

#include "dashcam/MapPinState.h"
#include "platform/MapProjection.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>

#include <cmath>

namespace {
constexpr int kTileTimeoutMs = 10000;
constexpr int kMaxTilesInMemory = 256;
constexpr qint64 kDiskCacheBytes = 200LL * 1024 * 1024;
const QColor kLand(0xee, 0xec, 0xe6);
const QColor kGridLine(0xd2, 0xcf, 0xc6);
const QColor kRouteColour(0x1e, 0x6f, 0xd9);
const QColor kPinColour(0xd9, 0x33, 0x2b);
} // namespace

const QString MapView::kDefaultTileUrlTemplate = QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png");

MapView::MapView(QWidget* parent, const QString& cacheFolder) : QWidget(parent), mNetwork(new QNetworkAccessManager(this))
{
    auto* cache = new QNetworkDiskCache(mNetwork);
    const QString folder = cacheFolder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/map-tiles")
        : cacheFolder;
    cache->setCacheDirectory(folder);
    cache->setMaximumCacheSize(kDiskCacheBytes);
    mNetwork->setCache(cache);
    mNetwork->setTransferTimeout(kTileTimeoutMs);
    mRegion = { MapPinState::kDefaultRegionCenter, 0.02, 0.02 };
    setMinimumSize(64, 64);
}

QString MapView::TileKey::text() const
{
    return QStringLiteral("%1/%2/%3").arg(zoom).arg(x).arg(y);
}

void MapView::setTileUrlTemplate(const QString& urlTemplate)
{
    if (urlTemplate == mUrlTemplate)
        return;
    mUrlTemplate = urlTemplate;
    mTiles.clear();
    mFailed.clear();
    update();
}

void MapView::setRegion(const MapRegion& region)
{
    if (region == mRegion)
        return;
    mRegion = region;
    update();
}

void MapView::setPin(const std::optional<GeoPoint>& pin)
{
    if (pin == mPin)
        return;
    mPin = pin;
    update();
}

void MapView::setRoute(const std::vector<GeoPoint>& route)
{
    mRoute = route;
    update();
}

void MapView::showMapState(const MapPinState& state)
{
    setRegion(state.region());
    setPin(state.pin());
}

int MapView::zoom() const
{
    return MapProjection::zoomToFit(mRegion, size());
}

QPointF MapView::topLeftWorldPixel() const
{
    return MapProjection::worldPixel(mRegion.center, zoom()) - QPointF(width() / 2.0, height() / 2.0);
}

QPointF MapView::widgetPosition(const GeoPoint& point) const
{
    return MapProjection::worldPixel(point, zoom()) - topLeftWorldPixel();
}

std::optional<QPointF> MapView::pinPosition() const
{
    if (!mPin)
        return std::nullopt;
    return widgetPosition(*mPin);
}

void MapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kLand);
    drawTiles(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    drawRoute(painter);
    drawPin(painter);
}

void MapView::drawTiles(QPainter& painter)
{
    const int z = zoom();
    const QPointF origin = topLeftWorldPixel();
    const int tiles = 1 << z;
    const int firstX = static_cast<int>(std::floor(origin.x() / MapProjection::kTileSize));
    const int firstY = static_cast<int>(std::floor(origin.y() / MapProjection::kTileSize));
    const int lastX = static_cast<int>(std::floor((origin.x() + width()) / MapProjection::kTileSize));
    const int lastY = static_cast<int>(std::floor((origin.y() + height()) / MapProjection::kTileSize));
    for (int ty = firstY; ty <= lastY; ++ty) {
        for (int tx = firstX; tx <= lastX; ++tx) {
            const QRect target(QPoint(static_cast<int>(std::lround(tx * MapProjection::kTileSize - origin.x())),
                                      static_cast<int>(std::lround(ty * MapProjection::kTileSize - origin.y()))),
                               QSize(MapProjection::kTileSize, MapProjection::kTileSize));
            if (ty < 0 || ty >= tiles)
                continue;
            const TileKey key { z, ((tx % tiles) + tiles) % tiles, ty };
            const auto tile = mTiles.constFind(key.text());
            if (tile != mTiles.constEnd()) {
                painter.drawImage(target, *tile);
                continue;
            }
            drawGrid(painter, target);
            requestTile(key);
        }
    }
}

void MapView::drawGrid(QPainter& painter, const QRect& tileRect)
{
    painter.setPen(QPen(kGridLine, 1));
    painter.setBrush(Qt::NoBrush);
    const int step = MapProjection::kTileSize / 4;
    for (int offset = 0; offset < MapProjection::kTileSize; offset += step) {
        painter.drawLine(tileRect.left() + offset, tileRect.top(), tileRect.left() + offset, tileRect.bottom());
        painter.drawLine(tileRect.left(), tileRect.top() + offset, tileRect.right(), tileRect.top() + offset);
    }
}

void MapView::drawRoute(QPainter& painter) const
{
    if (mRoute.size() < 2)
        return;
    QPainterPath path(widgetPosition(mRoute.front()));
    for (size_t i = 1; i < mRoute.size(); ++i)
        path.lineTo(widgetPosition(mRoute[i]));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 200), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.setPen(QPen(kRouteColour, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

void MapView::drawPin(QPainter& painter) const
{
    const std::optional<QPointF> tip = pinPosition();
    if (!tip)
        return;
    // A drop-shaped pin whose point stands on the position.
    const qreal r = 8;
    const QPointF head = *tip - QPointF(0, 2.2 * r);
    QPainterPath pin;
    pin.moveTo(*tip);
    pin.cubicTo(head + QPointF(-r * 0.4, r * 1.2), head + QPointF(-r, r * 0.5), head + QPointF(-r, 0));
    pin.arcTo(QRectF(head.x() - r, head.y() - r, 2 * r, 2 * r), 180, -180);
    pin.cubicTo(head + QPointF(r, r * 0.5), head + QPointF(r * 0.4, r * 1.2), *tip);
    painter.setPen(QPen(QColor(0x7a, 0x12, 0x0e), 1.2));
    painter.setBrush(kPinColour);
    painter.drawPath(pin);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(head, r * 0.38, r * 0.38);
}

void MapView::requestTile(const TileKey& key)
{
    const QString text = key.text();
    if (mUrlTemplate.isEmpty() || mPending.contains(text) || mFailed.contains(text))
        return;
    QString url = mUrlTemplate;
    url.replace(QLatin1String("{z}"), QString::number(key.zoom));
    url.replace(QLatin1String("{x}"), QString::number(key.x));
    url.replace(QLatin1String("{y}"), QString::number(key.y));
    QNetworkRequest request { QUrl(url) };
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("dashview/0.1 (dash-camera viewer)"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    mPending.insert(text);
    QNetworkReply* reply = mNetwork->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, text] { tileReplied(reply, text); });
}

void MapView::tileReplied(QNetworkReply* reply, const QString& key)
{
    reply->deleteLater();
    mPending.remove(key);
    QImage image;
    if (reply->error() == QNetworkReply::NoError)
        image.loadFromData(reply->readAll());
    if (image.isNull()) {
        mFailed.insert(key);
    } else {
        if (mTiles.size() >= kMaxTilesInMemory)
            mTiles.clear();
        mTiles.insert(key, image.convertToFormat(QImage::Format_RGB32));
    }
    update();
    emit tileFinished();
}
