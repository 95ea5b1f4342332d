#pragma once

#include "dashcam/GeoPoint.h"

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

// The drive map: slippy-map tiles fetched from a URL template (with "{z}", "{x}", "{y}")
// through a disk cache, the recording's route as a line, and the pin. Where a tile cannot be
// had (offline, no template), a plain grid stands in, so the route and pin still show.
class MapView : public QWidget {
    Q_OBJECT
public:
    static const QString kDefaultTileUrlTemplate;

    // `cacheFolder` empty: the user's cache folder.
    explicit MapView(QWidget* parent = nullptr, const QString& cacheFolder = {});

    // An empty template keeps the map offline.
    void setTileUrlTemplate(const QString& urlTemplate);
    QString tileUrlTemplate() const { return mUrlTemplate; }

    void setRegion(const MapRegion& region);
    void setPin(const std::optional<GeoPoint>& pin);
    void setRoute(const std::vector<GeoPoint>& route);
    // Shows the region and pin of the dashboard's map state.
    void showMapState(const MapPinState& state);

    int zoom() const;
    const MapRegion& region() const { return mRegion; }
    const std::optional<GeoPoint>& pin() const { return mPin; }
    // Where the pin is drawn in the widget; none without a pin.
    std::optional<QPointF> pinPosition() const;
    QPointF widgetPosition(const GeoPoint& point) const;
    int loadedTileCount() const { return static_cast<int>(mTiles.size()); }
    int pendingTileCount() const { return static_cast<int>(mPending.size()); }

signals:
    // A tile arrived (or failed) and the map was redrawn with it.
    void tileFinished();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct TileKey {
        int zoom;
        int x;
        int y;
        QString text() const;
    };

    void drawTiles(QPainter& painter);
    void drawGrid(QPainter& painter, const QRect& tileRect);
    void drawRoute(QPainter& painter) const;
    void drawPin(QPainter& painter) const;
    void requestTile(const TileKey& key);
    void tileReplied(QNetworkReply* reply, const QString& key);
    QPointF topLeftWorldPixel() const;

    QNetworkAccessManager* mNetwork = nullptr;
    QString mUrlTemplate = kDefaultTileUrlTemplate;
    MapRegion mRegion;
    std::optional<GeoPoint> mPin;
    std::vector<GeoPoint> mRoute;
    QHash<QString, QImage> mTiles;
    QSet<QString> mPending;
    QSet<QString> mFailed;
};
