#include "subtitle/MSubtitle.h"
#include "subtitle/SubtitleBitmap.h"
#include "view/MMovieView.h"
#include "view/YuvMatrix.h"

#include "QuartersMovie.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <functional>

#include <gtest/gtest.h>

namespace {
// Every test runs on both picture outputs, which must show the same pictures.
class MMovieViewTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        view.setVideoOutput(QString::fromLatin1(GetParam()));
        view.resize(320, 180);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void TearDown() override { view.setMovie(nullptr); }

    // Shows the movie and lets one paint pull its frame.
    QImage showMovie()
    {
        view.hideLogo();
        view.setMovie(&movie);
        waitForFrame();
        return grab();
    }
    void waitForFrame()
    {
        for (int i = 0; i < 200 && !view.shownImage(); ++i)
            QTest::qWait(10);
    }
    QImage grab()
    {
        QImage image = view.currentImage();
        image.setDevicePixelRatio(1);
        return image.scaled(view.size()).convertToFormat(QImage::Format_RGB32);
    }

    // A track attached to the view, shown at the movie's time once its image is made.
    std::shared_ptr<MSubtitle> attachSubtitle(const std::function<void(MSubtitle&)>& fill)
    {
        auto track = std::make_shared<MSubtitle>("clip.srt");
        fill(*track);
        track->setEnabled(true);
        view.addSubtitle(track);
        return track;
    }
    bool waitForSubtitle(bool shown)
    {
        view.currentTimeChanged();
        for (int i = 0; i < 200; ++i) {
            if ((view.subtitleFrame().width > 0) == shown)
                return true;
            QTest::qWait(10);
        }
        return false;
    }
    // The subtitle's rectangle from the top left.
    QRect subtitleRect() const
    {
        const MRect frame = view.subtitleFrame();
        return QRectF(frame.x, view.height() - frame.y - frame.height, frame.width, frame.height).toRect();
    }

    MMovieView view;
    FakeMovie movie;
};

// Centres of the picture's quarters in a 320 x 180 view.
const QPoint kTopLeft(80, 45), kTopRight(240, 45), kBottomLeft(80, 135), kBottomRight(240, 135);

int pixelsNear(const QImage& image, const QRect& area, QRgb colour)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += near(image.pixel(x, y), colour, 40) ? 1 : 0;
    return count;
}

void addText(MSubtitle& track, const char* text, float begin, float end)
{
    track.addString(SubtitleText(text), begin, end);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Outputs, MMovieViewTest, testing::Values("opengl", "software"));

TEST_P(MMovieViewTest, TheChosenOutputDrawsThePicture)
{
    EXPECT_TRUE(view.videoOutputDescription().startsWith(GetParam() == std::string("opengl") ? "OpenGL" : "software"))
        << view.videoOutputDescription().toStdString();
}

// Planar, interleaved, deep and full-range pictures as decoders hand them out, and a packed
// one the OpenGL output converts first.
TEST_P(MMovieViewTest, ShowsPicturesOfEveryDecoderFormatInTheirColours)
{
    for (const AVPixelFormat format : {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_NV12, AV_PIX_FMT_YUV422P,
                                       AV_PIX_FMT_YUV444P, AV_PIX_FMT_YUV420P10LE, AV_PIX_FMT_UYVY422}) {
        SCOPED_TRACE(av_get_pix_fmt_name(format));
        movie.pixelFormat = format;
        movie.handedOut.reset();
        view.setMovie(nullptr);
        const QImage image = showMovie();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(near(image.pixel(kTopLeft), kWhiteRgb));
        EXPECT_TRUE(near(image.pixel(kTopRight), kBlackRgb));
        EXPECT_TRUE(near(image.pixel(kBottomLeft), kGreyRgb));
        EXPECT_TRUE(near(image.pixel(kBottomRight), kRedRgb));
    }
    EXPECT_GT(movie.lastDisplayTime, 0.0);
}

// A picture turned by its display matrix fills its upright rectangle turned: a quarter turn
// clockwise brings the left column to the top.
TEST_P(MMovieViewTest, TurnedPictureIsShownUpright)
{
    struct Case {
        int quarterTurns;
        QRgb topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {1, kGreyRgb, kWhiteRgb, kRedRgb, kBlackRgb},
        {2, kRedRgb, kGreyRgb, kBlackRgb, kWhiteRgb},
        {3, kBlackRgb, kRedRgb, kWhiteRgb, kGreyRgb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quarterTurns);
        movie.rotation = c.quarterTurns;
        movie.handedOut.reset();
        movie.setAdjustedSize(c.quarterTurns % 2 == 1 ? MSize{kHeight, kWidth} : MSize{kWidth, kHeight});
        view.setMovie(nullptr);
        const QImage image = showMovie();
        // An upright 36 x 64 picture is 101 x 180 in the middle of the view; 64 x 36 fills it.
        const int half = c.quarterTurns % 2 == 1 ? 25 : 80;
        EXPECT_TRUE(near(image.pixel(160 - half, 45), c.topLeft));
        EXPECT_TRUE(near(image.pixel(160 + half, 45), c.topRight));
        EXPECT_TRUE(near(image.pixel(160 - half, 135), c.bottomLeft));
        EXPECT_TRUE(near(image.pixel(160 + half, 135), c.bottomRight));
        if (c.quarterTurns % 2 == 1) {
            EXPECT_TRUE(near(image.pixel(30, 90), kBlackRgb, 2));
        }
    }
}

// A capture holds the picture, never the messages shown over it.
TEST_P(MMovieViewTest, CaptureLeavesOutTheMessages)
{
    const QImage before = showMovie();
    view.setMessageHideInterval(60);
    view.setMessage(QStringLiteral("Pause"));
    view.setError(QStringLiteral("Cannot open file"), QString());
    const QImage shown = grab();
    EXPECT_NE(shown, before);
    QImage captured = view.captureRect(view.rectForCapture(false));
    ASSERT_FALSE(captured.isNull());
    captured = captured.scaled(320, 180).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(captured, before);
    EXPECT_EQ(view.message(), QStringLiteral("Pause"));   // still shown
    EXPECT_EQ(grab(), shown);
}

TEST_P(MMovieViewTest, MirrorAndFlipReplaceEachOther)
{
    showMovie();
    view.turnVideoRightWithValue(false);
    QImage image = grab();
    EXPECT_TRUE(near(image.pixel(kTopLeft), kBlackRgb));
    EXPECT_TRUE(near(image.pixel(kTopRight), kWhiteRgb));
    EXPECT_TRUE(near(image.pixel(kBottomLeft), kRedRgb));

    view.turnVideoTopWithValue(false);   // flipped, no longer mirrored
    image = grab();
    EXPECT_TRUE(near(image.pixel(kTopLeft), kGreyRgb));
    EXPECT_TRUE(near(image.pixel(kTopRight), kRedRgb));
    EXPECT_TRUE(near(image.pixel(kBottomLeft), kWhiteRgb));

    view.turnVideoTopWithValue(true);
    image = grab();
    EXPECT_TRUE(near(image.pixel(kTopLeft), kWhiteRgb));
    EXPECT_TRUE(near(image.pixel(kBottomRight), kRedRgb));
}

TEST_P(MMovieViewTest, ColourControlsChangeThePicture)
{
    const QImage before = showMovie();
    view.setBrightness(0.5);
    const QImage brighter = grab();
    EXPECT_GT(qGray(brighter.pixel(kBottomLeft)), qGray(before.pixel(kBottomLeft)) + 80);
    EXPECT_GT(qGray(brighter.pixel(kTopRight)), qGray(before.pixel(kTopRight)) + 80);

    view.setBrightness(0);
    view.setSaturation(0);
    const QImage grey = grab();
    const QRgb red = grey.pixel(kBottomRight);
    EXPECT_NEAR(qRed(red), qGreen(red), 3);
    EXPECT_NEAR(qRed(red), qBlue(red), 3);

    view.setSaturation(1);
    view.setHue(3.14);   // red turns towards cyan
    const QRgb turned = grab().pixel(kBottomRight);
    EXPECT_LT(qRed(turned), qGreen(turned));
    EXPECT_LT(qRed(turned), qBlue(turned));
}

// ColorFilters::apply() is the reference of both outputs' filters.
TEST_P(MMovieViewTest, ShaderFiltersAgreeWithTheirReference)
{
    const QImage before = showMovie();
    view.setBrightness(0.1);
    view.setContrast(1.3);
    view.setSaturation(0.6);
    view.setHue(1.0);
    const QImage after = grab();
    ColorFilters filters;
    filters.setBrightness(0.1);
    filters.setContrast(1.3);
    filters.setSaturation(0.6);
    filters.setHue(1.0);
    for (const QPoint& point : {kTopLeft, kTopRight, kBottomLeft, kBottomRight}) {
        const QRgb in = before.pixel(point);
        // The picture is saturated about the luma of its own standard.
        const auto luma = Colorimetry::of(*movie.handedOut).lumaWeights();
        const auto out = filters.apply({qRed(in) / 255.0f, qGreen(in) / 255.0f, qBlue(in) / 255.0f}, luma);
        EXPECT_TRUE(near(after.pixel(point), qRgb(qRound(out[0] * 255), qRound(out[1] * 255), qRound(out[2] * 255)), 4));
    }
}

TEST_P(MMovieViewTest, LogoShowsWithoutAMovie)
{
    view.showLogo();
    const QImage withLogo = grab();
    EXPECT_TRUE(view.isLogoShown());
    EXPECT_GT(qGray(withLogo.pixel(160, 90)), 20);
    EXPECT_TRUE(near(withLogo.pixel(5, 5), kBlackRgb, 2));
    view.hideLogo();
    EXPECT_TRUE(near(grab().pixel(160, 90), kBlackRgb, 2));
}

TEST_P(MMovieViewTest, PictureKeepsItsAspectRatio)
{
    view.resize(320, 320);
    QTest::qWait(20);
    view.hideLogo();
    view.setMovie(&movie);
    waitForFrame();
    QImage image = view.currentImage();
    image.setDevicePixelRatio(1);
    image = image.scaled(320, 320).convertToFormat(QImage::Format_RGB32);
    // 64 x 36 across 320 points is 180 high, centred: bands of 70 above and below.
    EXPECT_TRUE(near(image.pixel(80, 30), kBlackRgb, 2));
    EXPECT_TRUE(near(image.pixel(80, 100), kWhiteRgb));
    EXPECT_TRUE(near(image.pixel(80, 290), kBlackRgb, 2));
    const MRect rect = view.movieRect();
    EXPECT_DOUBLE_EQ(rect.y, 70);
    EXPECT_DOUBLE_EQ(rect.height, 180);
}

TEST_P(MMovieViewTest, HoldsTheShownFrameAndDropsItWithTheMovie)
{
    movie.freshEachCall = true;
    showMovie();
    const MImageRef shown = view.shownImage();
    ASSERT_TRUE(shown);
    // A capture shows the frame on screen and takes no newer one.
    const int calls = movie.calls;
    view.currentImage();
    EXPECT_EQ(movie.calls, calls);
    EXPECT_EQ(view.shownImage(), shown);

    view.setMovie(nullptr);
    EXPECT_FALSE(view.shownImage());
    movie.handedOut.reset();
    EXPECT_EQ(shown.use_count(), 1);   // only this test's reference is left
}

TEST_P(MMovieViewTest, PausedMovieRedrawsOncePerTimeChangeAndPlayingOneFollowsTheRefresh)
{
    showMovie();
    QTest::qWait(100);
    int calls = movie.calls;
    view.currentTimeChanged();
    QTRY_COMPARE_WITH_TIMEOUT(movie.calls, calls + 1, 2000);
    QTest::qWait(150);
    EXPECT_EQ(movie.calls, calls + 1);   // no drawing while paused

    movie.playRate = 1;
    view.playbackRateChanged();
    calls = movie.calls;
    QTRY_VERIFY_WITH_TIMEOUT(movie.calls > calls + 5, 2000);
    // Rate notifications closer together than a refresh leave it running.
    calls = movie.calls;
    for (int i = 0; i < 30; ++i) {
        view.playbackRateChanged();
        QTest::qWait(5);
    }
    EXPECT_GT(movie.calls, calls + 2);

    movie.playRate = 0;
    view.playbackRateChanged();
    QTest::qWait(200);
    calls = movie.calls;
    QTest::qWait(200);
    EXPECT_EQ(movie.calls, calls);
}

// A window manager may unmap a window without minimising it (another workspace, a tab behind
// another): no paint comes, and a view waiting for one to take the next frame would hold the
// movie, and the sound after a play or a seek, until the window is shown again.
TEST_P(MMovieViewTest, PlayingViewKeepsTakingFramesWhileItsWindowIsUnmapped)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        GTEST_SKIP() << "needs an X11 session";
    showMovie();
    movie.playRate = 1;
    view.playbackRateChanged();
    xcb_unmap_window(x11->connection(), static_cast<xcb_window_t>(view.winId()));
    xcb_flush(x11->connection());
    QTRY_VERIFY_WITH_TIMEOUT(!view.windowHandle()->isExposed(), 5000);
    ASSERT_TRUE(view.isVisible());
    ASSERT_FALSE(view.isMinimized());
    const int calls = movie.calls;
    QTRY_VERIFY_WITH_TIMEOUT(movie.calls > calls + 5, 5000);
}

TEST_P(MMovieViewTest, MessageShowsForItsIntervalAndANewOneRestartsIt)
{
    view.hideLogo();
    const QImage empty = grab();
    view.setMessageHideInterval(2.0f);
    view.setMessage(QStringLiteral("FIRST MESSAGE"));
    EXPECT_EQ(view.message(), QStringLiteral("FIRST MESSAGE"));
    // The message sits at the top left of the picture, which is the whole view here.
    const QImage shown = grab();
    int changed = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 160; ++x)
            changed += shown.pixel(x, y) != empty.pixel(x, y) ? 1 : 0;
    EXPECT_GT(changed, 50);

    QTest::qWait(1200);
    view.setMessage(QStringLiteral("SECOND"));
    QTest::qWait(1200);   // past the first message's two seconds
    EXPECT_EQ(view.message(), QStringLiteral("SECOND"));
    QTRY_VERIFY_WITH_TIMEOUT(view.message().isEmpty(), 4000);
    EXPECT_EQ(grab(), empty);
}

TEST_P(MMovieViewTest, ErrorStaysUntilCleared)
{
    view.hideLogo();
    const QImage empty = grab();
    view.setMessageHideInterval(0.05f);
    view.setError(QStringLiteral("Cannot open file"), QStringLiteral("/tmp/x.avi"));
    EXPECT_EQ(view.errorText(), QStringLiteral("Cannot open file\n\n/tmp/x.avi"));
    QTest::qWait(150);
    EXPECT_FALSE(view.errorText().isEmpty());
    EXPECT_NE(grab(), empty);
    view.setError(QString(), QString());
    EXPECT_TRUE(view.errorText().isEmpty());
    EXPECT_EQ(grab(), empty);
}

TEST_P(MMovieViewTest, MessageWithURLNamesTheFile)
{
    struct Case {
        QUrl url;
        QString info;
        QString message;
    };
    const Case cases[] = {
        {QUrl::fromLocalFile(QStringLiteral("/rec/evt0_20261215_081502_F_0001.avi")), QString(), QStringLiteral("evt0_20261215_081502_F_0001.avi")},
        {QUrl::fromLocalFile(QStringLiteral("/rec/a b.mp4")), QStringLiteral("FFmpeg"), QStringLiteral("a b.mp4 (FFmpeg)")},
        {QUrl(QStringLiteral("http://host/movies/clip.mkv")), QString(), QStringLiteral("clip.mkv")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        view.setMessageWithURL(c.url, c.info);
        EXPECT_EQ(view.message(), c.message);
    }
}

TEST_P(MMovieViewTest, NewMovieClearsTheTexts)
{
    view.setMessage(QStringLiteral("old"));
    view.setError(QStringLiteral("old error"), QString());
    view.setMovie(&movie);
    EXPECT_TRUE(view.message().isEmpty());
    EXPECT_TRUE(view.errorText().isEmpty());
}

// Full screen moves the view into another window, which gives it a new OpenGL context.
TEST_P(MMovieViewTest, PictureSurvivesAMoveToAnotherWindow)
{
    showMovie();
    QWidget window;
    window.resize(320, 180);
    view.setParent(&window);
    // The fixture owns the view: it leaves the window before the window goes.
    const std::unique_ptr<QWidget, void (*)(QWidget*)> restore(&view, [](QWidget* w) { w->setParent(nullptr); });
    view.move(0, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    view.show();
    QTest::qWait(50);
    const QImage image = grab();
    EXPECT_TRUE(near(image.pixel(kTopLeft), kWhiteRgb));
    EXPECT_TRUE(near(image.pixel(kBottomRight), kRedRgb));
}

// White text with a black outline over the picture's bottom (grey and red), at its times and
// with the sync added to the movie's time; a capture holds it, hiding it removes it.
TEST_P(MMovieViewTest, SubtitleShowsAtItsTimesAndIsCapturedWithThePicture)
{
    const QImage before = showMovie();
    attachSubtitle([](MSubtitle& track) { addText(track, "HELLO WORLD", 1.0f, 2.0f); });
    movie.time = 0.5f;
    ASSERT_TRUE(waitForSubtitle(false));
    movie.time = 1.5f;
    ASSERT_TRUE(waitForSubtitle(true));
    const QRect area = subtitleRect();
    EXPECT_GT(area.top(), 90);   // at the picture's bottom
    const QImage shown = grab();
    EXPECT_GT(pixelsNear(shown, area, kWhiteRgb), 40);
    EXPECT_GT(pixelsNear(shown, area, kBlackRgb), 40);
    EXPECT_EQ(pixelsNear(before, area, kWhiteRgb), 0);

    QImage captured = view.captureRect(view.rectForCapture(false));
    captured = captured.scaled(view.size()).convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(pixelsNear(captured, area, kWhiteRgb), 40);

    SubtitleAttributes sync;
    sync.mask = SubtitleAttributes::SubtitleSync;
    sync.subtitleSync = 1.0f;
    view.setSubtitleAttributes(sync);
    ASSERT_TRUE(waitForSubtitle(false));   // 2.5 s: past its end
    movie.time = 0.5f;
    ASSERT_TRUE(waitForSubtitle(true));

    view.setSubtitleVisible(false);
    EXPECT_EQ(view.subtitleFrame().width, 0);
    EXPECT_EQ(pixelsNear(grab(), area, kWhiteRgb), 0);
}

// The placement codes put the subtitle at the picture's edges or the view's, kept from them
// by the vertical margin (a share of the picture's height).
TEST_P(MMovieViewTest, SubtitleFollowsItsPlacementAndMargin)
{
    view.resize(320, 240);   // a 320 x 180 picture with bands of 30 above and below
    showMovie();
    attachSubtitle([](MSubtitle& track) { addText(track, "PLACED", 0.0f, 10.0f); });
    ASSERT_TRUE(waitForSubtitle(true));
    struct Case {
        int code;
        float marginPercent;
        double expectedY;   // the frame's bottom edge (codes 3, 4) or top edge (0, 1), from the bottom
    };
    const Case cases[] = {{0, 0, 240}, {1, 0, 210}, {1, 10, 192}, {3, 0, 30}, {3, 10, 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        SubtitleAttributes attributes;
        attributes.mask = SubtitleAttributes::VPosition | SubtitleAttributes::VMargin;
        attributes.vPosition = c.code;
        attributes.vMargin = c.marginPercent;
        view.setSubtitleAttributes(attributes);
        ASSERT_TRUE(waitForSubtitle(true));
        const MRect frame = view.subtitleFrame();
        EXPECT_NEAR(c.code <= 1 ? frame.maxY() : frame.y, c.expectedY, 0.5);
        EXPECT_NEAR(frame.x + frame.width / 2, 160, 1);
    }
}

// Below the picture with a letter box of three lines, the picture moves up to make room and
// the subtitle sits in the band under it.
TEST_P(MMovieViewTest, LetterBoxMovesThePictureUpForTheSubtitle)
{
    view.resize(320, 240);
    showMovie();
    attachSubtitle([](MSubtitle& track) { addText(track, "BELOW", 0.0f, 10.0f); });
    SubtitleAttributes attributes;
    attributes.mask = SubtitleAttributes::VPosition | SubtitleAttributes::VMargin;
    attributes.vPosition = 4;
    attributes.vMargin = 0;
    view.setSubtitleAttributes(attributes);
    view.setLetterBoxHeight(3);
    EXPECT_EQ(view.letterBoxHeight(), 3);
    ASSERT_TRUE(waitForSubtitle(true));
    const MRect picture = view.movieRect();
    EXPECT_GT(picture.y, 31);   // above the centred band of 30
    EXPECT_LE(view.subtitleFrame().maxY(), picture.y + 1);
    // The picture is drawn where it moved: its white top-left quarter starts higher.
    const QImage shown = grab();
    const int top = qRound(240 - picture.maxY());
    EXPECT_TRUE(near(shown.pixel(80, top + 3), kWhiteRgb));
    EXPECT_TRUE(near(shown.pixel(80, top - 3), kBlackRgb, 2));

    view.setLetterBoxHeight(0);
    EXPECT_NEAR(view.movieRect().y, 30, 0.5);
}

// A picture subtitle from a decoder is drawn at its own size over the picture.
TEST_P(MMovieViewTest, PictureSubtitleIsShown)
{
    const QImage before = showMovie();
    attachSubtitle([](MSubtitle& track) {
        track.addImage(std::make_shared<SubtitleBitmap>(40, 10, std::vector<uint32_t>(400, 0xff00ff00)), 0.0f, 10.0f);
    });
    ASSERT_TRUE(waitForSubtitle(true));
    const QImage shown = grab();
    EXPECT_GT(pixelsNear(shown, subtitleRect(), qRgb(0, 255, 0)), 200);
    EXPECT_EQ(pixelsNear(before, subtitleRect(), qRgb(0, 255, 0)), 0);
}
