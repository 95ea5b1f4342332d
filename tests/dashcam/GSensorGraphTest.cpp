#include "dashcam/GSensorGraph.h"
#include "dashcam/WDrawView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
std::vector<QPointF> points(const QPainterPath& path)
{
    std::vector<QPointF> result;
    for (int i = 0; i < path.elementCount(); ++i)
        result.emplace_back(path.elementAt(i));
    return result;
}
} // namespace

TEST(GSensorGraph, SeriesSpreadOverTheWidth)
{
    struct Case {
        size_t samples;
        double lastX;
        double xOfSample3;
    };
    for (const Case c : { Case { 100, 198, 6 }, Case { 400, 199.5, 1.5 }, Case { 600, 199 + 2.0 / 3, 1 } }) {
        std::vector<float> values(c.samples);
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = (i % 2) ? 0.5f : -0.5f;
        const auto p = points(GSensorGraph::seriesPath(values, GSensorGraph::kXOffset));
        ASSERT_EQ(p.size(), c.samples) << "open: nothing joins the last sample to the first";
        EXPECT_NEAR(p[c.samples - 1].x(), c.lastX, 1e-9) << c.samples;
        EXPECT_NEAR(p[3].x(), c.xOfSample3, 1e-9) << c.samples;
        EXPECT_EQ(p[0].y(), 30.0);
        EXPECT_EQ(p[1].y(), 50.0);
    }
}

TEST(GSensorGraph, ZeroSamplesDrawTheThreeRestLines)
{
    const std::vector<float> zeros(10, 0.0f);
    struct Case {
        float offset;
        double y;
    };
    for (const Case c : { Case { GSensorGraph::kXOffset, 40 }, Case { GSensorGraph::kYOffset, 50 }, Case { GSensorGraph::kZOffset, 60 } }) {
        for (const QPointF& p : points(GSensorGraph::seriesPath(zeros, c.offset)))
            EXPECT_EQ(p.y(), c.y);
    }
    EXPECT_TRUE(GSensorGraph::seriesPath({}, GSensorGraph::kXOffset).isEmpty());
    // Bit patterns that are not numbers are drawn at rest rather than breaking the path.
    const auto broken = points(GSensorGraph::seriesPath({ NAN, INFINITY, 1e38f }, GSensorGraph::kXOffset));
    for (const QPointF& p : broken)
        EXPECT_TRUE(std::isfinite(p.y()));
}

TEST(GSensorGraph, MarkerAtTheCurrentSecond)
{
    struct Case {
        int total;
        int current;
        double x;
    };
    // Long recordings stay inside the box; a time past the end stays at its right edge.
    for (const Case c : { Case { 60, 30, 100 }, Case { 300, 240, 160 }, Case { 1, 0, 0 }, Case { 200, 7, 7 }, Case { 10, 12, 200 } }) {
        const auto p = points(GSensorGraph::markerPath(c.total, c.current));
        ASSERT_EQ(p.size(), 2u);
        EXPECT_EQ(p[0], QPointF(c.x, 10)) << c.total << " " << c.current;
        EXPECT_EQ(p[1], QPointF(c.x, 80));
    }
    EXPECT_TRUE(GSensorGraph::markerPath(0, 5).isEmpty());
}

TEST(WDrawView, StrokesOnlyThePathsItWasGivenInTheirColours)
{
    WDrawView view;
    view.resize(200, 100);
    const auto render = [&view] {
        QImage image(view.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        view.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    };
    EXPECT_FALSE(view.gSensorXPath());
    QImage image = render();
    for (int x = 0; x < 200; x += 20)
        EXPECT_EQ(image.pixel(x, 60), qRgb(255, 255, 255));

    // A flat X series at y = 40 from the bottom; the marker at x = 100 from y 10 to 80.
    view.setGSensorXPathWithArr(std::vector<float>(150, 0.0f));
    view.setGSensorLineWithTotalTime(60, 30);
    view.refreshGraph();
    image = render();
    // The line lies between two pixel rows and shades both.
    EXPECT_EQ(QColor(image.pixel(50, 100 - 40)).blue(), 255);
    EXPECT_LT(QColor(image.pixel(50, 100 - 40)).red(), 160);
    const QColor marker = image.pixel(100, 100 - 50);
    EXPECT_GT(marker.red(), 96);
    EXPECT_GT(marker.blue(), 96);
    EXPECT_LT(marker.green(), 64);
    EXPECT_EQ(image.pixel(100, 100 - 90), qRgb(255, 255, 255)) << "the marker ends at y = 80";

    // A step from -1 to +1: a line closed back to its start would cross the graph from
    // (199, 60) to (0, 20), through y = 30 at x = 50, where there is no data.
    std::vector<float> step(150, -1.0f);
    std::fill(step.begin() + 75, step.end(), 1.0f);
    view.setGSensorXPathWithArr(step);
    view.setGSensorLineWithTotalTime(0, 0);
    image = render();
    EXPECT_LT(QColor(image.pixel(50, 100 - 20)).red(), 160) << "the samples are drawn";
    for (int y = 28; y <= 32; ++y)
        EXPECT_EQ(image.pixel(50, 100 - y), qRgb(255, 255, 255)) << y;
}
