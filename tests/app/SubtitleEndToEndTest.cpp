#include "app/AppController.h"
#include "app/EngineMovieFactory.h"
#include "app/SubtitleCommands.h"
#include "movie/MMovie.h"
#include "prefs/UserDefaults.h"
#include "ui/MainWindow.h"
#include "view/MMovieView.h"

#include "LaunchedController.h"
#include "SampleRecording.h"
#include "TempDir.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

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

// A SubRip file beside a recording, played on each picture output as a user would.
class SubtitleEndToEndTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        const std::filesystem::path recording = folder.path() / "card/evt0_20261215_081502_F_0001.avi";
        ASSERT_TRUE(makeRecording(recording, {"--seconds", "5"}));
        std::ofstream(folder.path() / "card/evt0_20261215_081502_F_0001.srt") << "1\n00:00:01,000 --> 00:00:03,000\nSUBTITLE ON THE PICTURE\n";
        defaults = makeTestDefaults(folder.path() / "prefs.ini");
        defaults->setString("VideoOutput", GetParam());
        controller = makeLaunchedController(*defaults, factory);
        controller->mainWindow()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->mainWindow()));
        ASSERT_TRUE(controller->openFile(QString::fromStdString((folder.path() / "card").string())));
        controller->doubleClickTableViewRow(0);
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
