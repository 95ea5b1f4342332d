/*
 * Lays out a fixed-size panel of speed digits, position fields and a G-sensor graph, and updates
 * it from read-outs. The constructor builds the three parts at fixed coordinates and fills them
 * from a default state; after that, showReadout changes only what differs. The graph is two views
 * on the same area, one for the sample curves and one for the time marker, so the marker can move
 * without the curves being set again. paintEvent draws the backgrounds, guides, legend and scale
 * underneath these child widgets.
 */
#include "ui/DashboardView.h"

#include "dashcam/DashboardState.h"
#include "dashcam/GSensorGraph.h"
#include "dashcam/WDrawView.h"
#include "ui/Artwork.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {
// Three panels side by side: speed, position, G-sensor graph.
constexpr QRect kSpeedPanel(0, 0, 250, DashboardView::kHeight);
// Panels are 8 pixels apart: speed ends at 250 and position starts at 258, then position ends at
// 658 and the graph starts at 666.
constexpr QRect kPositionPanel(258, 0, 400, DashboardView::kHeight);
constexpr QRect kGraphPanel(666, 0, 342, DashboardView::kHeight);
constexpr QSize kDigitSize(48, 72);
constexpr QSize kUnitSize(64, 28);
constexpr QSize kSignalSize(48, 48);
constexpr int kFieldHeight = 26;
// Right of the graph: the bracket that shows how tall 1 g is drawn.
constexpr int kScaleWidth = 30;
const QColor kCaptionColour(0xa8, 0xb0, 0xb8);
} // namespace

DashboardView::DashboardView(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
    buildSpeed();
    buildPosition();
    buildGraph();
    // Comes after the three build methods, because it writes to the widgets they create.
    showReadout(DashboardState().readout());
}

void DashboardView::buildSpeed()
{
    addCaption(tr("SPEED"), kSpeedPanel.x() + 16, 10, 120);
    // Addresses of the members, so that one loop can create the labels and store them, hundreds
    // first. With 52 pixels a step they start at x = 16, 68 and 120.
    QLabel** digits[] = { &mImv100vel, &mImv10vel, &mImv1vel };
    int x = kSpeedPanel.x() + 16;
    for (QLabel** digit : digits) {
        *digit = new QLabel(this);
        (*digit)->setGeometry(QRect(QPoint(x, 38), kDigitSize));
        (*digit)->setAlignment(Qt::AlignCenter);
        x += kDigitSize.width() + 4;
    }
    mBtnVelocity = new QPushButton(this);
    // The unit stands on the digits' lower edge: 38 + 72 - 28 puts its top at 82 and its bottom at
    // 110, where the digits end.
    mBtnVelocity->setGeometry(QRect(QPoint(x + 8, 38 + kDigitSize.height() - kUnitSize.height()), kUnitSize));
    mBtnVelocity->setFlat(true);
    mBtnVelocity->setIconSize(kUnitSize);
    mBtnVelocity->setCursor(Qt::PointingHandCursor);
    mBtnVelocity->setToolTip(tr("Switch between km/h and mi/h"));
    connect(mBtnVelocity, &QPushButton::clicked, this, &DashboardView::touchBtnVelocity);
}

void DashboardView::buildPosition()
{
    const int left = kPositionPanel.x() + 16;
    addCaption(tr("GPS"), left, 10, 60);
    mImvGpsSignal = new QLabel(this);
    mImvGpsSignal->setGeometry(QRect(QPoint(left, 46), kSignalSize));
    mImvGpsSignal->setAlignment(Qt::AlignCenter);

    const int fieldsLeft = left + kSignalSize.width() + 20;
    // Used for the captions and for both rows of fields, which start at the same x, so each
    // caption stands above its column. With fieldsLeft at 342, the columns start at 386, 444, 490
    // and 592.
    const int widths[] = { 52, 40, 96, 32 };
    int x = fieldsLeft + 44;
    const QString captions[] = { tr("deg"), tr("min"), tr("sec"), QString() };
    for (int i = 0; i < 4; ++i) {
        addCaption(captions[i], x, 10, widths[i]);
        x += widths[i] + 6;
    }
    const auto row = [&](int y, const QString& caption, QLineEdit** fields[4]) {
        addCaption(caption, fieldsLeft, y + 4, 40);
        int fx = fieldsLeft + 44;
        for (int i = 0; i < 4; ++i) {
            *fields[i] = addField(fx, y, widths[i]);
            fx += widths[i] + 6;
        }
    };
    QLineEdit** latitude[] = { &mTxfLatitude1, &mTxfLatitude2, &mTxfLatitude3, &mTxfLatiHemi };
    QLineEdit** longitude[] = { &mTxfLongitude1, &mTxfLongitude2, &mTxfLongitude3, &mTxfLongHemi };
    row(44, tr("LAT"), latitude);
    row(84, tr("LON"), longitude);
}

void DashboardView::buildGraph()
{
    addCaption(tr("G-SENSOR"), kGraphPanel.x() + 12, 10, 160);
    // The side margins and the strip for the 1 g bracket come off the width: 342 - 24 - 30 leaves
    // 288 pixels.
    const QRect area(kGraphPanel.x() + 12, 30, kGraphPanel.width() - 24 - kScaleWidth, kGraphPanel.height() - 40);
    mViewDraw = new WDrawView(this);
    mViewDraw->setGeometry(area);
    // Created after mViewDraw, so it is stacked above it. The two must keep the same geometry, or
    // the marker would no longer line up with the curves.
    mViewLine = new WDrawView(this);
    mViewLine->setGeometry(area);
}

QLineEdit* DashboardView::addField(int x, int y, int width)
{
    auto* field = new QLineEdit(this);
    field->setGeometry(x, y, width, kFieldHeight);
    field->setReadOnly(true);
    // Keeps clicks and the Tab key from moving the keyboard focus into a field that only shows a
    // value.
    field->setFocusPolicy(Qt::NoFocus);
    field->setAlignment(Qt::AlignCenter);
    field->setStyleSheet(QStringLiteral(
        "QLineEdit { background: #14171b; color: #e8ecef; border: 1px solid #3a4048; border-radius: 3px; }"));
    return field;
}

void DashboardView::addCaption(const QString& text, int x, int y, int width)
{
    // The view owns the label as its parent, so no pointer to it is kept.
    auto* caption = new QLabel(text, this);
    caption->setGeometry(x, y, width, 18);
    QFont font = caption->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    font.setBold(true);
    caption->setFont(font);
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(kCaptionColour.name()));
}

void DashboardView::showReadout(const DashboardReadout& readout)
{
    // These setters skip a picture whose name is already shown, so frequent read-outs cost little.
    // They render at the label's present size, which is why the build methods set the geometry
    // first.
    setArtworkPixmap(mImv100vel, readout.speedDigitImages[0]);
    setArtworkPixmap(mImv10vel, readout.speedDigitImages[1]);
    setArtworkPixmap(mImv1vel, readout.speedDigitImages[2]);
    setArtworkPixmap(mImvGpsSignal, readout.gpsSignalImage);
    setArtworkIcon(mBtnVelocity, readout.velocityUnitImage);
    const std::pair<QLineEdit*, const QString*> fields[] = {
        { mTxfLatitude1, &readout.latitude.degrees },   { mTxfLatitude2, &readout.latitude.minutes },
        { mTxfLatitude3, &readout.latitude.seconds },   { mTxfLatiHemi, &readout.latitude.hemisphere },
        { mTxfLongitude1, &readout.longitude.degrees }, { mTxfLongitude2, &readout.longitude.minutes },
        { mTxfLongitude3, &readout.longitude.seconds }, { mTxfLongHemi, &readout.longitude.hemisphere },
    };
    for (const auto& [field, text] : fields) {
        if (field->text() != *text)
            field->setText(*text);
    }
    // The marker moves in whole seconds, so read-outs within the same second stop here and leave
    // the line view alone.
    const std::pair<int, int> marker{readout.markerTotalSeconds, readout.markerCurrentSecond};
    if (marker == mShownMarker)
        return;
    mShownMarker = marker;
    mViewLine->setGSensorLineWithTotalTime(marker.first, marker.second);
    mViewLine->refreshGraph();
}

// The three curves are handed over first and refreshed once, so the view is not redrawn for each
// axis.
void DashboardView::setGSensorSeries(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z)
{
    mViewDraw->setGSensorXPathWithArr(x);
    mViewDraw->setGSensorYPathWithArr(y);
    mViewDraw->setGSensorZPathWithArr(z);
    mViewDraw->refreshGraph();
}

void DashboardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x3a, 0x40, 0x48));
    for (const QRect& panel : { kSpeedPanel, kPositionPanel, kGraphPanel }) {
        painter.setBrush(QColor(0x20, 0x24, 0x2a));
        // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps its
        // straight sides sharp under antialiasing and inside the panel.
        painter.drawRoundedRect(QRectF(panel).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    const QRect graph = mViewDraw->geometry();
    painter.setBrush(QColor(0x14, 0x17, 0x1b));
    painter.drawRect(graph);
    // Faint guides at the three series' rest lines.
    painter.setPen(QPen(QColor(0x34, 0x3a, 0x42), 1, Qt::DotLine));
    for (const float offset : { GSensorGraph::kXOffset, GSensorGraph::kYOffset, GSensorGraph::kZOffset }) {
        // Offsets count up from the graph's bottom in graph units, while y grows downwards, hence
        // the subtraction. An offset of a quarter of kHeight lands a quarter of the way up.
        const int y = graph.bottom() - static_cast<int>(offset / GSensorGraph::kHeight * graph.height());
        painter.drawLine(graph.left(), y, graph.right(), y);
    }
    paintGraphLegend(painter);
    paintGScale(painter);
}

// X, Y and Z in their colours, right of the graph's caption.
void DashboardView::paintGraphLegend(QPainter& painter)
{
    const std::pair<QColor, QString> axes[] = { { GSensorGraph::kXColour, QStringLiteral("X") },
                                                { GSensorGraph::kYColour, QStringLiteral("Y") },
                                                { GSensorGraph::kZColour, QStringLiteral("Z") } };
    const QRect graph = mViewDraw->geometry();
    const int y = 19;
    // Right-aligned with the scale strip: with graph.right() at 965, the three 32-pixel entries
    // start at 899, 931 and 963 and end at 995.
    int x = graph.right() + kScaleWidth - 3 * 32;
    for (const auto& [colour, name] : axes) {
        painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(x, y, x + 14, y);
        painter.setPen(kCaptionColour);
        painter.drawText(QRect(x + 17, y - 9, 14, 18), Qt::AlignLeft | Qt::AlignVCenter, name);
        x += 32;
    }
}

// A bracket as tall as 1 g in the graph, from the X series' rest line to the Z series'.
void DashboardView::paintGScale(QPainter& painter)
{
    const QRect graph = mViewDraw->geometry();
    const double perUnit = graph.height() / GSensorGraph::kHeight;
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to measure from the true
    // lower edge.
    const double bottom = graph.bottom() + 1 - GSensorGraph::kXOffset * perUnit;
    const double top = bottom - GSensorGraph::kUnitsPerG * perUnit;
    // With graph.right() a whole number, the half pixel centres the thin line on one pixel column
    // and keeps it sharp.
    const double x = graph.right() + 4.5;
    painter.setPen(QPen(kCaptionColour, 1));
    painter.drawLine(QPointF(x, top), QPointF(x, bottom));
    painter.drawLine(QPointF(x - 3, top), QPointF(x + 3, top));
    painter.drawLine(QPointF(x - 3, bottom), QPointF(x + 3, bottom));
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    // The text box is 16 pixels high and centred on the middle of the bracket. Its 22 pixels of
    // width, from 973.5 to 995.5, stay within the strip reserved by kScaleWidth.
    painter.drawText(QRectF(x + 4, (top + bottom) / 2 - 8, kScaleWidth - 8, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("1 g"));
}
