/*
 * Checks the seek bar at two levels: SeekSliderCell, which holds the arithmetic between times and
 * pixels, the indexed part and the repeat range, and SeekSlider, the widget that draws the cell
 * and turns mouse input into seekRequested. Most tests use a 208-pixel bar over 100 seconds, where
 * the 8-pixel knob leaves 200 pixels of travel, or 2 pixels per second. The drawing test reads
 * colours back from a grabbed image.
 */
#include "ui/SeekSlider.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A negative indexed value stands for fully indexed. Zero is passed on as it is, so a test can ask
// for a movie with nothing indexed yet.
SeekSliderCell cellWithDuration(double duration, double indexed = -1)
{
    SeekSliderCell cell;
    cell.setMaximum(duration);
    cell.setIndexedDuration(indexed < 0 ? duration : indexed);
    return cell;
}

} // namespace

TEST(SeekSliderCell, PositionsAndTimesConvertBothWays)
{
    // A 208-point bar with an 8-point knob over 100 s.
    const SeekSliderCell cell = cellWithDuration(100);
    // 5 + 50 / 100 * (208 - 8) = 105.
    EXPECT_DOUBLE_EQ(cell.positionOfTime(50, 208), 105);
    EXPECT_DOUBLE_EQ(cell.positionOfTime(0, 208), 5);
    EXPECT_DOUBLE_EQ(cell.positionOfTime(100, 208), 205);
    struct Case {
        double x;
        double time;
    } cases[] = {
        {3, 0}, {4, 0}, {56, 26}, {57, 26}, {203.9, 99}, {204, 100}, {210, 100},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(cell.timeAtPosition(c.x, 208), c.time) << "x " << c.x;
}

TEST(SeekSliderCell, DegenerateRangesAndWidthsKeepTheKnobAtTheStart)
{
    const SeekSliderCell empty = cellWithDuration(0);
    EXPECT_DOUBLE_EQ(empty.positionOfTime(10, 208), 5);
    EXPECT_DOUBLE_EQ(empty.timeAtPosition(100, 208), 0);

    // Narrower than the knob: every time sits at the start, every point reads the minimum.
    const SeekSliderCell narrow = cellWithDuration(100);
    // A width of 6 less the 8-pixel knob would make the travel negative, which must not turn
    // positions round.
    EXPECT_DOUBLE_EQ(narrow.positionOfTime(50, 6), 5);
    EXPECT_DOUBLE_EQ(narrow.timeAtPosition(5, 6), 0);

    SeekSliderCell nan;
    // Comparisons with NaN are false, so a simple range check could let it through; it has to end
    // up as 0.
    nan.setMaximum(std::nan(""));
    EXPECT_EQ(nan.maximum(), 0);
}

TEST(SeekSliderCell, KnobIsCentredOnItsTimeAndOnTheBar)
{
    SeekSliderCell cell = cellWithDuration(100);
    cell.setValue(50);
    // At 50 s the knob's left edge is 200 / 2 = 100, and (24 - 8) / 2 = 8 centres it in height.
    // The height of 25 below gives 8.5, which is cut to 8.
    EXPECT_EQ(cell.knobRect(208, 24), QRectF(100, 8, 8, 8));
    cell.setValue(500);  // kept inside the movie
    EXPECT_EQ(cell.knobRect(208, 25), QRectF(200, 8, 8, 8));
}

TEST(SeekSliderCell, ClicksRightOfTheIndexedPartAreRefused)
{
    const SeekSliderCell partly = cellWithDuration(100, 40);
    EXPECT_TRUE(partly.acceptsClickAt(partly.positionOfTime(30, 208), 208));
    // The limit itself is accepted: 40 s lies at x 85, which reads back as 40.5, cut to 40.
    EXPECT_TRUE(partly.acceptsClickAt(partly.positionOfTime(40, 208), 208));
    EXPECT_FALSE(partly.acceptsClickAt(partly.positionOfTime(60, 208), 208));
    // Fully indexed, or nothing known yet (drawn whole): every click counts.
    EXPECT_TRUE(cellWithDuration(100).acceptsClickAt(200, 208));
    EXPECT_TRUE(cellWithDuration(100, 0).acceptsClickAt(200, 208));
}

// setRepeatRange() takes a beginning and a length, not an end, so 10 and 20 give 10 to 30. A
// cleared range reads -1 at both ends.
TEST(SeekSliderCell, RepeatRangeRules)
{
    struct Case {
        const char* what;
        void (*apply)(SeekSliderCell&);
        double beginning;
        double end;
        bool enabled;
    } cases[] = {
        {"range inside", [](SeekSliderCell& c) { c.setRepeatRange(10, 20); }, 10, 30, true},
        {"range past the end is cut", [](SeekSliderCell& c) { c.setRepeatRange(90, 30); }, 90, 100, true},
        {"length 0 clears", [](SeekSliderCell& c) { c.setRepeatRange(90, 0); }, -1, -1, false},
        {"negative length clears", [](SeekSliderCell& c) { c.setRepeatRange(50, -10); }, -1, -1, false},
        {"beginning outside clears", [](SeekSliderCell& c) { c.setRepeatRange(120, 5); }, -1, -1, false},
        {"end alone takes the start", [](SeekSliderCell& c) { c.setRepeatEnd(20); }, 0, 20, true},
        {"beginning alone takes the end", [](SeekSliderCell& c) { c.setRepeatBeginning(70); }, 70, 100, true},
        {"beginning after the end moves the end",
         [](SeekSliderCell& c) { c.setRepeatRange(10, 20); c.setRepeatBeginning(40); }, 40, 100, true},
        {"end before the beginning moves the beginning",
         [](SeekSliderCell& c) { c.setRepeatRange(50, 20); c.setRepeatEnd(30); }, 0, 30, true},
        {"clear", [](SeekSliderCell& c) { c.setRepeatRange(10, 20); c.clearRepeat(); }, -1, -1, false},
    };
    for (const Case& c : cases) {
        // A new cell for each case, so no range is carried over from the one before.
        SeekSliderCell cell = cellWithDuration(100);
        c.apply(cell);
        EXPECT_EQ(cell.repeatBeginning(), c.beginning) << c.what;
        EXPECT_EQ(cell.repeatEnd(), c.end) << c.what;
        EXPECT_EQ(cell.repeatEnabled(), c.enabled) << c.what;
    }
}

TEST(SeekSlider, DrawsThePlayedPartTheRestTheUnindexedPartAndTheRepeatRange)
{
    // The main window's bar, half indexed, with a repeat range in the part not yet indexed.
    SeekSlider slider;
    slider.resize(470, 24);
    slider.setDuration(100);
    slider.setIndexedDuration(50);
    slider.setCurrentTime(30);
    slider.setRepeatRange(60, 20);
    // Widget coordinates are used below to read pixels of this image, which holds at a device
    // pixel ratio of 1.
    const QImage image = slider.grab().toImage();
    const QString dir = qEnvironmentVariable("DASHVIEW_BINARY_DIR", QDir::tempPath()) + "/screenshots";
    QDir().mkpath(dir);
    // The enlarged picture is for looking at; no check depends on it being saved.
    slider.grab().scaled(940, 48).save(dir + "/seek-bar-half-indexed.png");

    // Row 12 is the middle of the 24-pixel bar. The sampled times each fall in a different part:
    // 15 is played, 40 indexed, 70 in the repeat range and 95 not indexed.
    const auto at = [&](double seconds) { return image.pixelColor(int(slider.cell().positionOfTime(seconds, 470)), 12); };
    EXPECT_GT(at(15).blue(), at(15).red() + 60) << "the played part is blue";
    EXPECT_LT(std::abs(at(40).blue() - at(40).red()), 30) << "the rest is grey";
    EXPECT_GT(at(40).lightness(), at(95).lightness() + 30) << "lighter than the part not yet indexed";
    EXPECT_LT(std::abs(at(95).blue() - at(95).red()), 30) << "which is grey too";
    EXPECT_GT(at(70).red(), at(70).blue() + 60) << "the repeat range is amber";

    // With nothing loaded the whole bar is the rest, not played.
    SeekSlider empty;
    empty.resize(470, 24);
    const QImage nothing = empty.grab().toImage();
    for (int x : { 20, 235, 450 })
        EXPECT_EQ(nothing.pixelColor(x, 12), at(40)) << x;
}

TEST(SeekSlider, AClickJumpsToTheTimeUnderIt)
{
    SeekSlider slider;
    slider.resize(208, 24);
    slider.setDuration(100);
    slider.setIndexedDuration(100);
    QSignalSpy seeks(&slider, &SeekSlider::seekRequested);

    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(56, 12));
    ASSERT_EQ(seeks.count(), 1);
    // x 56 gives (56 - 4) / 2 = 26 s. takeFirst() also empties the spy before the drag begins.
    EXPECT_DOUBLE_EQ(seeks.takeFirst().at(0).toDouble(), 26);
    EXPECT_DOUBLE_EQ(slider.currentTime(), 26);

    // Dragging follows the pointer; the movie's own time does not move the held knob.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(56, 12));
    // Built by hand so that it carries the held left button: a move has no button of its own but
    // lists those that are down.
    QMouseEvent move(QEvent::MouseMove, QPointF(156, 12), slider.mapToGlobal(QPointF(156, 12)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &move);
    slider.setCurrentTime(3);
    // (156 - 4) / 2 = 76: the time 3 set during the drag must not pull the knob away from the
    // pointer.
    EXPECT_DOUBLE_EQ(slider.currentTime(), 76);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(156, 12));
    EXPECT_DOUBLE_EQ(seeks.last().at(0).toDouble(), 76);
    // After the release the movie's time moves the knob again.
    slider.setCurrentTime(3);
    EXPECT_DOUBLE_EQ(slider.currentTime(), 3);
}

TEST(SeekSlider, AClickPastTheIndexedPartOrWithoutAMovieDoesNothing)
{
    SeekSlider slider;
    slider.resize(208, 24);
    QSignalSpy seeks(&slider, &SeekSlider::seekRequested);
    // No duration is set yet, so this click has no time to jump to.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(100, 12));
    slider.setDuration(100);
    slider.setIndexedDuration(40);
    // 60 s lies at x 125, beyond the 40 s that are indexed.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(int(slider.cell().positionOfTime(60, 208)), 12));
    EXPECT_EQ(seeks.count(), 0);
}

TEST(SeekSlider, TheTipShowsTheTimeUnderThePointerAndHidesWithTheMovie)
{
    SeekSlider slider;
    slider.setTimeFormatter([](double seconds) { return QStringLiteral("t%1").arg(seconds); });
    slider.resize(208, 24);
    slider.show();
    slider.setDuration(100);
    QTest::mouseMove(&slider, QPoint(56, 12));
    EXPECT_DOUBLE_EQ(slider.mouseTime(), 26);
    EXPECT_TRUE(slider.isMouseTimeToolTipVisible());
    // A duration of 0 means no movie, so the tip must go although the pointer has not moved.
    slider.setDuration(0);
    EXPECT_FALSE(slider.isMouseTimeToolTipVisible());
}
