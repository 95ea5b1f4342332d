#include "app/AppController.h"
#include "app/EngineMovieFactory.h"
#include "app/SubtitleCommands.h"
#include "app/SubtitleLoadingBridge.h"
#include "movie/MMovie.h"
#include "prefs/UserDefaults.h"
#include "subtitle/MSubtitle.h"
#include "subtitle/SubtitleLoadingObserver.h"
#include "ui/MainWindow.h"
#include "view/MMovieView.h"

#include "LaunchedController.h"
#include "SampleRecording.h"
#include "TempDir.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <thread>

namespace {

// Pixels of the area whose grey level differs by more than a clear step between two images.
int changedPixels(const QImage& a, const QImage& b, const QRect& area)
{
    int count = 0;
    const QRect inside = area.intersected(a.rect()).intersected(b.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 60 ? 1 : 0;
    return count;
}

// The main window on one picture output, playing what a test opens, read back as drawn.
class SubtitleWindowTest : public testing::TestWithParam<const char*> {
protected:
    void launch()
    {
        defaults = makeTestDefaults(folder.path() / "prefs.ini");
        defaults->setString("VideoOutput", GetParam());
        controller = makeLaunchedController(*defaults, factory);
        controller->mainWindow()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->mainWindow()));
    }

    // Waits for the movie and its subtitle track, then pauses.
    void pauseWithSubtitles()
    {
        QTRY_VERIFY_WITH_TIMEOUT(controller->movie() != nullptr, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(view().subtitle() != nullptr, 5000);
        controller->pause();
    }

    MMovieView& view() const { return *controller->mainWindow()->movieView(); }
    SubtitleCommands& commands() const { return controller->subtitleCommands(); }

    // The view as the output drew it: the framebuffer or the backing store read back.
    QImage screen() const { return view().grab().toImage().scaled(view().size()).convertToFormat(QImage::Format_RGB32); }

    // A subtitle is looked for until the wait ends; none is seen within a shorter one. The
    // seek lands and is drawn first, so the subtitle of the time before is not taken for it.
    bool showsSubtitleAt(double time, int waitMs = 5000)
    {
        controller->gotoTime(time);
        if (!QTest::qWaitFor([&] { return std::abs(controller->movie()->currentTime() - time) < 0.05; }, 3000))
            return false;
        QTest::qWait(200);
        return QTest::qWaitFor([&] { return view().subtitleFrame().width > 0; }, waitMs);
    }
    QRect subtitleRect() const
    {
        const MRect frame = view().subtitleFrame();
        return QRectF(frame.x, view().height() - frame.y - frame.height, frame.width, frame.height).toRect();
    }

    TempDir folder;
    std::unique_ptr<UserDefaults> defaults;
    EngineMovieFactory factory;
    std::unique_ptr<AppController> controller;
};

// A SubRip file beside a recording, played as a user would.
class SubtitleEndToEndTest : public SubtitleWindowTest {
protected:
    void SetUp() override
    {
        const std::filesystem::path recording = folder.path() / "card/evt0_20261215_081502_F_0001.avi";
        ASSERT_TRUE(makeRecording(recording, {"--seconds", "5"}));
        std::ofstream(folder.path() / "card/evt0_20261215_081502_F_0001.srt") << "1\n00:00:01,000 --> 00:00:03,000\nSUBTITLE ON THE PICTURE\n";
        launch();
        ASSERT_TRUE(controller->openFile(QString::fromStdString((folder.path() / "card").string())));
        controller->doubleClickTableViewRow(0);
        pauseWithSubtitles();
    }
};

// A Matroska movie whose subtitle track is inside it, read in the background.
class MatroskaSubtitleEndToEndTest : public SubtitleWindowTest {
protected:
    void SetUp() override
    {
        const QString video = QString::fromStdString((folder.path() / "video.mkv").string());
        const QString subtitles = QString::fromStdString((folder.path() / "subtitles.srt").string());
        std::ofstream(subtitles.toStdString()) << "1\n00:00:01,000 --> 00:00:03,000\nSUBTITLE IN THE MOVIE FILE\n";
        ASSERT_TRUE(runTool("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=640x360:rate=25", "-t", "5", "-c:v", "mpeg4",
                                       "-q:v", "5", video}));
        movie = QString::fromStdString((folder.path() / "movie.mkv").string());
        ASSERT_TRUE(runTool("mkvmerge", {"-q", "-o", movie, video, subtitles}));
        launch();
        ASSERT_TRUE(controller->openPathsFromSystem({movie}));
        pauseWithSubtitles();
    }

    QString movie;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Outputs, SubtitleEndToEndTest, testing::Values("opengl", "software"));

TEST_P(SubtitleEndToEndTest, SubtitleBesideTheMovieIsShownCapturedAndMovedByItsCommands)
{
    EXPECT_TRUE(view().videoOutputDescription().startsWith(GetParam() == std::string("opengl") ? "OpenGL" : "software"));
    ASSERT_FALSE(showsSubtitleAt(0.5, 1000));
    const QImage without = screen();
    ASSERT_TRUE(showsSubtitleAt(1.5));
    QTest::qWait(200);
    const QRect area = subtitleRect();
    EXPECT_GT(area.center().y(), view().height() / 2);
    EXPECT_GT(changedPixels(screen(), without, area), 100);

    // The capture holds the subtitle with the picture.
    const QImage capture = view().getCurrentImage(false).scaled(view().size()).convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(changedPixels(capture, without, area), 100);

    // Bigger text makes a wider image.
    for (int i = 0; i < 4; ++i)
        commands().changeSubtitleFontSize(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return subtitleRect().width() > area.width() + 10; }, 5000));

    // At the picture's top it moves up.
    commands().setSubtitlePosition(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return subtitleRect().center().y() < view().height() / 2; }, 5000));

    // Later subtitles: at 0.2 s the one of 1.2 s shows.
    ASSERT_FALSE(showsSubtitleAt(0.2, 1000));
    commands().changeSubtitleSync(1);
    commands().changeSubtitleSync(1);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        view().currentTimeChanged();
        return view().subtitleFrame().width > 0;
    }, 5000));
}

INSTANTIATE_TEST_SUITE_P(Outputs, MatroskaSubtitleEndToEndTest, testing::Values("opengl", "software"));

TEST_P(MatroskaSubtitleEndToEndTest, SubtitleInsideTheMovieIsDrawnAndItemsReadLaterShowWhilePaused)
{
    EXPECT_EQ(view().subtitle()->trackName(), "Subtitle Track");
    ASSERT_FALSE(showsSubtitleAt(0.5, 1000));
    const QImage without = screen();
    ASSERT_TRUE(showsSubtitleAt(1.5));
    QTest::qWait(200);
    EXPECT_GT(changedPixels(screen(), without, subtitleRect()), 100);
    // The load's end takes the indicator down.
    QTRY_COMPARE_WITH_TIMEOUT(controller->subtitleLoading().loadingTime(), 0.0f, 5000);

    // Paused where nothing shows, an item the loading thread adds there is drawn at its next
    // report, without a seek.
    ASSERT_FALSE(showsSubtitleAt(4.2, 1000));
    // The seek's message has gone, and its last redraw with it.
    QTest::qWait(int(view().messageHideInterval() * 1000) + 300);
    view().subtitle()->addString(SubtitleText("READ LATER"), 4.0f, 4.6f);
    const auto observer = controller->subtitleLoading().observer();
    const void* const load = this;
    std::thread([observer, load] {
        observer->subtitleTrackWillLoad(load);
        observer->subtitleTrackIsLoading(load, 4.6f);
    }).join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view().subtitleFrame().width > 0; }, 5000));
    EXPECT_GT(controller->subtitleLoading().loadingTime(), 4.5f);
    std::thread([observer, load] { observer->subtitleTrackDidLoad(load); }).join();
    QTRY_COMPARE_WITH_TIMEOUT(controller->subtitleLoading().loadingTime(), 0.0f, 5000);
}
