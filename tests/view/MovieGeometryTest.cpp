/*
 * Checks the layout arithmetic behind the movie view without opening a window: where the picture
 * lies in its bounds, how tall the letter box band gets, and where overlay images go. Most tests
 * walk a table of inputs with worked-out results, and rectangles are compared through one shared
 * helper. Coordinates start at the bottom left, so a larger y lies higher up.
 */
#include "view/MMovieOSDLayer.h"
#include "view/MovieGeometry.h"

#include <gtest/gtest.h>

using namespace MovieGeometry;

namespace {
// Compares within 1e-6 because scaling leaves rounding errors. A failure is reported at these
// lines and not at the caller, so looping callers add a SCOPED_TRACE to name their case.
void expectRect(const MRect& actual, const MRect& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6);
    EXPECT_NEAR(actual.y, expected.y, 1e-6);
    EXPECT_NEAR(actual.width, expected.width, 1e-6);
    EXPECT_NEAR(actual.height, expected.height, 1e-6);
}
} // namespace

// The smaller of the two scales wins and the rest is split evenly: 1920 x 1080 in 800 x 600
// becomes 800 x 450, leaving 150, so y is 75. A movie with a zero side has no ratio and gets the
// whole view.
TEST(MovieGeometry, MovieLayerFrameFitsTheAspectRatio)
{
    struct Case {
        MSize movie;
        MSize view;
        MRect frame;
    };
    const Case cases[] = {
        {{1920, 1080}, {800, 600}, {0, 75, 800, 450}},
        {{640, 480}, {1600, 900}, {200, 0, 1200, 900}},
        {{1280, 720}, {1280, 720}, {0, 0, 1280, 720}},
        {{0, 720}, {800, 600}, {0, 0, 800, 600}},
        {{1280, 0}, {800, 600}, {0, 0, 800, 600}},
        {{1280, 720}, {0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.movie.width << "x" << c.movie.height << " in " << c.view.width << "x" << c.view.height);
        expectRect(movieLayerFrame(c.movie, c.view), c.frame);
    }
}

// The percentage covers both sides together: 10% of 1920 is 192, so 96 goes from each side. The
// rectangle's own origin is kept: 2.5% of 1000 is 25, and 10 + 12.5 gives 22.5.
TEST(MovieGeometry, UnderScanTakesEqualBandsFromBothSides)
{
    expectRect(underScannedRect({0, 0, 1920, 1080}, 10), {96, 54, 1728, 972});
    expectRect(underScannedRect({10, 20, 1000, 500}, 2.5f), {22.5, 26.25, 975, 487.5});
}

TEST(MovieGeometry, LetterBoxBandGrowsForSubtitleLinesAsFarAsTheyFit)
{
    struct Case {
        int lines;
        double unit;
        bool inLetterBox;
        double margin;
        double band;
    };
    // A 1920 x 800 picture in 1920 x 1080 leaves a centred band of 140.
    const Case cases[] = {
        {2, 45, true, 0, 140},
        {3, 60, true, 0, 180},
        {3, 100, true, 0, 200},   // 300 does not fit: one unit comes off
        {3, 60, false, 0, 140},   // subtitle not in the letter box
        {0, 60, true, 0, 140},
        {2, 60, true, 30, 150},
        {2, 0, true, 0, 140},     // a line without height cannot grow the band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines of " << c.unit);
        // The fourth value is the line spacing, held at 0 here so that the unit is the line height
        // alone.
        LetterBox box{c.lines, c.inLetterBox, c.unit, 0, c.margin};
        EXPECT_DOUBLE_EQ(letterBoxBand({1920, 800}, {1920, 1080}, box), c.band);
    }
    // Line spacing counts half into the unit.
    LetterBox spaced{3, true, 50, 20, 0};
    // 50 + 20 / 2 makes a unit of 60, and three of them make 180.
    EXPECT_DOUBLE_EQ(letterBoxBand({1920, 800}, {1920, 1080}, spaced), 180);
}

TEST(MovieGeometry, AutomaticLetterBoxIsOneToThreeLines)
{
    struct Case {
        MSize screen;
        MSize movie;
        double lineHeight;
        int maxLines;
        // The count already in use, returned unchanged when the sizes leave no band to divide.
        int current;
        int lines;
    };
    const Case cases[] = {
        {{1920, 1080}, {1920, 800}, 40, 5, 0, 3},   // 280 free: 7 lines, capped at 3
        {{1920, 1080}, {1920, 800}, 40, 2, 0, 2},
        {{1920, 1080}, {1920, 800}, 400, 5, 0, 1},  // no whole line fits, still one
        {{1920, 1080}, {1440, 1080}, 40, 5, 2, 2},  // not wider than the screen: kept
        {{1920, 1080}, {1920, 800}, 0.5, 5, 2, 0},  // a line below one point
        {{0, 0}, {1920, 800}, 40, 5, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.lineHeight << " max " << c.maxLines);
        EXPECT_EQ(autoLetterBoxLines(c.screen, c.movie, c.lineHeight, c.maxLines, c.current), c.lines);
    }
}

TEST(MovieGeometry, MovieRectFollowsFullScreenRules)
{
    const MRect screen{0, 0, 1920, 1080};
    MovieRectInput windowed;
    windowed.movieSize = {1280, 720};
    windowed.fill = 1;
    windowed.underScan = 10;
    windowed.fixedMovieSize = {640, 360};
    // Outside full screen only the aspect fit counts.
    expectRect(calcMovieRect({0, 0, 800, 600}, windowed), {0, 75, 800, 450});

    // Starts from the windowed input, so its underscan and fixed size must be cleared for the fill
    // mode alone to decide the result.
    MovieRectInput fill = windowed;
    fill.fullScreen = true;
    fill.underScan = 0;
    fill.fixedMovieSize = {};
    fill.movieSize = {640, 480};
    expectRect(calcMovieRect(screen, fill), screen);
    fill.fill = 2;
    expectRect(calcMovieRect(screen, fill), screen);
    // Without filling, 4:3 at 1080 high is 1440 wide, which leaves 240 on each side.
    fill.fill = 0;
    expectRect(calcMovieRect(screen, fill), {240, 0, 1440, 1080});

    MovieRectInput fixed;
    fixed.movieSize = {1280, 720};
    fixed.desktopBackground = true;
    fixed.fixedMovieSize = {640, 360};
    expectRect(calcMovieRect(screen, fixed), {640, 360, 640, 360});
    fixed.fixedMovieSize = {2560, 1440};   // larger than the screen: aspect fit
    expectRect(calcMovieRect(screen, fixed), screen);

    MovieRectInput underScan;
    underScan.movieSize = {1920, 1080};
    underScan.fullScreen = true;
    underScan.underScan = 10;
    expectRect(calcMovieRect(screen, underScan), {96, 54, 1728, 972});
    underScan.fullScreen = false;
    underScan.desktopBackground = true;    // underscan is for full screen only
    expectRect(calcMovieRect(screen, underScan), screen);
}

TEST(MovieGeometry, MovieRectLeavesRoomForTheLetterBox)
{
    MovieRectInput input;
    input.movieSize = {1920, 800};
    input.letterBox = {3, true, 60, 0, 0};
    // Three lines of 60 raise the picture's bottom from the centred 140 to 180; its size stays, so
    // 100 remains above it.
    expectRect(calcMovieRect({0, 0, 1920, 1080}, input), {0, 180, 1920, 800});
    input.movieSize = {0, 0};
    expectRect(calcMovieRect({0, 0, 1920, 1080}, input), {0, 0, 1920, 1080});
}

TEST(MovieGeometry, OSDLayersSitAtTheirPlacements)
{
    const MSize view{800, 600};
    const MRect picture{0, 75, 800, 450};
    // Only the size matters to the frames; the pixels are never filled in.
    const QImage text(100, 40, QImage::Format_ARGB32_Premultiplied);
    struct Case {
        int horizontal;
        int vertical;
        MRect frame;
    };
    // The picture's top edge is 75 + 450 = 525, so a 40 high image hung from it starts at 485.
    // Vertical codes 0 and 4 use the view's edges instead: 600 - 40 = 560, and 0.
    const Case cases[] = {
        {0, 1, {0, 485, 100, 40}},     // the message: top-left corner at the picture's top left
        {1, 1, {350, 485, 100, 40}},   // the error: top centre of the picture
        {1, 4, {350, 0, 100, 40}},     // the subtitle: bottom centre of the view
        {2, 0, {700, 560, 100, 40}},
        {1, 2, {350, 280, 100, 40}},
        {2, 3, {700, 75, 100, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << "," << c.vertical);
        MMovieOSDLayer layer;
        // A new layer's codes are 0 with an anchor of (0, 0); start from other codes.
        layer.setHorizontalPlacement(1);
        layer.setVerticalPlacement(2);
        layer.setHorizontalPlacement(c.horizontal);
        layer.setVerticalPlacement(c.vertical);
        layer.setTextImage(text);
        expectRect(layer.frame(view, picture), c.frame);
    }
}

TEST(MovieGeometry, UnknownPlacementKeepsTheAnchor)
{
    MMovieOSDLayer layer;
    EXPECT_EQ(layer.anchorPoint(), (MPoint{0, 0}));   // both codes 0, anchor not yet set
    // Moves the anchor away from (0, 0) first, so that keeping it can be told from resetting it.
    layer.setHorizontalPlacement(2);
    layer.setVerticalPlacement(2);
    EXPECT_EQ(layer.anchorPoint(), (MPoint{1.0, 0.5}));
    layer.setHorizontalPlacement(7);
    layer.setVerticalPlacement(9);
    EXPECT_EQ(layer.horizontalPlacement(), 7);
    EXPECT_EQ(layer.anchorPoint(), (MPoint{1.0, 0.5}));
    // The position has no earlier value to keep, so unknown codes give the origin.
    EXPECT_EQ(osdPosition(7, 9, {800, 600}, {0, 75, 800, 450}), (MPoint{0, 0}));
}
