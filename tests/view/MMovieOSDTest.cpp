/*
 * Checks the renderer that turns subtitle text and pictures into images, by looking at the pixels
 * and sizes it returns. A test prepares text rendering, lays the renderer out for a picture width
 * and then asks for an image; sizes scale from a reference width of 640. Fonts differ between
 * systems, so the text checks use limits, pixel counts and comparisons between two results instead
 * of stored images.
 */
#include "view/MMovieOSD.h"

#include <QColor>
#include <QImage>

#include <functional>

#include <gtest/gtest.h>

namespace {
// A renderer laid out for a picture `width` points wide.
void layOut(MMovieOSD& osd, double width)
{
    // The picture is 16:9, so a width of 640 gives a height of 360. The same rectangle serves as
    // view and movie area, which leaves no letter box.
    const MRect rect{0, 0, width, width * 9 / 16};
    osd.setViewBounds(rect, rect, 0);
}

int countPixels(const QImage& image, const std::function<bool(QColor)>& test)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

// Summed opacity of a strip of the image, where only the shadow can fall.
int alphaOfStrip(const QImage& image, const QRect& strip)
{
    // QRect's bottom and right are the last row and column inside it, hence the inclusive loops.
    // The strip must lie within the image.
    int sum = 0;
    for (int y = strip.top(); y <= strip.bottom(); ++y)
        for (int x = strip.left(); x <= strip.right(); ++x)
            sum += qAlpha(image.pixel(x, y));
    return sum;
}
} // namespace

TEST(MMovieOSD, FontFollowsThePictureWidthWithAMinimum)
{
    MMovieOSD osd;
    osd.initTextRendering();
    osd.setFontName(QString(), 24);
    const double at640 = osd.adjustedLineHeight(640);
    // Twice the width means twice the font size; the margin of 2 allows for rounding in the font's
    // metrics.
    EXPECT_NEAR(osd.adjustedLineHeight(1280), 2 * at640, 2.0);
    // 24 x 100 / 640 and 24 x 200 / 640 are both below the 10-point minimum.
    EXPECT_DOUBLE_EQ(osd.adjustedLineHeight(100), osd.adjustedLineHeight(200));
    EXPECT_LT(osd.adjustedLineHeight(200), at640);

    osd.setLineSpacing(8);
    EXPECT_DOUBLE_EQ(osd.adjustedLineSpacing(1280), 16);
}

TEST(MMovieOSD, SettersReportChangesAndMarkTheWork)
{
    MMovieOSD osd;
    osd.initTextRendering();
    osd.drawOnScreen();
    // The shadow and font bits may remain set after drawing, so they are left out of the check.
    const unsigned settled = osd.updateMask() & ~(MMovieOSD::UpdateShadow | MMovieOSD::UpdateFont);
    EXPECT_EQ(settled, 0u);

    EXPECT_TRUE(osd.setHMargin(10));
    // The same value again is no change, and the setter says so by returning false.
    EXPECT_FALSE(osd.setHMargin(10));
    EXPECT_FLOAT_EQ(osd.hMargin(), 10);
    EXPECT_FALSE(osd.setShadowDarkness(0));   // counts as 1, the default
    EXPECT_EQ(osd.shadowDarkness(), 1);
    EXPECT_TRUE(osd.setShadowDarkness(3));
    EXPECT_TRUE(osd.setFontName(QStringLiteral("Sans"), 30));
    EXPECT_TRUE(osd.updateMask() & MMovieOSD::UpdateFont);
    EXPECT_FALSE(osd.hasContent());
    EXPECT_TRUE(osd.setString(MStyledString(QStringLiteral("text"))));
    EXPECT_TRUE(osd.hasContent());
    EXPECT_TRUE(osd.updateMask() & MMovieOSD::UpdateContent);
    osd.clearContent();
    EXPECT_FALSE(osd.hasContent());
}

TEST(MMovieOSD, LetterBoxCodesMoveOntoThePictureWithoutALetterBox)
{
    struct Case {
        int preferred;
        bool letterBox;
        int code;
    };
    // Without a letter box, 4 becomes 3 and 0 becomes 1; the other codes listed stay as they are.
    const Case cases[] = {{4, false, 3}, {4, true, 4}, {0, false, 1}, {0, true, 0}, {2, false, 2}, {3, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.preferred << (c.letterBox ? " with" : " without"));
        MMovieOSD osd;
        osd.setVPosition(c.preferred);
        osd.updateVPosition(c.letterBox);
        EXPECT_EQ(osd.vPosition(), c.code);
    }
}

TEST(MMovieOSD, EmptyTextMakesNoImage)
{
    MMovieOSD osd;
    osd.initTextRendering();
    layOut(osd, 640);
    EXPECT_TRUE(osd.makeTexImageForString(MStyledString()).isNull());
    // The same rule has to hold when the text is set and drawn in two steps.
    osd.setString(MStyledString());
    osd.drawOnScreen();
    EXPECT_TRUE(osd.texImage().isNull());
}

TEST(MMovieOSD, TextIsWhiteWithABlackOutline)
{
    MMovieOSD osd;
    osd.initTextRendering();
    // With no shadow, black pixels can come from the outline only.
    osd.setShadowColor(Qt::transparent);
    layOut(osd, 640);
    const QImage image = osd.makeTexImageForString(MStyledString(QStringLiteral("HELLO")));
    ASSERT_FALSE(image.isNull());
    // Full opacity and strict lightness limits leave out the blended pixels at the glyphs' edges.
    const auto white = [](QColor c) { return c.alpha() == 255 && c.lightness() > 240; };
    const auto black = [](QColor c) { return c.alpha() == 255 && c.lightness() < 15; };
    EXPECT_GT(countPixels(image, white), 20);
    EXPECT_GT(countPixels(image, black), 20);

    osd.setStrokeWidth(0);
    const QImage plain = osd.makeTexImageForString(MStyledString(QStringLiteral("HELLO")));
    EXPECT_EQ(countPixels(plain, black), 0);
}

TEST(MMovieOSD, ColouredRangesKeepTheirColourAndTakeTheTextAlpha)
{
    MMovieOSD osd;
    osd.initTextRendering();
    osd.setStrokeWidth(0);
    osd.setShadowColor(Qt::transparent);
    osd.setTextColor(QColor(255, 255, 255, 255));
    layOut(osd, 640);
    MStyledString string(QStringLiteral("WWWW RRRR"));
    MStyledString::Span red;
    // The span covers "RRRR", which starts after the four letters and the space.
    red.start = 5;
    red.length = 4;
    red.color = QColor(255, 0, 0, 40);   // the parser's alpha does not count
    string.spans.push_back(red);
    const QImage image = osd.makeTexImageForString(string);
    const auto opaqueRed = [](QColor c) { return c.alpha() == 255 && c.red() > 240 && c.green() < 15; };
    const auto white = [](QColor c) { return c.alpha() == 255 && c.lightness() > 240; };
    EXPECT_GT(countPixels(image, opaqueRed), 20);
    EXPECT_GT(countPixels(image, white), 20);
}

TEST(MMovieOSD, HorizontalMarginNarrowsTheWrappingWidth)
{
    MMovieOSD osd;
    osd.initTextRendering();
    layOut(osd, 640);
    const MStyledString longText(QStringLiteral("a line of words long enough to need wrapping at the given width of the picture"));
    const QImage wide = osd.makeTexImageForString(longText);
    // The margin is a percentage taken from each side: 640 x (1 - 2 x 0.10) = 512, the limit
    // checked below.
    osd.setHMargin(10);
    const QImage narrow = osd.makeTexImageForString(longText);
    const int margins = 25;   // 10 + 15 at the reference width
    EXPECT_LE(wide.width() - margins, 640);
    EXPECT_LE(narrow.width() - margins, 512);
    EXPECT_GT(narrow.height(), wide.height() - 1);
    // The wide image has to exceed the narrow limit, or the margin would not have been put to the
    // test.
    EXPECT_GT(wide.width() - margins, 512);
}

// Drawing costs far more than linear in the text, so a cue is cut before it is laid out.
TEST(MMovieOSD, LongCuesAreCutToWhatFitsThePicture)
{
    MMovieOSD osd;
    osd.initTextRendering();
    layOut(osd, 640);
    const double pictureHeight = 640.0 * 9 / 16;
    const int margins = 25;
    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        {"words", QStringLiteral("word ").repeated(2000)},
        {"one word", QString(10000, QLatin1Char('x'))},
        {"short lines", QStringLiteral("line\n").repeated(2000)},
    };
    for (const Case& c : cases) {
        const QImage image = osd.makeTexImageForString(MStyledString(c.text));
        // The text must fit the height of 360 and still fill more than half of it, so cutting far
        // too much fails as well.
        EXPECT_LE(image.height() - margins, pictureHeight) << c.name;
        EXPECT_GT(image.height() - margins, pictureHeight / 2) << c.name;
    }

    // Past the set number of characters the rest is an ellipsis, even where more would fit.
    osd.setFontName(QString(), MMovieOSD::kMinimumFontSize);
    const QString words = QStringLiteral("word ").repeated(1000);
    const QImage cut = osd.makeTexImageForString(MStyledString(words));
    const QImage expected = osd.makeTexImageForString(MStyledString(words.left(MMovieOSD::kMaximumCharacters) + QChar(0x2026)));
    EXPECT_EQ(cut, expected);
    // Makes sure that the ellipsis leaves a visible mark; otherwise the comparison above would
    // prove nothing.
    EXPECT_NE(cut, osd.makeTexImageForString(MStyledString(words.left(MMovieOSD::kMaximumCharacters))));
}

// A render thread that quits must not wait for a whole cue: drawing asks between lines.
TEST(MMovieOSD, DrawingStopsWhenAsked)
{
    MMovieOSD osd;
    osd.initTextRendering();
    layOut(osd, 640);
    const MStyledString lines(QStringLiteral("line\n").repeated(8));
    int asked = 0;
    // The first three questions are answered with false and the fourth with true. Drawing must
    // then end with a null image and ask no more, although lines remain.
    EXPECT_TRUE(osd.makeTexImageForString(lines, [&] { return ++asked > 3; }).isNull());
    EXPECT_EQ(asked, 4);
    EXPECT_FALSE(osd.makeTexImageForString(lines, [] { return false; }).isNull());
}

TEST(MMovieOSD, ShadowDarkensWithEachPass)
{
    MMovieOSD osd;
    osd.initTextRendering();
    layOut(osd, 640);
    osd.setShadowOffset(10);
    osd.setShadowBlur(2);
    const MStyledString text(QStringLiteral("SHADOW"));
    const QImage once = osd.makeTexImageForString(text);
    osd.setShadowDarkness(3);
    const QImage thrice = osd.makeTexImageForString(text);
    ASSERT_EQ(once.size(), thrice.size());
    // The bottom margin holds only shadow.
    const QRect strip(0, once.height() - 12, once.width(), 10);
    EXPECT_GT(alphaOfStrip(once, strip), 0);
    // Opacity builds up towards a limit, so three passes are expected to give more than one and a
    // half times the sum, not three times.
    EXPECT_GT(alphaOfStrip(thrice, strip), alphaOfStrip(once, strip) * 3 / 2);

    osd.setShadowOffset(0);
    osd.setShadowBlur(0);
    const QImage none = osd.makeTexImageForString(text);
    EXPECT_EQ(alphaOfStrip(none, strip), 0);
}

// A picture subtitle keeps its size relative to the movie's picture it was made for, the
// font size scaling it (24 leaves it); without that width a small one keeps its own size
// and a large one is fitted into the movie rectangle. The image adds the margins a and b.
TEST(MMovieOSD, PictureSubtitleSizeFollowsThePictureAndTheFontSize)
{
    struct Case {
        double baseWidth;
        float fontSize;
        QSize picture;
        QSizeF expected;   // without the margins
    };
    // The first row scales by 1440 / 720 = 2. In the third the font size counts as 10, so the
    // width is 360 x 2 x 10 / 24 = 300. In the last, 2880 is too wide for the movie rectangle and
    // is halved, the height with it.
    const Case cases[] = {
        {720, 24, {720, 100}, {1440, 200}},
        {720, 12, {720, 100}, {720, 100}},
        {720, 4, {360, 100}, {300, 83.3}},      // the font size's minimum of 10 holds
        {0, 24, {300, 100}, {300, 100}},
        {0, 24, {2880, 400}, {1440, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.width());
        MMovieOSD osd;
        osd.setFontName(QString(), c.fontSize);
        layOut(osd, 1440);
        osd.setImageBaseWidth(c.baseWidth);
        QImage picture(c.picture, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        const QImage image = osd.makeTexImageForImage(picture);
        // The margins grow with the picture width too: 25 x 1440 / 640 = 56.25. The tolerance of 1
        // covers rounding to whole pixels.
        const double margins = (10 + 15) * 1440 / 640.0;
        EXPECT_NEAR(image.width(), c.expected.width() + margins, 1.0);
        EXPECT_NEAR(image.height(), c.expected.height() + margins, 1.0);
    }
    MMovieOSD osd;
    EXPECT_TRUE(osd.makeTexImageForImage(QImage()).isNull());
}
