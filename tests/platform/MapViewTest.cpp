/*
 * Tests the map widget and its projection by sending it Qt events and reading back positions,
 * counts and pixels. Tiles come from a small HTTP server on the loopback address, so no outside
 * network is needed. Server and widget share the test's thread, so a tile can arrive only while
 * waitUntil() runs the event loop; tile tests therefore draw, wait for the counts to settle, and
 * draw again. The MapInteraction tests set an empty tile address and check zooming, panning,
 * following and fitting by geometry.
 */
#include "TempDir.h"

#include "dashcam/MapPinState.h"
#include "platform/MapProjection.h"
#include "platform/MapView.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QLocale>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

namespace {
// One flat colour lets a single pixel tell whether a tile was drawn, and PNG keeps it exact.
const QColor kTileColour(0x3c, 0x8c, 0x3c);

QByteArray httpDate(const QDateTime& time)
{
    // HTTP wants English day and month names whatever the user's language, hence the C locale.
    // "GMT" is literal text, so the time passed in must already be UTC.
    return QLocale::c().toString(time, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1();
}

// Serves one solid PNG for every tile path on 127.0.0.1, with the cache headers it is given,
// and answers a request that names its ETag with 304.
class TileServer : public QObject {
public:
    struct Request {
        QString path;
        QByteArray userAgent;
        QByteArray ifNoneMatch;
    };

    explicit TileServer(QByteArray cacheHeaders = "Cache-Control: max-age=86400\r\n") : mCacheHeaders(std::move(cacheHeaders))
    {
        QImage tile(256, 256, QImage::Format_RGB32);
        tile.fill(kTileColour);
        QBuffer buffer(&mPng);
        buffer.open(QIODevice::WriteOnly);
        tile.save(&buffer, "PNG");
        connect(&mServer, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so all of them are taken.
            while (QTcpSocket* socket = mServer.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
        // With no port named, the system picks a free one, and urlTemplate() reads it back.
        // Servers of tests running side by side therefore do not clash.
        mServer.listen(QHostAddress::LocalHost);
    }

    void stop() { mServer.close(); }
    QString urlTemplate() const { return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(mServer.serverPort()); }
    QStringList paths() const
    {
        QStringList all;
        for (const Request& r : requests)
            all << r.path;
        return all;
    }
    // Kept in order of arrival, so a test can tell a second view's requests from the first's by
    // index.
    std::vector<Request> requests;

private:
    static QByteArray header(const QByteArray& request, const QByteArray& name)
    {
        for (const QByteArray& line : request.split('\n')) {
            // Header names are compared without regard to case, and trimmed() also drops the
            // carriage return left at the end of the line. A header that is not there gives an
            // empty array.
            if (line.toLower().startsWith(name.toLower() + ":"))
                return line.mid(name.size() + 1).trimmed();
        }
        return {};
    }

    void answer(QTcpSocket* socket)
    {
        const QByteArray request = socket->readAll();
        const QByteArray ifNoneMatch = header(request, "If-None-Match");
        // The second word of the request line is the path: "GET /15/3/4.png HTTP/1.1" gives
        // "/15/3/4.png".
        requests.push_back({ QString::fromLatin1(request.split(' ').value(1)), header(request, "User-Agent"), ifNoneMatch });
        const bool unchanged = ifNoneMatch == kETag;
        QByteArray reply = unchanged ? "HTTP/1.1 304 Not Modified\r\n" : "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n";
        reply += "Date: " + httpDate(QDateTime::currentDateTimeUtc()) + "\r\n";
        // A 304 carries the same cache headers and ETag but no body, so its length is 0. The
        // connection is closed after each reply, as the header announces.
        reply += mCacheHeaders + "ETag: " + kETag + "\r\nConnection: close\r\nContent-Length: "
            + QByteArray::number(unchanged ? 0 : mPng.size()) + "\r\n\r\n" + (unchanged ? QByteArray() : mPng);
        socket->write(reply);
        socket->disconnectFromHost();
    }

    static constexpr const char* kETag = "\"tile-1\"";
    QTcpServer mServer;
    QByteArray mPng;
    QByteArray mCacheHeaders;
};

bool waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    // Each round handles events for up to 20 ms, which moves both server and widget along. After
    // 10 s it gives up, and the last done() decides, so a condition met in the final round still
    // counts.
    while (!done() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QImage rendered(MapView& view)
{
    // grab() paints the widget at once, even if it was never shown. The common pixel format lets
    // tests compare whole images and read plain RGB values.
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

MapRegion regionAround(const GeoPoint& center)
{
    // 0.004° is about 445 m from north to south.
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
    // At zoom 1 the world is two by two tiles of 256 pixels, so latitude 0, longitude 0 lies in
    // the middle, at 256.
    EXPECT_EQ(MapProjection::worldPixel({ 0, 0 }, 1), QPointF(256, 256));
    // 0.02° is about 1.8 km across: zoom 13 shows it in 250 pixels, 400 m needs 15 or more.
    EXPECT_EQ(MapProjection::zoomToFit({ seoul, 0.02, 0.02 }, QSize(250, 250)), 13);
    // At zoom 15 the world is 256 * 32768 pixels wide, about 23302 a degree, so 0.0045° of
    // longitude takes about 105 of the 250 pixels.
    EXPECT_GE(MapProjection::zoomToFit({ seoul, 0.0036, 0.0045 }, QSize(250, 250)), 15);
}

namespace {
const GeoPoint kMunich { 48.1172981, 11.5166664 };

void wheel(MapView& view, const QPointF& at, int angle)
{
    // The angle is in eighths of a degree, as Qt reports it: 120 is one notch of a common wheel,
    // and a positive value turns it away from the user.
    QWheelEvent event(at, view.mapToGlobal(at), {}, { 0, angle }, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &event);
}

void drag(MapView& view, const QPointF& from, const QPointF& to)
{
    QMouseEvent press(QEvent::MouseButtonPress, from, view.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &press);
    // Moves in four equal steps with the left button held, as a real drag does. From (100, 100) to
    // (160, 130) the first step is at (115, 107.5) and the last at the end point.
    for (int step = 1; step <= 4; ++step) {
        const QPointF at = from + (to - from) * step / 4;
        QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, to, view.mapToGlobal(to), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &release);
}

QToolButton* button(MapView& view, const char* toolTip)
{
    // Buttons are found by their exact tool tip, so rewording one in the widget means changing it
    // here too. A missing one is recorded as a failure and gives null.
    for (QToolButton* b : view.findChildren<QToolButton*>()) {
        if (b->toolTip() == QLatin1String(toolTip))
            return b;
    }
    ADD_FAILURE() << "no button " << toolTip;
    return nullptr;
}

GeoPoint geoAt(const MapView& view, const QPointF& widgetPoint)
{
    // Works out the place from centre, zoom and size alone, so it can check widgetPosition() from
    // the other direction. In a 250 by 250 map, point (125, 125) gives the centre itself.
    const QPointF topLeft = MapProjection::worldPixel(view.center(), view.zoom()) - QPointF(view.width() / 2.0, view.height() / 2.0);
    return MapProjection::geoPoint(topLeft + widgetPoint, view.zoom());
}

void expectNear(const QPointF& actual, const QPointF& expected)
{
    // Half a pixel of slack takes up rounding in the projection.
    EXPECT_NEAR(actual.x(), expected.x(), 0.5);
    EXPECT_NEAR(actual.y(), expected.y(), 0.5);
}

// Ten points along a drive of about 5 km to the north-east.
std::vector<GeoPoint> drive()
{
    std::vector<GeoPoint> route;
    for (int i = 0; i < 10; ++i)
        route.push_back({ kMunich.latitude + 0.003 * i, kMunich.longitude + 0.005 * i });
    return route;
}

bool allInside(const MapView& view, const std::vector<GeoPoint>& points)
{
    return std::all_of(points.begin(), points.end(), [&](const GeoPoint& p) { return QRectF(view.rect()).contains(view.widgetPosition(p)); });
}

class MapInteraction : public testing::Test {
protected:
    MapInteraction() : mView(nullptr, QString::fromStdString(mCache.path().string()))
    {
        mView.setTileUrlTemplate({});
        mView.resize(250, 250);
        mView.setRegion(regionAround(kMunich));
        mView.show();
    }

    // Declared before the view because the view's constructor is given its path; the view is also
    // destroyed first, while the folder still exists.
    TempDir mCache;
    MapView mView;
};

// Dark pixels: text, where the attribution is drawn.
int darkPixels(const QImage& image, const QRect& area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // Each comparison adds 0 or 1. The edges of the area count too, so it must lie wholly
        // within the image.
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 110;
    }
    return dark;
}

} // namespace

TEST(MapView, DrawsTilesWithTheirCreditAndNamesTheProgramInItsRequests)
{
    // The version belongs to the whole process, so the old one is put back once the user agents
    // have been checked.
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("4.5.6"));
    TempDir cache;
    TileServer server;
    const GeoPoint pin { 48.1172981, 11.5166664 };
    MapView view(nullptr, QString::fromStdString(cache.path().string()));
    view.resize(250, 250);
    view.setTileUrlTemplate(server.urlTemplate());
    view.setRegion(regionAround(pin));
    EXPECT_TRUE(view.attributionRect().isEmpty()) << "nothing drawn yet";
    rendered(view);
    // Waits until every request the server has seen is matched by a loaded tile, so the checks
    // below look at a settled state.
    ASSERT_TRUE(waitUntil([&] { return view.loadedTileCount() >= 1 && int(server.requests.size()) == view.loadedTileCount(); }));
    // The world pixel divided by the tile size, with the fraction cut off, is the tile's column
    // and row. At zoom 15 this longitude gives 17432.27, so column 17432.
    const QPointF tile = MapProjection::worldPixel(pin, view.zoom()) / MapProjection::kTileSize;
    EXPECT_TRUE(server.paths().contains(QStringLiteral("/%1/%2/%3.png").arg(view.zoom()).arg(int(tile.x())).arg(int(tile.y()))))
        << server.paths().join(' ').toStdString();
    for (const TileServer::Request& request : server.requests)
        EXPECT_EQ(request.userAgent, "dashview/4.5.6");
    QCoreApplication::setApplicationVersion(version);

    // A wheel step draws the next zoom's tiles.
    const QString nextZoom = QStringLiteral("/%1/").arg(view.zoom() + 1);
    wheel(view, { 125, 125 }, 120);
    rendered(view);
    ASSERT_TRUE(waitUntil([&] { return view.pendingTileCount() == 0; }));
    EXPECT_FALSE(server.paths().filter(QRegularExpression("^" + nextZoom)).isEmpty()) << server.paths().join(' ').toStdString();

    const QImage image = rendered(view);
    // Near the top left corner, away from the pin in the middle and the credit at the bottom
    // right.
    EXPECT_EQ(QColor(image.pixel(5, 5)), kTileColour);
    const QRect credit = view.attributionRect();
    ASSERT_FALSE(credit.isEmpty()) << "tiles are shown with their credit";
    EXPECT_TRUE(view.rect().contains(credit));
    EXPECT_EQ(credit.bottomRight(), view.rect().bottomRight());
    EXPECT_GT(darkPixels(image, credit), 20) << "its text is drawn";
    EXPECT_EQ(MapView::kAttribution, QStringLiteral("\u00a9 OpenStreetMap contributors"));
}

TEST(MapView, KeepsTilesOnDiskAsTheirCacheHeadersSay)
{
    struct Case {
        const char* what;
        QByteArray headers;
        bool askedAgain;
        QByteArray validator; // what the second request carries
        bool shownOffline;    // once the server has gone
    };
    // The validator shows whether the tile was kept: only a stored tile has an ETag to send back.
    // With no-store there is none, so the tile is fetched whole again and is missing once the
    // server is gone, while an expired tile is still shown offline.
    const Case cases[] = {
        { "fresh for a day", "Cache-Control: max-age=86400\r\n", false, {}, true },
        { "expired an hour ago", "Expires: " + httpDate(QDateTime::currentDateTimeUtc().addSecs(-3600)) + "\r\n", true, "\"tile-1\"", true },
        { "to be checked every time", "Cache-Control: no-cache\r\n", true, "\"tile-1\"", true },
        { "not to be kept", "Cache-Control: no-store\r\n", true, {}, false },
    };
    const GeoPoint pin { 48.1172981, 11.5166664 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder and server for each case, so that no tile or request carries over from the
        // one before.
        TempDir cache;
        TileServer server(c.headers);
        const QString cacheFolder = QString::fromStdString(cache.path().string());
        int tiles = 0;
        {
            // Destroyed at the end of this block, so the second view can know these tiles only
            // from the folder on disk.
            MapView first(nullptr, cacheFolder);
            first.resize(250, 250);
            first.setTileUrlTemplate(server.urlTemplate());
            first.setRegion(regionAround(pin));
            rendered(first);
            ASSERT_TRUE(waitUntil([&] { return first.pendingTileCount() == 0 && first.loadedTileCount() >= 1; }));
            tiles = first.loadedTileCount();
        }
        ASSERT_EQ(int(server.requests.size()), tiles);
        MapView second(nullptr, cacheFolder);
        second.resize(250, 250);
        second.setTileUrlTemplate(server.urlTemplate());
        second.setRegion(regionAround(pin));
        rendered(second);
        ASSERT_TRUE(waitUntil([&] { return second.pendingTileCount() == 0 && second.loadedTileCount() >= tiles; }));
        // Both views have the same size and region and need the same tiles. If the first loaded 4,
        // the server has seen 8 requests when the headers call for a check, and still 4 when they
        // do not.
        EXPECT_EQ(int(server.requests.size()), c.askedAgain ? 2 * tiles : tiles);
        // The first `tiles` requests are the first view's and are left out; with nothing asked
        // again the loop does not run.
        for (size_t i = static_cast<size_t>(tiles); i < server.requests.size(); ++i)
            EXPECT_EQ(server.requests[i].ifNoneMatch, c.validator);
        EXPECT_EQ(QColor(rendered(second).pixel(5, 5)), kTileColour);

        // Read before the server stops, as a closed server no longer reports its port. The offline
        // view needs the same address to ask for the same tiles.
        const QString urlTemplate = server.urlTemplate();
        server.stop();
        MapView offline(nullptr, cacheFolder);
        offline.resize(250, 250);
        offline.setTileUrlTemplate(urlTemplate);
        offline.setRegion(regionAround(pin));
        rendered(offline);
        // Waits only for the requests to end, since in the no-store case no tile will ever load.
        ASSERT_TRUE(waitUntil([&] { return offline.pendingTileCount() == 0; }));
        EXPECT_EQ(QColor(rendered(offline).pixel(5, 5)) == kTileColour, c.shownOffline);
    }
}

TEST(MapView, OfflineDrawsGridRouteAndPin)
{
    TempDir cache;
    MapView view(nullptr, QString::fromStdString(cache.path().string()));
    view.resize(250, 250);
    // Nothing is expected to listen on port 1, so each request ends quickly in a refusal instead
    // of a long wait.
    view.setTileUrlTemplate(QStringLiteral("http://127.0.0.1:1/{z}/{x}/{y}.png"));
    MapPinState state;
    state.setMapPinItemWithLati(QStringLiteral("48.1172981"), QStringLiteral("11.5166664"));
    view.showMapState(state);
    ASSERT_TRUE(view.pinPosition());
    EXPECT_EQ(*view.pinPosition(), QPointF(125, 125)) << "without a route the state's region is centred on the pin";
    const GeoPoint west { 48.1172981, 11.5146 };
    const GeoPoint east { 48.1172981, 11.5186 };
    view.setRoute({ west, east });
    rendered(view);
    // Makes sure requests were really started; otherwise the wait below would succeed at once and
    // prove nothing.
    ASSERT_GT(view.pendingTileCount(), 0);
    ASSERT_TRUE(waitUntil([&] { return view.pendingTileCount() == 0; })) << "refused requests come back";
    const QImage image = rendered(view);
    EXPECT_EQ(view.pendingTileCount(), 0) << "failed tiles are not asked for again";

    // The pin's position is the place it marks, and its body is drawn above, so the colour is read
    // 10 pixels higher.
    const QColor pinBody = image.pixel((*view.pinPosition() - QPointF(0, 10)).toPoint());
    EXPECT_GT(pinBody.red(), 180);
    EXPECT_LT(pinBody.green(), 90);

    // Lies on the line between `west` and `east` but west of the pin, so that the route's own
    // colour is read and not the pin's.
    const QPointF routePoint = view.widgetPosition({ 48.1172981, 11.5156 });
    const QColor route = image.pixel(routePoint.toPoint());
    EXPECT_GT(route.blue(), 180);
    EXPECT_LT(route.red(), 80);

    // Without tiles the land shows a grid.
    QSet<QRgb> land;
    // Reads one row near the bottom from edge to edge; plain land alone would give a single
    // colour.
    for (int x = 0; x < 250; ++x)
        land.insert(image.pixel(x, 240));
    EXPECT_GE(land.size(), 2) << "grid lines cross the plain land colour";
    EXPECT_TRUE(view.attributionRect().isEmpty()) << "no tile, no tile credit";
    // The bottom right part, where the credit's text would stand if tiles were shown.
    EXPECT_EQ(darkPixels(image, QRect(60, 230, 190, 20)), 0);

    view.setPin(std::nullopt);
    EXPECT_FALSE(view.pinPosition());
}

TEST_F(MapInteraction, WheelAndButtonsZoomAndADragPansTheGrid)
{
    const int zoom = mView.zoom();
    // Away from the middle on purpose: zooming about the centre would move the place under this
    // point, and the position checks below would fail.
    const QPointF pointer(60, 190);
    const GeoPoint under = geoAt(mView, pointer);
    const QImage before = rendered(mView);

    wheel(mView, pointer, 120);
    EXPECT_EQ(mView.zoom(), zoom + 1);
    expectNear(mView.widgetPosition(under), pointer);
    // Each half notch is -60; the first must be remembered so that the two together reach the -120
    // of a full step.
    wheel(mView, pointer, -60);
    wheel(mView, pointer, -60);
    EXPECT_EQ(mView.zoom(), zoom) << "two half notches make one step";
    expectNear(mView.widgetPosition(under), pointer);
    wheel(mView, pointer, -240);
    EXPECT_EQ(mView.zoom(), zoom - 2);
    EXPECT_NE(rendered(mView), before);

    // The buttons have no pointer to zoom about, so the middle of the map must stay where it is.
    const GeoPoint center = mView.center();
    button(mView, "Zoom in")->click();
    EXPECT_EQ(mView.zoom(), zoom - 1);
    button(mView, "Zoom out")->click();
    EXPECT_EQ(mView.zoom(), zoom - 2);
    expectNear(mView.widgetPosition(center), QPointF(125, 125));

    const QImage unmoved = rendered(mView);
    // The drag is 60 right and 30 down, so the place that was at (125, 125) must end at (185,
    // 155).
    drag(mView, { 100, 100 }, { 160, 130 });
    expectNear(mView.widgetPosition(center), QPointF(185, 155));
    EXPECT_NE(rendered(mView), unmoved) << "the grid moves with the drag";
    EXPECT_EQ(mView.zoom(), zoom - 2);
}

TEST_F(MapInteraction, FollowsThePinUntilTheUserPansAndAgainFromItsButton)
{
    QToolButton* follow = button(mView, "Keep the position in view while playing");
    ASSERT_TRUE(follow);
    EXPECT_TRUE(mView.isFollowing());
    EXPECT_TRUE(follow->isChecked());
    // Far outside the shown region, so the pin can come into view only if the map moves.
    const GeoPoint far { kMunich.latitude + 0.05, kMunich.longitude + 0.05 };
    mView.setPin(far);
    expectNear(*mView.pinPosition(), QPointF(125, 125));
    // A shift of about 7 pixels at zoom 15, so the pin stays well within the map.
    const GeoPoint near { far.latitude + 0.0002, far.longitude };
    mView.setPin(near);
    EXPECT_EQ(mView.center(), far) << "a pin still in view does not move the map";

    drag(mView, { 100, 100 }, { 40, 40 });
    EXPECT_FALSE(mView.isFollowing());
    EXPECT_FALSE(follow->isChecked());
    mView.setPin(kMunich);
    EXPECT_FALSE(QRectF(mView.rect()).contains(*mView.pinPosition())) << "not followed after a pan";

    // The click alone brings the map back to the pin, without waiting for a new position.
    follow->click();
    EXPECT_TRUE(mView.isFollowing());
    expectNear(*mView.pinPosition(), QPointF(125, 125));
}

TEST_F(MapInteraction, FitsTheRouteWhenItComesOnResizeAndFromItsButton)
{
    QToolButton* fit = button(mView, "Show the whole route");
    ASSERT_TRUE(fit);
    EXPECT_FALSE(fit->isEnabled()) << "no route to fit";
    // Switched off first, so that the check below proves the new route switched it on again.
    mView.setFollowing(false);
    const std::vector<GeoPoint> route = drive();
    mView.setRoute(route);
    EXPECT_TRUE(fit->isEnabled());
    EXPECT_TRUE(mView.isFollowing()) << "a new route is followed";
    EXPECT_TRUE(allInside(mView, route));
    const int fitted = mView.zoom();
    // One step closer doubles all distances on screen; if the route still fitted, the chosen zoom
    // would have been too far out.
    mView.zoomIn();
    EXPECT_FALSE(allInside(mView, route)) << "the fit is the closest view of the whole route";

    // The dashboard's state moves the pin along the route; its region does not move the map.
    MapPinState state;
    // The third point of drive(): 2 * 0.003° north and 2 * 0.005° east of its start.
    state.setMapPinItemWithLati(QStringLiteral("48.1232981"), QStringLiteral("11.5266664"));
    // Undoes the zoomIn() above and puts the fit in force again, which the resize below relies on.
    fit->click();
    EXPECT_EQ(mView.zoom(), fitted);
    mView.showMapState(state);
    EXPECT_EQ(mView.zoom(), fitted);
    EXPECT_TRUE(allInside(mView, route));

    mView.resize(600, 500);
    EXPECT_GT(mView.zoom(), fitted) << "a larger map shows the route closer";
    EXPECT_TRUE(allInside(mView, route));

    // A single point has no extent and would fit at any zoom, so the limit decides.
    mView.setRoute({ kMunich });
    EXPECT_EQ(mView.zoom(), MapProjection::kMaxFitZoom) << "one place is shown with its streets";
    mView.setRoute({});
    EXPECT_FALSE(fit->isEnabled());
}
