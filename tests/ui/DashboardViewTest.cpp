/*
 * Plays a generated recording through the dashboard's state and checks what its widgets and map
 * show. The Dashboard struct ties the parts together: an action changes DashboardState, then
 * show() copies the read-out to the view and the map state to the map. Expected values are worked
 * out from the recording's own NMEA sentences. A second test draws the view into an image and
 * examines the pixels of the graph's legend and scale.
 */
#include "../dashcam/MakeRecording.h"
#include "TempDir.h"

#include "dashcam/DashboardState.h"
#include "dashcam/GSensorGraph.h"
#include "dashcam/GpsTrack.h"
#include "dashcam/RecordingTelemetry.h"
#include "dashcam/WDrawView.h"
#include "platform/MapView.h"
#include "ui/Artwork.h"
#include "ui/DashboardView.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include <cmath>

namespace {
// The dashboard, its map and the state behind them, wired as the main window wires them.
struct Dashboard {
    DashboardState state;
    DashboardView view;
    MapView map;

    explicit Dashboard(const QString& cacheFolder) : map(nullptr, cacheFolder)
    {
        map.resize(250, 250);
        map.setTileUrlTemplate({});
        // The lambda holds a pointer to this struct. The view that sends the signal is a member,
        // so the connection ends together with it.
        QObject::connect(&view, &DashboardView::touchBtnVelocity, [this] {
            state.touchBtnVelocity();
            show();
        });
    }

    void open(const RecordingTelemetry& telemetry)
    {
        // The state has to take in the recording before show(), which only passes on what the
        // state currently holds.
        state.openRecording(telemetry.mData03stNmeaDataArr, telemetry.mFrameWithTotalTime);
        view.setGSensorSeries(telemetry.mData04stGSensorXArr, telemetry.mData04stGSensorYArr, telemetry.mData04stGSensorZArr);
        show();
        map.setRoute(routeOf(gpsTrack(telemetry)));
    }

    void tick(double seconds)
    {
        state.checkCurrTimeAction(seconds);
        show();
    }

    // The view and the map do not follow the state by themselves, so each change of state here is
    // followed by this call.
    void show()
    {
        view.showReadout(state.readout());
        map.showMapState(state.map());
    }

    QString digits() const
    {
        QString text;
        // The digits are pictures, so the number is read from the artwork's name: the character
        // after the seven of "number_". Hundreds come first.
        for (const QLabel* digit : { view.mImv100vel, view.mImv10vel, view.mImv1vel })
            text += artworkNameOf(digit).mid(7, 1); // "number_N.png"
        return text;
    }
};

// Positions follow the NMEA RMC sentence: 3 is the latitude as ddmm.mmmm, 5 the longitude as
// dddmm.mmmm and 7 the speed in knots.
QStringList fieldsOf(const std::string& sentence)
{
    return QString::fromStdString(sentence).split(QLatin1Char(','));
}
} // namespace

TEST(DashboardView, ShowsTheReadoutsOfARecordingAtATime)
{
    TempDir dir;
    const auto path = makeRecording(dir.path(), "evt0_20261215_081502_F_0001.avi",
                                    { "--size", "64x36", "--seconds", "5", "--no-fix", "1", "--south", "--west" });
    const RecordingTelemetry telemetry = readRecordingTelemetry(path.string());
    // One sentence a second. Fatal, because the sentence at index 3 is read below.
    ASSERT_EQ(telemetry.mData03stNmeaDataArr.size(), 5u);
    Dashboard dashboard(QString::fromStdString((dir.path() / "tiles").string()));
    dashboard.view.show();
    dashboard.open(telemetry);

    EXPECT_EQ(dashboard.digits(), "000");
    EXPECT_EQ(artworkNameOf(dashboard.view.mImvGpsSignal), "gps_off.png");
    EXPECT_EQ(dashboard.view.mTxfLatitude1->text(), "-");
    EXPECT_FALSE(dashboard.view.mImv1vel->pixmap().isNull()) << "the digit artwork is drawn";

    // Second 3 of the drive: a fix at speed.
    dashboard.tick(3.6);
    const QStringList fields = fieldsOf(telemetry.mData03stNmeaDataArr[3]);
    // Cut and not rounded: 30 knots are 55.56 km/h and show as 055.
    const int kmh = static_cast<int>(fields[7].toFloat() * 1.852);
    // At least two digits must be in use, so that a read-out stuck at 000 or at a single digit
    // cannot match.
    ASSERT_GT(kmh, 9);
    EXPECT_EQ(dashboard.digits(), QString::number(kmh).rightJustified(3, QLatin1Char('0')));
    EXPECT_EQ(artworkNameOf(dashboard.view.mImvGpsSignal), "gps_on.png");
    EXPECT_EQ(dashboard.view.mTxfLatitude1->text(), fields[3].left(2));
    EXPECT_EQ(dashboard.view.mTxfLatitude2->text(), fields[3].mid(2, 2));
    // The rest of the field is the fraction of a minute. In "3352.1280" it is .1280, and times 60
    // that gives "7.6800".
    EXPECT_EQ(dashboard.view.mTxfLatitude3->text(), QString::asprintf("%.04f", fields[3].mid(4).toFloat() * 60));
    EXPECT_EQ(dashboard.view.mTxfLatiHemi->text(), "S");
    // A longitude has three digits for its degrees, and they are compared as text, leading zeros
    // included.
    EXPECT_EQ(dashboard.view.mTxfLongitude1->text(), fields[5].left(3));
    EXPECT_EQ(dashboard.view.mTxfLongHemi->text(), "W");

    ASSERT_TRUE(dashboard.map.pin());
    // Negative because the recording was made with --south. The sentence itself holds the value
    // without a sign: "3352.1280" is 33 + 52.128 / 60 = 33.8688.
    const double latitude = -(fields[3].left(2).toDouble() + fields[3].mid(2).toDouble() / 60);
    EXPECT_NEAR(dashboard.map.pin()->latitude, latitude, 1e-5);
    EXPECT_TRUE(QRectF(dashboard.map.rect()).contains(*dashboard.map.pinPosition())) << "the followed pin is in view";

    // The marker stands at second 3 of 5: 200 / 5 = 40 points a second.
    ASSERT_TRUE(dashboard.view.mViewLine->gSensorLinePath());
    // The marker moves by whole seconds; at the exact 3.6 it would stand at 144.
    EXPECT_EQ(dashboard.view.mViewLine->gSensorLinePath()->elementAt(0).x, 120.0);
    ASSERT_TRUE(dashboard.view.mViewDraw->gSensorXPath());
    EXPECT_EQ(dashboard.view.mViewDraw->gSensorXPath()->elementCount(), 5) << "five samples, an open line";

    // Second 1 has no fix: digits 000, fix off; the unit button switches at once.
    dashboard.tick(1.2);
    EXPECT_EQ(dashboard.digits(), "000");
    EXPECT_EQ(artworkNameOf(dashboard.view.mImvGpsSignal), "gps_off.png");
    EXPECT_EQ(artworkNameOf(dashboard.view.mBtnVelocity), "km_h.png");
    dashboard.view.mBtnVelocity->click();
    EXPECT_EQ(artworkNameOf(dashboard.view.mBtnVelocity), "mi_h.png");
    dashboard.tick(3.0);
    // The same second in the other unit: 30 knots times 1.15 are 34.5, shown as 034.
    EXPECT_EQ(dashboard.digits(), QString::number(static_cast<int>(fields[7].toFloat() * 1.15)).rightJustified(3, QLatin1Char('0')));
}

TEST(DashboardView, TheGraphHasALegendAndAScaleOfOneG)
{
    DashboardView view;
    // grab() draws the view into an image without it being shown on a screen.
    const QImage image = view.grab().toImage();
    const QRect graph = view.mViewDraw->geometry();

    // The legend, right of the caption above the graph: X, Y and Z in their series' colours.
    const auto meanX = [&](const QColor& colour) {
        double sum = 0;
        int count = 0;
        for (int y = 0; y < graph.top(); ++y) {
            for (int x = graph.left(); x < view.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The three channel differences are added up, so the blended edges of a letter
                // still count when they are close to its colour.
                if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) < 60) {
                    sum += x;
                    ++count;
                }
            }
        }
        EXPECT_GT(count, 20) << colour.name().toStdString();
        // Avoids dividing by zero when the colour is not found; the expectation above has already
        // failed by then.
        return count ? sum / count : 0.0;
    };
    const double x = meanX(GSensorGraph::kXColour);
    const double y = meanX(GSensorGraph::kYColour);
    const double z = meanX(GSensorGraph::kZColour);
    EXPECT_LT(x, y);
    EXPECT_LT(y, z);

    // Right of the graph, a bracket from the X series' rest line to the Z series': 1 g.
    const double perUnit = graph.height() / GSensorGraph::kHeight;
    // Rows grow downwards, so heights above the graph's floor are subtracted. QRect::bottom() is
    // the last row inside, and adding 1 gives the edge: top 10 and height 100 give 109, and the
    // edge is 110.
    const int bottom = graph.bottom() + 1 - static_cast<int>(GSensorGraph::kXOffset * perUnit);
    const int top = bottom - static_cast<int>(GSensorGraph::kUnitsPerG * perUnit);
    int lit = 0;
    int litOutside = 0;
    // Walks down one column just right of the graph and sorts the light pixels by row: within the
    // bracket, with one pixel to spare at each end, or outside it, where there must be none.
    for (int row = graph.top(); row <= graph.bottom(); ++row) {
        const bool light = image.pixelColor(graph.right() + 4, row).lightness() > 100;
        (row >= top - 1 && row <= bottom + 1 ? lit : litOutside) += light;
    }
    EXPECT_GE(lit, bottom - top - 1) << "a line " << bottom - top << " pixels tall";
    EXPECT_EQ(litOutside, 0);
}
