#include "ui/MainWindowGeometry.h"

#include <gtest/gtest.h>

using namespace MainWindowGeometry;

TEST(MainWindowGeometry, OpensCentredWithTwoThirdsOfTheFreeHeightBelow)
{
    const QRectF frame = initialFrame(QRectF(0, 0, 1440, 900));
    EXPECT_EQ(frame, QRectF(208, 118, 1024, 723));
}

TEST(MainWindowGeometry, AlignCodesKeepTheNamedEdgeAndStayOnScreen)
{
    const QRectF visible(0, 0, 1440, 900);
    const QRectF current(100, 50, 800, 600);
    struct Case {
        int align;
        QPointF origin;
    } cases[] = {
        {0, {208, 88.5}},
        {1, {-12, -73}},  // centre kept across, top kept; x is then pulled onto the screen
        {2, {100, -73}},
        {3, {-124, -73}},
        {4, {-12, 50}},
        {5, {100, 50}},
        {6, {-124, 50}},
    };
    for (const Case& c : cases) {
        const QRectF frame = frameRectForMovieSizeAlign(visible, current, c.align);
        const double x = std::max(c.origin.x(), visible.x());
        const double y = std::max(c.origin.y(), visible.y());
        EXPECT_EQ(frame, QRectF(x, y, kFrameWidth, kFrameHeight)) << "align " << c.align;
    }
}

TEST(MainWindowGeometry, FrameIsPulledBackFromTheLeftAndRightEdges)
{
    const QRectF visible(0, 22, 1440, 878);
    EXPECT_EQ(frameRectForMovieSizeAlign(visible, QRectF(-50, 100, 1024, 723), 2).x(), 0);
    EXPECT_EQ(frameRectForMovieSizeAlign(visible, QRectF(1000, 100, 1024, 723), 2).x(), 1440 - 1024);
    // Both the top and the bottom stay on a screen the window fits.
    EXPECT_EQ(frameRectForMovieSizeAlign(visible, QRectF(0, 600, 1024, 723), 5).y(), 900 - 723);
    EXPECT_EQ(frameRectForMovieSizeAlign(visible, QRectF(0, -10, 1024, 723), 5).y(), 22);
}

TEST(MainWindowGeometry, MagnificationPlacesByTheResizeCentre)
{
    const struct {
        int resizeCenter;
        int align;
    } cases[] = {{0, 1}, {3, 4}, {5, 6}, {6, 1}, {40, 1}, {-1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(alignForResizeCenter(c.resizeCenter), c.align) << c.resizeCenter;
    // Too low a screen: the frame for the screen instead.
    const QRectF low(0, 0, 1440, 700);
    EXPECT_EQ(frameRectForMagnification(low, QRectF(300, 200, 1024, 723), 2), frameRectForMovieSizeAlign(low, {}, 0));
}

TEST(MainWindowGeometry, WideMoviesAndFillModifiers)
{
    const QSize screen(1600, 900);
    EXPECT_TRUE(isWideMovie({1920, 800}, screen));
    EXPECT_FALSE(isWideMovie({1920, 1080}, screen)); // the screen's own shape counts as standard
    EXPECT_FALSE(isWideMovie({640, 480}, screen));
    EXPECT_FALSE(isWideMovie({1920, 800}, QSize()));
    EXPECT_FALSE(isWideMovie({0, 0}, screen));

    const struct {
        Qt::KeyboardModifiers modifiers;
        std::optional<int> fill;
    } cases[] = {
        {Qt::ControlModifier | Qt::MetaModifier, std::nullopt},
        {Qt::MetaModifier | Qt::AltModifier, 1},
        {Qt::AltModifier | Qt::ShiftModifier, 2},
        {Qt::ShiftModifier, 0},
        {Qt::NoModifier, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fillForModifiers(c.modifiers), c.fill) << c.modifiers;
}

TEST(MainWindowGeometry, MovieViewSitsAboveTheDashboard)
{
    EXPECT_EQ(movieViewRectTopLeft(), QRectF(8, 93, 750, 420));
    EXPECT_EQ(toTopLeft(QRectF(8, 190, 750, 420), 703), QRectF(8, 93, 750, 420));
}

TEST(MainWindowGeometry, ContentGivesWayOnLowScreensDownToAMinimum)
{
    struct Case {
        double available;
        double content;
    } cases[] = {
        {1050, kContentHeight}, // room to spare
        {760, kContentHeight},  // just fits with 57 points of title and menu bar
        {720, 663},             // a 1280x720 screen
        {400, kMinContentHeight},
    };
    for (const Case& c : cases)
        EXPECT_EQ(contentHeightForScreen(c.available, 57), c.content) << c.available;
}

TEST(MainWindowGeometry, TopEdgeStaysOnScreenWhenTheFrameIsTallerThanTheFreeHeight)
{
    const QRectF screen(0, 0, 1280, 720);
    const QRectF frame = initialFrame(screen, 760);
    EXPECT_EQ(frame.x(), 128);
    EXPECT_EQ(frame.y() + frame.height(), 720) << "the top is at the screen's top, the rest hangs below";
}

TEST(MainWindowGeometry, PanelOpensOverTheWindowAndWhollyOnScreen)
{
    const QRect screen(0, 0, 1280, 720);
    struct Case {
        QRect window;
        QPoint panelOrigin;
    } cases[] = {
        {{128, 0, 1024, 720}, {340, 60}},      // centred over the window
        {{-600, 300, 1024, 720}, {0, 120}},    // window half off the left and bottom
        {{900, -200, 1024, 720}, {680, 0}},    // off the right and top
    };
    for (const Case& c : cases)
        EXPECT_EQ(panelFrameOverWindow(QSize(600, 600), c.window, screen), QRect(c.panelOrigin, QSize(600, 600)))
            << c.window.x() << "," << c.window.y();
    // A panel larger than the screen shows its top-left corner, where its title is.
    EXPECT_EQ(panelFrameOverWindow(QSize(1400, 800), QRect(0, 0, 1024, 720), screen).topLeft(), QPoint(0, 0));
}
