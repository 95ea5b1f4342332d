/*
 * Turns G-sensor samples and a playback position into stored paths and strokes them in
 * paintEvent(). The setters only replace a path and do not repaint, so a caller sets what changed
 * and then calls refreshGraph().
 */
#include "dashcam/WDrawView.h"

#include "dashcam/GSensorGraph.h"

#include <QPainter>

WDrawView::WDrawView(QWidget* parent) : QWidget(parent)
{
    // Clicks and drags pass through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WDrawView::setGSensorXPathWithArr(const std::vector<float>& values)
{
    mGSensorXPath = GSensorGraph::seriesPath(values, GSensorGraph::kXOffset);
}

void WDrawView::setGSensorYPathWithArr(const std::vector<float>& values)
{
    mGSensorYPath = GSensorGraph::seriesPath(values, GSensorGraph::kYOffset);
}

void WDrawView::setGSensorZPathWithArr(const std::vector<float>& values)
{
    mGSensorZPath = GSensorGraph::seriesPath(values, GSensorGraph::kZOffset);
}

void WDrawView::setGSensorLineWithTotalTime(int totalSeconds, int currentSecond)
{
    mGSensorLinePath = GSensorGraph::markerPath(totalSeconds, currentSecond);
}

void WDrawView::refreshGraph()
{
    update();
}

void WDrawView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The graph's box has its origin at the bottom left; the widget's at the top left.
    painter.translate(0, height());
    // The negative y factor flips the axis so that larger values rise. In a 400 × 300 widget the
    // box point (100, 50) lands at x = 200, y = 300 - 150 = 150.
    painter.scale(width() / GSensorGraph::kWidth, -height() / GSensorGraph::kHeight);
    const auto stroke = [&painter](const std::optional<QPainterPath>& path, const QColor& colour, qreal width) {
        if (!path)
            return;
        QPen pen(colour, width);
        // A cosmetic pen keeps its width in pixels; otherwise the uneven scale above would stretch
        // it.
        pen.setCosmetic(true);
        painter.strokePath(*path, pen);
    };
    stroke(mGSensorXPath, GSensorGraph::kXColour, 1.0);
    stroke(mGSensorYPath, GSensorGraph::kYColour, 1.0);
    stroke(mGSensorZPath, GSensorGraph::kZColour, 1.0);
    // Drawn last so that the marker stays on top of the series.
    stroke(mGSensorLinePath, GSensorGraph::kMarkerColour, 2.0);
}
