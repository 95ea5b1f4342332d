#pragma once

#include "dashcam/GeoPoint.h"
#include "platform/MapProjection.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class MapPinState;
class QNetworkAccessManager;
class QNetworkReply;
class QToolButton;
class QUrl;

// The drive map: slippy-map tiles fetched from a URL template (with "{z}", "{x}", "{y}")
// through a disk cache that keeps to the server's cache headers (a stale tile stands in
// while the server cannot be reached), the recording's route as a line, and the pin. Where a
// tile cannot be had (offline, no template), a plain grid stands in, so the route and pin
// still show. The wheel and the +/- buttons zoom, a drag pans; a button fits the route,
// another follows the pin, which a pan stops.
class MapView : public QWidget {
    Q_OBJECT
public:
    static const QString kDefaultTileUrlTemplate;
    static const QString kAttribution;

    // `cacheFolder` empty: the user's cache folder.
    explicit MapView(QWidget* parent = nullptr, const QString& cacheFolder = {});

    // An empty template keeps the map offline.
    void setTileUrlTemplate(const QString& urlTemplate);
    QString tileUrlTemplate() const { return mUrlTemplate; }

    // Shows the whole region; the view keeps it in sight as the map is resized until the
    // user zooms or pans.
    void setRegion(const MapRegion& region);
    void setPin(const std::optional<GeoPoint>& pin);
    // A new route is fitted into the view and the pin followed.
    void setRoute(const std::vector<GeoPoint>& route);
    // Shows the pin of the dashboard's map state, and its region while there is no route.
    void showMapState(const MapPinState& state);

    void zoomIn();
    void zoomOut();
    void fitRoute();
    void setFollowing(bool follow);
    bool isFollowing() const { return mFollowing; }

    int zoom() const { return mCamera.zoom; }
    GeoPoint center() const { return mCamera.center; }
    const std::optional<GeoPoint>& pin() const { return mPin; }
    // Where the pin is drawn in the widget; none without a pin.
    std::optional<QPointF> pinPosition() const;
    QPointF widgetPosition(const GeoPoint& point) const;
    int loadedTileCount() const { return static_cast<int>(mTiles.size()); }
    int pendingTileCount() const { return static_cast<int>(mPending.size()); }
    // Where the tile attribution was last drawn; empty when the last drawing had no tile.
    QRect attributionRect() const { return mAttributionRect; }
    // The User-Agent of tile requests: the program and its version, as tile servers ask.
    static QString userAgent();

signals:
    // A tile arrived (or failed) and the map was redrawn with it.
    void tileFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct TileKey {
        int zoom;
        int x;
        int y;
        QString text() const;
    };

    void buildButtons();
    void retranslate();
    void placeButtons();
    void setCamera(const MapProjection::Camera& camera);
    void frame(const MapRegion& region);
    void refit();
    void zoomAround(int steps, const QPointF& widgetPoint);
    void keepPinInView();
    bool drawTiles(QPainter& painter);
    void drawGrid(QPainter& painter, const QRect& tileRect);
    void drawRoute(QPainter& painter) const;
    void drawPin(QPainter& painter) const;
    void drawAttribution(QPainter& painter);
    void requestTile(const TileKey& key);
    void tileReplied(QNetworkReply* reply, const QString& key);
    QImage cachedTile(const QUrl& url) const;
    QPointF topLeftWorldPixel() const;

    QNetworkAccessManager* mNetwork = nullptr;
    QString mUrlTemplate = kDefaultTileUrlTemplate;
    MapProjection::Camera mCamera;
    // What the view is fitted to while the user has not moved it: a region, or the route.
    enum class Fit { None, Region, Route } mFit = Fit::Region;
    MapRegion mFitRegion;
    MapRegion mStateRegion;
    bool mFollowing = true;
    std::optional<GeoPoint> mPin;
    std::vector<GeoPoint> mRoute;
    QHash<QString, QImage> mTiles;
    QSet<QString> mPending;
    QSet<QString> mFailed;
    QRect mAttributionRect;
    std::optional<QPointF> mDragFrom;
    bool mDragging = false;
    int mWheelAngle = 0;
    QToolButton* mBtnZoomIn = nullptr;
    QToolButton* mBtnZoomOut = nullptr;
    QToolButton* mBtnFitRoute = nullptr;
    QToolButton* mBtnFollow = nullptr;
};
