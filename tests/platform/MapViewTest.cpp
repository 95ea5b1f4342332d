#include "TempDir.h"

#include "dashcam/MapPinState.h"
#include "platform/MapProjection.h"
#include "platform/MapView.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

namespace {
const QColor kTileColour(0x3c, 0x8c, 0x3c);

// Serves one solid PNG for every tile path, cacheable for a day, on 127.0.0.1.
class TileServer : public QObject {
public:
    TileServer()
    {
        QImage tile(256, 256, QImage::Format_RGB32);
        tile.fill(kTileColour);
        QBuffer buffer(&mPng);
        buffer.open(QIODevice::WriteOnly);
        tile.save(&buffer, "PNG");
        connect(&mServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = mServer.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
        mServer.listen(QHostAddress::LocalHost);
    }

    QString urlTemplate() const { return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(mServer.serverPort()); }
    QStringList requests;

private:
    void answer(QTcpSocket* socket)
    {
        const QByteArray request = socket->readAll();
        requests << QString::fromLatin1(request.split(' ').value(1));
        QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: max-age=86400\r\n"
                           "Connection: close\r\nContent-Length: "
            + QByteArray::number(mPng.size()) + "\r\n\r\n" + mPng;
        socket->write(reply);
        socket->disconnectFromHost();
    }

    QTcpServer mServer;
    QByteArray mPng;
};

bool waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QImage rendered(MapView& view)
{
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

MapRegion regionAround(const GeoPoint& center)
{
    return { center, 0.004, 0.004 };
}
} // namespace

TEST(MapProjection, RoundTripsAndFitsRegions)
{
    const GeoPoint seoul { 37.5555316, 126.9714326 };
    const QPointF pixel = MapProjection::worldPixel(seoul, 15);
    const GeoPoint back = MapProjection::geoPoint(pixel, 15);
    EXPECT_NEAR(back.latitude, seoul.latitude, 1e-9);
    EXPECT_NEAR(back.longitude, seoul.longitude, 1e-9);
    EXPECT_EQ(MapProjection::worldPixel({ 0, 0 }, 1), QPointF(256, 256));
    // 0.02° is about 1.8 km across: zoom 13 shows it in 250 pixels, 400 m needs 15 or more.
    EXPECT_EQ(MapProjection::zoomToFit({ seoul, 0.02, 0.02 }, QSize(250, 250)), 13);
    EXPECT_GE(MapProjection::zoomToFit({ seoul, 0.0036, 0.0045 }, QSize(250, 250)), 15);
}

TEST(MapView, DrawsTilesFromTheServerAndKeepsThemOnDisk)
{
    TempDir cache;
    TileServer server;
    const QString cacheFolder = QString::fromStdString(cache.path().string());
    const GeoPoint pin { 48.1172981, 11.5166664 };
    {
        MapView view(nullptr, cacheFolder);
        view.resize(250, 250);
        view.setTileUrlTemplate(server.urlTemplate());
        view.setRegion(regionAround(pin));
        rendered(view);
        ASSERT_TRUE(waitUntil([&] { return view.loadedTileCount() >= 1 && server.requests.size() == view.loadedTileCount(); }));
        const QPointF tile = MapProjection::worldPixel(pin, view.zoom()) / MapProjection::kTileSize;
        EXPECT_TRUE(server.requests.contains(QStringLiteral("/%1/%2/%3.png").arg(view.zoom()).arg(int(tile.x())).arg(int(tile.y()))))
            << server.requests.join(' ').toStdString();
        EXPECT_EQ(QColor(rendered(view).pixel(5, 5)), kTileColour);
    }
    // A second map with the same cache draws the tiles without asking the server.
    const int asked = static_cast<int>(server.requests.size());
    MapView again(nullptr, cacheFolder);
    again.resize(250, 250);
    again.setTileUrlTemplate(server.urlTemplate());
    again.setRegion(regionAround(pin));
    rendered(again);
    ASSERT_TRUE(waitUntil([&] { return again.loadedTileCount() >= asked; }));
    EXPECT_EQ(server.requests.size(), asked);
    EXPECT_EQ(QColor(rendered(again).pixel(5, 5)), kTileColour);
}

TEST(MapView, OfflineDrawsGridRouteAndPin)
{
    TempDir cache;
    MapView view(nullptr, QString::fromStdString(cache.path().string()));
    view.resize(250, 250);
    view.setTileUrlTemplate(QStringLiteral("http://127.0.0.1:1/{z}/{x}/{y}.png"));
    MapPinState state;
    state.setMapPinItemWithLati(QStringLiteral("48.1172981"), QStringLiteral("11.5166664"));
    view.showMapState(state);
    const GeoPoint west { 48.1172981, 11.5146 };
    const GeoPoint east { 48.1172981, 11.5186 };
    view.setRoute({ west, east });
    rendered(view);
    ASSERT_GT(view.pendingTileCount(), 0);
    ASSERT_TRUE(waitUntil([&] { return view.pendingTileCount() == 0; })) << "refused requests come back";
    const QImage image = rendered(view);
    EXPECT_EQ(view.pendingTileCount(), 0) << "failed tiles are not asked for again";

    ASSERT_TRUE(view.pinPosition());
    EXPECT_EQ(*view.pinPosition(), QPointF(125, 125)) << "the region is centred on the pin";
    const QColor pinBody = image.pixel(125, 125 - 10);
    EXPECT_GT(pinBody.red(), 180);
    EXPECT_LT(pinBody.green(), 90);

    const QPointF routePoint = view.widgetPosition({ 48.1172981, 11.5156 });
    const QColor route = image.pixel(routePoint.toPoint());
    EXPECT_GT(route.blue(), 180);
    EXPECT_LT(route.red(), 80);

    // Without tiles the land shows a grid.
    QSet<QRgb> land;
    for (int x = 0; x < 250; ++x)
        land.insert(image.pixel(x, 240));
    EXPECT_GE(land.size(), 2) << "grid lines cross the plain land colour";

    view.setPin(std::nullopt);
    EXPECT_FALSE(view.pinPosition());
}
