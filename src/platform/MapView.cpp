/*
 * Draws the map from one camera, a centre and a zoom level, from which tiles, route and pin get
 * their widget positions. Wheel, drag, buttons, fitting and following change that camera through
 * setCamera(), which schedules a repaint. Painting asks for the tiles it lacks, and each reply
 * stores an image or a failure and schedules the next painting. mFit says what a resize fits the
 * view to again; zooming, panning or bringing the pin back sets it to None, and from then on a
 * resize keeps the centre.
 */
#include "platform/MapView.h"

#include "dashcam/MapPinState.h"

#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
constexpr int kTileTimeoutMs = 10000;
// On reaching this count the whole store is emptied, not just its oldest tiles.
constexpr int kMaxTilesInMemory = 256;
constexpr qint64 kDiskCacheBytes = 200LL * 1024 * 1024;
// Qt gives wheel angles in eighths of a degree, so 120 is one 15-degree notch of a common mouse.
constexpr int kWheelStep = 120;
// Pixels of travel, across plus down, before a press counts as a drag; a shaky click moves
// nothing.
constexpr int kDragThreshold = 3;
constexpr int kButtonSize = 24;
constexpr int kButtonMargin = 6;
// A fitted route keeps this far from the edges; the followed pin is brought back before it
// comes closer than kFollowMargin.
constexpr int kFitMargin = 20;
constexpr int kFollowMargin = 10;
const QColor kLand(0xee, 0xec, 0xe6);
const QColor kGridLine(0xd2, 0xcf, 0xc6);
const QColor kRouteColour(0x1e, 0x6f, 0xd9);
const QColor kPinColour(0xd9, 0x33, 0x2b);
const QColor kIconColour(0x33, 0x33, 0x33);

enum class ButtonIcon { Plus, Minus, Fit, Follow };

QIcon buttonIcon(ButtonIcon kind)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kIconColour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (kind) {
    case ButtonIcon::Plus:
        painter.drawLine(8, 16, 24, 16);
        painter.drawLine(16, 8, 16, 24);
        break;
    case ButtonIcon::Minus:
        painter.drawLine(8, 16, 24, 16);
        break;
    case ButtonIcon::Fit:
        // Four corners: the frame the route is fitted into.
        for (const QPoint& corner : { QPoint(7, 7), QPoint(25, 7), QPoint(25, 25), QPoint(7, 25) }) {
            // Both arms point towards the middle: a corner at 7 gets +6, one at 25 gets -6.
            const int dx = corner.x() < 16 ? 6 : -6;
            const int dy = corner.y() < 16 ? 6 : -6;
            painter.drawPolyline(QPolygon({ corner + QPoint(0, dy), corner, corner + QPoint(dx, 0) }));
        }
        break;
    case ButtonIcon::Follow:
        painter.drawEllipse(QPointF(16, 16), 8, 8);
        painter.setBrush(kIconColour);
        painter.drawEllipse(QPointF(16, 16), 2, 2);
        for (const QLine& tick : { QLine(16, 3, 16, 7), QLine(16, 25, 16, 29), QLine(3, 16, 7, 16), QLine(25, 16, 29, 16) })
            painter.drawLine(tick);
        break;
    }
    return QIcon(pixmap);
}
} // namespace

const QString MapView::kDefaultTileUrlTemplate = QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png");
const QString MapView::kAttribution = QStringLiteral("\u00a9 OpenStreetMap contributors");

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
    mFitRegion = { MapPinState::kDefaultRegionCenter, 0.02, 0.02 };
    mCamera = { mFitRegion.center, MapProjection::kMinZoom };
    // Fitting a route takes 2 * 20 pixels off each dimension, so this minimum still leaves 24 by
    // 24 for the route.
    setMinimumSize(64, 64);
    setCursor(Qt::OpenHandCursor);
    buildButtons();
}

QString MapView::userAgent()
{
    return QStringLiteral("dashview/%1").arg(QCoreApplication::applicationVersion());
}

void MapView::buildButtons()
{
    const auto make = [this](ButtonIcon icon) {
        auto* button = new QToolButton(this);
        button->setIcon(buttonIcon(icon));
        button->setIconSize(QSize(kButtonSize - 6, kButtonSize - 6));
        button->setFixedSize(kButtonSize, kButtonSize);
        // Without its own cursor a button would inherit the map's open hand.
        button->setCursor(Qt::ArrowCursor);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("QToolButton { background: rgba(255,255,255,220); border: 1px solid #999;"
                                             " border-radius: 3px; } QToolButton:checked { background: #9cc3f0; }"
                                             " QToolButton:disabled { background: rgba(255,255,255,120); }"));
        return button;
    };
    mBtnZoomIn = make(ButtonIcon::Plus);
    mBtnZoomOut = make(ButtonIcon::Minus);
    mBtnFitRoute = make(ButtonIcon::Fit);
    mBtnFollow = make(ButtonIcon::Follow);
    mBtnFitRoute->setEnabled(false);
    mBtnFollow->setCheckable(true);
    // Set before the signals are connected, so the initial state does not run setFollowing().
    mBtnFollow->setChecked(mFollowing);
    connect(mBtnZoomIn, &QToolButton::clicked, this, &MapView::zoomIn);
    connect(mBtnZoomOut, &QToolButton::clicked, this, &MapView::zoomOut);
    connect(mBtnFitRoute, &QToolButton::clicked, this, &MapView::fitRoute);
    connect(mBtnFollow, &QToolButton::toggled, this, &MapView::setFollowing);
    retranslate();
    placeButtons();
}

void MapView::retranslate()
{
    mBtnZoomIn->setToolTip(tr("Zoom in"));
    mBtnZoomOut->setToolTip(tr("Zoom out"));
    mBtnFitRoute->setToolTip(tr("Show the whole route"));
    mBtnFollow->setToolTip(tr("Keep the position in view while playing"));
}

// The column runs down the right edge, with a wider gap after the zoom pair: the tops are at 6,
// 32, 68 and 94.
void MapView::placeButtons()
{
    const int x = width() - kButtonMargin - kButtonSize;
    int y = kButtonMargin;
    for (QToolButton* button : { mBtnZoomIn, mBtnZoomOut, mBtnFitRoute, mBtnFollow }) {
        button->move(x, y);
        y += kButtonSize + (button == mBtnZoomOut ? 2 * kButtonMargin : 2);
    }
}

// The text, such as "3/4/2", is the key in mTiles, mPending and mFailed alike.
QString MapView::TileKey::text() const
{
    return QStringLiteral("%1/%2/%3").arg(zoom).arg(x).arg(y);
}

void MapView::setTileUrlTemplate(const QString& urlTemplate)
{
    if (urlTemplate == mUrlTemplate)
        return;
    mUrlTemplate = urlTemplate;
    // The keys do not name the template, so images from the old one would pass for tiles of the
    // new one. Emptying mFailed lets places that failed before be asked for again.
    mTiles.clear();
    mFailed.clear();
    update();
}

void MapView::setCamera(const MapProjection::Camera& camera)
{
    // An unchanged camera costs no repaint, so callers need not check for themselves.
    if (camera == mCamera)
        return;
    mCamera = camera;
    update();
}

void MapView::setRegion(const MapRegion& region)
{
    mFitRegion = region;
    mFit = Fit::Region;
    refit();
}

void MapView::refit()
{
    switch (mFit) {
    case Fit::None:
        return;
    case Fit::Region:
        setCamera({ mFitRegion.center, MapProjection::zoomToFit(mFitRegion, size()) });
        return;
    case Fit::Route:
        // Without points there is no camera, and the view stays where it is.
        if (const auto camera = MapProjection::cameraShowing(mRoute, size() - QSize(2 * kFitMargin, 2 * kFitMargin)))
            setCamera(*camera);
        return;
    }
}

void MapView::setPin(const std::optional<GeoPoint>& pin)
{
    if (pin == mPin)
        return;
    mPin = pin;
    // May move the camera, and so end a fit, before the pin is painted at its new place.
    if (mFollowing)
        keepPinInView();
    update();
}

void MapView::setRoute(const std::vector<GeoPoint>& route)
{
    mRoute = route;
    mBtnFitRoute->setEnabled(!mRoute.empty());
    update();
    // Clearing the route leaves the camera and the following state alone.
    if (mRoute.empty())
        return;
    fitRoute();
    // The pin still stands where the last recording left it; the next tick moves it.
    mFollowing = true;
    // Without the blocker, checking the button would run setFollowing(), whose keepPinInView()
    // could move the view off the newly fitted route to the old pin.
    const QSignalBlocker blocker(mBtnFollow);
    mBtnFollow->setChecked(true);
}

void MapView::showMapState(const MapPinState& state)
{
    setPin(state.pin());
    // Compared with the last region received, not with the one on show, so that repeating the same
    // state does not undo a zoom or pan by the user.
    if (state.region() == mStateRegion)
        return;
    mStateRegion = state.region();
    if (mRoute.empty())
        setRegion(mStateRegion);
}

void MapView::zoomIn()
{
    zoomAround(1, QPointF(width() / 2.0, height() / 2.0));
}

void MapView::zoomOut()
{
    zoomAround(-1, QPointF(width() / 2.0, height() / 2.0));
}

void MapView::fitRoute()
{
    if (mRoute.empty())
        return;
    mFit = Fit::Route;
    refit();
}

void MapView::setFollowing(bool follow)
{
    mFollowing = follow;
    // This runs both from the button's toggled signal and from code such as a drag. The button is
    // brought in line silently, so the signal does not call back in here.
    const QSignalBlocker blocker(mBtnFollow);
    mBtnFollow->setChecked(follow);
    if (follow)
        keepPinInView();
}

// The place under `widgetPoint` stays under it.
void MapView::zoomAround(int steps, const QPointF& widgetPoint)
{
    const int zoom = std::clamp(mCamera.zoom + steps, MapProjection::kMinZoom, MapProjection::kMaxZoom);
    // Comes before the limit check: even a zoom step that changes nothing at the last level ends
    // the fit.
    mFit = Fit::None;
    if (zoom == mCamera.zoom)
        return;
    // With a 400 by 300 widget whose top left is world pixel (1000, 1000), the point (100, 50)
    // lies on (1100, 1050). One level up that place is (2200, 2100), so the new centre is (2200 -
    // 100 + 200, 2100 - 50 + 150) = (2300, 2200). The new top left is then (2100, 2050), which
    // puts the place at (100, 50) again.
    const GeoPoint anchor = MapProjection::geoPoint(topLeftWorldPixel() + widgetPoint, mCamera.zoom);
    const QPointF half(width() / 2.0, height() / 2.0);
    const QPointF center = MapProjection::worldPixel(anchor, zoom) - widgetPoint + half;
    setCamera({ MapProjection::geoPoint(center, zoom), zoom });
}

void MapView::keepPinInView()
{
    if (!mPin)
        return;
    // This margin is smaller than kFitMargin, so a pin on a route that fits within its 20-pixel
    // border does not disturb the fit.
    const QRectF inner = QRectF(rect()).adjusted(kFollowMargin, kFollowMargin, -kFollowMargin, -kFollowMargin);
    if (inner.contains(widgetPosition(*mPin)))
        return;
    // The fit has to end here, or the next resize would take the view away from the pin again.
    mFit = Fit::None;
    setCamera({ *mPin, mCamera.zoom });
}

QPointF MapView::topLeftWorldPixel() const
{
    return MapProjection::worldPixel(mCamera.center, mCamera.zoom) - QPointF(width() / 2.0, height() / 2.0);
}

QPointF MapView::widgetPosition(const GeoPoint& point) const
{
    return MapProjection::worldPixel(point, mCamera.zoom) - topLeftWorldPixel();
}

std::optional<QPointF> MapView::pinPosition() const
{
    if (!mPin)
        return std::nullopt;
    return widgetPosition(*mPin);
}

void MapView::resizeEvent(QResizeEvent*)
{
    placeButtons();
    // With no fit in force the camera is kept, and since it stores the centre, the map grows or
    // shrinks evenly around it.
    refit();
}

void MapView::wheelEvent(QWheelEvent* event)
{
    // Fine wheels and touchpads send small angles, which add up here: three events of 50 give 150,
    // so one step with 30 carried over. Division rounds towards zero, so -150 likewise gives -1
    // step and carries -30.
    mWheelAngle += event->angleDelta().y();
    const int steps = mWheelAngle / kWheelStep;
    mWheelAngle -= steps * kWheelStep;
    if (steps != 0)
        zoomAround(steps, event->position());
    event->accept();
}

void MapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    mDragFrom = event->position();
    mDragging = false;
    setCursor(Qt::ClosedHandCursor);
}

void MapView::mouseMoveEvent(QMouseEvent* event)
{
    if (!mDragFrom)
        return;
    // Measured from the last move handled. Until the threshold is passed mDragFrom stays at the
    // press, so the first pan includes the travel up to then and the map does not lag behind the
    // pointer.
    const QPointF delta = event->position() - *mDragFrom;
    if (!mDragging && delta.manhattanLength() < kDragThreshold)
        return;
    mDragging = true;
    mDragFrom = event->position();
    mFit = Fit::None;
    // Otherwise the next pin update could pull the view straight back.
    setFollowing(false);
    // The map goes with the pointer, so the centre goes the other way: dragging 10 pixels right
    // moves it 10 world pixels west.
    const QPointF center = MapProjection::worldPixel(mCamera.center, mCamera.zoom) - delta;
    setCamera({ MapProjection::geoPoint(center, mCamera.zoom), mCamera.zoom });
}

void MapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // An empty mDragFrom is what makes later mouse moves be ignored.
    mDragFrom.reset();
    setCursor(Qt::OpenHandCursor);
}

void MapView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void MapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kLand);
    // Later layers cover earlier ones: tiles or grid, then the route, the pin and last the credit.
    const bool tilesShown = drawTiles(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    drawRoute(painter);
    drawPin(painter);
    // Emptied at each painting, so a drawing without tiles does not keep the rectangle of an
    // earlier one.
    mAttributionRect = {};
    if (tilesShown)
        drawAttribution(painter);
}

// Whether any tile was drawn.
bool MapView::drawTiles(QPainter& painter)
{
    const int z = mCamera.zoom;
    const QPointF origin = topLeftWorldPixel();
    // The world is 2^z tiles wide and high, for example 8 by 8 at zoom 3.
    const int tiles = 1 << z;
    const int firstX = static_cast<int>(std::floor(origin.x() / MapProjection::kTileSize));
    const int firstY = static_cast<int>(std::floor(origin.y() / MapProjection::kTileSize));
    const int lastX = static_cast<int>(std::floor((origin.x() + width()) / MapProjection::kTileSize));
    const int lastY = static_cast<int>(std::floor((origin.y() + height()) / MapProjection::kTileSize));
    bool drawn = false;
    // Rows stop at the top and bottom of the world, where the land colour stays bare, while
    // columns run on and wrap around.
    for (int ty = std::max(firstY, 0); ty <= std::min(lastY, tiles - 1); ++ty) {
        for (int tx = firstX; tx <= lastX; ++tx) {
            // Placed by the unwrapped column, so in a view wider than the world the same tile
            // appears several times side by side.
            const QRect target(QPoint(static_cast<int>(std::lround(tx * MapProjection::kTileSize - origin.x())),
                                      static_cast<int>(std::lround(ty * MapProjection::kTileSize - origin.y()))),
                               QSize(MapProjection::kTileSize, MapProjection::kTileSize));
            // C++ keeps the sign in a remainder, hence the second step: with 4 tiles, column -1
            // gives (-1 + 4) % 4 = 3, the easternmost one.
            const TileKey key { z, ((tx % tiles) + tiles) % tiles, ty };
            const auto tile = mTiles.constFind(key.text());
            if (tile != mTiles.constEnd()) {
                painter.drawImage(target, *tile);
                drawn = true;
                continue;
            }
            drawGrid(painter, target);
            // Requests start from painting, so only tiles that come into view are fetched.
            requestTile(key);
        }
    }
    return drawn;
}

void MapView::drawGrid(QPainter& painter, const QRect& tileRect)
{
    painter.setPen(QPen(kGridLine, 1));
    painter.setBrush(Qt::NoBrush);
    // Lines at 0, 64, 128 and 192; the line at 256 is the first one of the neighbouring tile.
    const int step = MapProjection::kTileSize / 4;
    for (int offset = 0; offset < MapProjection::kTileSize; offset += step) {
        painter.drawLine(tileRect.left() + offset, tileRect.top(), tileRect.left() + offset, tileRect.bottom());
        painter.drawLine(tileRect.left(), tileRect.top() + offset, tileRect.right(), tileRect.top() + offset);
    }
}

void MapView::drawRoute(QPainter& painter) const
{
    // A single point makes no line.
    if (mRoute.size() < 2)
        return;
    QPainterPath path(widgetPosition(mRoute.front()));
    for (size_t i = 1; i < mRoute.size(); ++i)
        path.lineTo(widgetPosition(mRoute[i]));
    painter.setBrush(Qt::NoBrush);
    // The wide white stroke goes first and leaves a rim of 1.25 pixels on each side of the blue
    // one, which sets the route off from the roads below.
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
    // The head's centre stands 17.6 pixels above the tip, and its radius is 8.
    const QPointF head = *tip - QPointF(0, 2.2 * r);
    QPainterPath pin;
    pin.moveTo(*tip);
    pin.cubicTo(head + QPointF(-r * 0.4, r * 1.2), head + QPointF(-r, r * 0.5), head + QPointF(-r, 0));
    // Starts at the left of the head, 180 degrees, and the negative sweep runs clockwise over the
    // top to the right side, where the last curve returns to the tip.
    pin.arcTo(QRectF(head.x() - r, head.y() - r, 2 * r, 2 * r), 180, -180);
    pin.cubicTo(head + QPointF(r, r * 0.5), head + QPointF(r * 0.4, r * 1.2), *tip);
    painter.setPen(QPen(QColor(0x7a, 0x12, 0x0e), 1.2));
    painter.setBrush(kPinColour);
    painter.drawPath(pin);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(head, r * 0.38, r * 0.38);
}

// The tile servers' licence asks for this credit wherever their tiles are shown.
void MapView::drawAttribution(QPainter& painter)
{
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    const QSize text = painter.fontMetrics().size(Qt::TextSingleLine, kAttribution);
    // The box sits flush in the bottom right corner, with 4 pixels of padding left and right and 2
    // above and below.
    mAttributionRect = QRect(QPoint(width() - text.width() - 8, height() - text.height() - 4), QSize(text.width() + 8, text.height() + 4));
    painter.fillRect(mAttributionRect, QColor(255, 255, 255, 210));
    painter.setPen(kIconColour);
    painter.drawText(mAttributionRect, Qt::AlignCenter, kAttribution);
}

void MapView::requestTile(const TileKey& key)
{
    const QString text = key.text();
    // Each painting asks again for what is missing, so a tile under way or already failed must be
    // turned away here. A failed one stays on the grid until the template changes.
    if (mUrlTemplate.isEmpty() || mPending.contains(text) || mFailed.contains(text))
        return;
    QString url = mUrlTemplate;
    url.replace(QLatin1String("{z}"), QString::number(key.zoom));
    url.replace(QLatin1String("{x}"), QString::number(key.x));
    url.replace(QLatin1String("{y}"), QString::number(key.y));
    QNetworkRequest request { QUrl(url) };
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    // A fresh tile comes from the disk, a stale one is asked again with its validators.
    // (PreferCache would serve a stale tile for ever.)
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    // Marked before the request starts; tileReplied() removes the mark whatever the result.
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
    else
        image = cachedTile(reply->url());
    // A reply that is no readable image counts as a failure, just like a network error without a
    // cached copy.
    if (image.isNull()) {
        mFailed.insert(key);
    } else {
        // Tiles still in view are lost as well; the repaint below asks for them again, and the
        // disk cache can often answer.
        if (mTiles.size() >= kMaxTilesInMemory)
            mTiles.clear();
        mTiles.insert(key, image.convertToFormat(QImage::Format_RGB32));
    }
    // This only schedules the painting, so the signal goes out before the tile is on the screen.
    update();
    emit tileFinished();
}

// A stale copy beats the grid while the server cannot be reached.
QImage MapView::cachedTile(const QUrl& url) const
{
    // The cache hands over a new device that the caller must delete, or null when it has no entry
    // for the address.
    const std::unique_ptr<QIODevice> data(mNetwork->cache()->data(url));
    return data ? QImage::fromData(data->readAll()) : QImage();
}
