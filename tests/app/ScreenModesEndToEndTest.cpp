/*
 * Plays a real recording through the real engine under a window manager and switches the video
 * view between the main window and the full-screen, desktop background and navigation modes. The
 * tests check that the view moves to the new window and returns to its old place, that playback
 * goes on, and that quitting and closing work in the modes. A sampler notes the pictures shown, so
 * that those lost around a switch can be recorded. The window manager has to run before the main
 * window is shown, because sizes, stacking and close requests depend on it.
 */
#include "app/AppController.h"
#include "app/EngineMovieFactory.h"
#include "movie/MMovie.h"
#include "prefs/UserDefaults.h"
#include "ui/FullScreener.h"
#include "ui/FullWindow.h"
#include "ui/MainWindow.h"
#include "ui/PlayPanel.h"
#include "view/MMovieView.h"

#include "LaunchedController.h"
#include "SampleRecording.h"
#include "TempDir.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace {

// Matches the spacing of the pictures in the sample, and turns gaps in time into counts of
// pictures.
constexpr double kFrameDuration = 1.0 / 30;

// Times of the pictures the view showed, sampled far more often than pictures come.
class ShownPictures {
public:
    // Keeps a reference, so the view must outlive the sampler. Sampling runs on the event loop and
    // stands still while something blocks it.
    explicit ShownPictures(const MMovieView& view)
        : mView(view)
    {
        mTimer.setInterval(2);
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            // The same picture is seen on many ticks; the set keeps its time once and in order.
            if (const MImageRef image = mView.shownImage())
                mTimes.insert(image->time());
        });
        mTimer.start();
    }
    // Pictures missing between the first and last shown in [from, to).
    int missedBetween(double from, double to) const
    {
        // Pictures at 1.0 and 1.1 seconds are 0.1 * 30 = 3 steps apart, so 2 are missing. Times
        // closer than half a step round to 0 and would give -1, hence the floor at 0. With fewer
        // than two pictures in range the result is 0.
        int missed = 0;
        std::optional<double> previous;
        for (double time : mTimes) {
            if (time < from || time >= to)
                continue;
            if (previous)
                missed += std::max(0, int(std::lround((time - *previous) / kFrameDuration)) - 1);
            previous = time;
        }
        return missed;
    }

private:
    const MMovieView& mView;
    QTimer mTimer;
    std::set<double> mTimes;
};

// Each mode is entered and left by the same action.
struct ScreenMode {
    const char* name;
    void (AppController::*toggle)();
};
const ScreenMode kScreenModes[] = {
    {"full screen", &AppController::fullScreenAction},
    {"desktop background", &AppController::desktopBackgroundAction},
    {"full-screen navigation", &AppController::fullNavigationAction},
};

// Brings up openbox, a 15 second recording and a controller with the first row opened, and
// remembers where the view sits in the main window.
class ScreenModesEndToEndTest : public testing::Test {
protected:
    void SetUp() override
    {
        const QString openbox = QStandardPaths::findExecutable("openbox");
        ASSERT_FALSE(openbox.isEmpty()) << "openbox is installed by scripts/install-deps.sh";
        windowManager.start(openbox, {"--sm-disable"});
        ASSERT_TRUE(windowManager.waitForStarted());
        // A started process is not yet a managing one; the wait gives openbox time to take over
        // the display.
        QTest::qWait(1000);
        ASSERT_TRUE(makeRecording(folder.path() / "card/evt0_20261215_081502_F_0001.avi", {"--seconds", "15", "--size", "640x360"}));
        defaults = makeTestDefaults(folder.path() / "prefs.ini");
        controller = makeLaunchedController(*defaults, factory);
        window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
        ASSERT_TRUE(controller->openFile(QString::fromStdString((folder.path() / "card").string())));
        controller->doubleClickTableViewRow(0);
        QTRY_VERIFY_WITH_TIMEOUT(controller->movie() != nullptr, 3000);
        // Taken before any mode is entered, as the place the view has to come back to.
        viewPlace = view().geometry();
    }

    void TearDown() override
    {
        // The controller closes its windows while the window manager still runs.
        controller.reset();
        windowManager.terminate();
        windowManager.waitForFinished(3000);
    }

    MainWindow& window() const { return *controller->mainWindow(); }
    // The navigation mode is given its preference and a folder to browse; tests that go through
    // all the modes call this first.
    void allowFullNavigation()
    {
        defaults->setBool("FullNavUse", true);
        defaults->setString("FullNavPath", QString::fromStdString((folder.path() / "card").string()));
    }
    MMovieView& view() const { return *window().movieView(); }

    static void saveScreen(const QString& name)
    {
        const QString dir = qEnvironmentVariable("DASHVIEW_BINARY_DIR", QDir::tempPath()) + "/screenshots";
        QDir().mkpath(dir);
        // Grabs the whole screen, not one widget, so the shot includes what the window manager and
        // other windows draw.
        QGuiApplication::primaryScreen()->grabWindow(0).save(dir + '/' + name + ".png");
    }

    void expectViewBackInPlace() const
    {
        EXPECT_EQ(controller->fullScreener(), nullptr);
        EXPECT_EQ(view().window(), &window());
        EXPECT_EQ(view().geometry(), viewPlace);
    }

    QProcess windowManager;
    TempDir folder;
    std::unique_ptr<UserDefaults> defaults;
    EngineMovieFactory factory;
    std::unique_ptr<AppController> controller;
    QRect viewPlace;
};

TEST_F(ScreenModesEndToEndTest, FullScreenAndDesktopBackgroundRoundTripsWhilePlaying)
{
    // Made before playback gets going, so pictures from before the first switch are known too.
    ShownPictures shown(view());
    ASSERT_TRUE(playUntil(*controller, 1.5, 8000));
    const QRect screen = window().screen()->geometry();
    // The second after a switch is sampled before anything else (a screenshot) holds the
    // event loop up; the pictures missed are recorded, not held to a bound here.
    const auto recordSecondAfter = [&](const char* name, double switchedAt) {
        // Waits by the movie's clock, not by real time, so that a full second of pictures is due
        // before the count.
        QTRY_VERIFY_WITH_TIMEOUT(controller->movie()->currentTime() >= switchedAt + 1.0, 3000);
        RecordProperty(name, shown.missedBetween(switchedAt, switchedAt + 1.0));
    };

    // Read before the click, so pictures lost during the switch itself fall inside the counted
    // second.
    const double enteredAt = controller->movie()->currentTime();
    QTest::mouseClick(window().mBtnFullScreen, Qt::LeftButton);
    ASSERT_TRUE(controller->isFullScreen());
    recordSecondAfter("missedEnteringFullScreen", enteredAt);
    // The same in full screen without a switch: what drawing the whole screen costs.
    recordSecondAfter("missedInFullScreen", enteredAt + 1.0);
    QWidget* full = controller->fullScreener()->fullWindow();
    // The window manager applies the size in its own time, so it is polled; the view is checked
    // afterwards, since it follows the window.
    QTRY_COMPARE_WITH_TIMEOUT(full->geometry(), screen, 3000);
    EXPECT_EQ(view().window(), full);
    EXPECT_EQ(view().geometry(), QRect(QPoint(), screen.size()));
    saveScreen("full-screen");
    // The picture fills the screen's width: the middle of each side is the picture, not black.
    const QImage grab = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    // Points 8 pixels in from the left and right edges. A grey value above 20 tells the picture
    // from black bars.
    for (const QPoint point : {QPoint(8, grab.height() / 2), QPoint(grab.width() - 8, grab.height() / 2)})
        EXPECT_GT(qGray(grab.pixel(point)), 20) << point.x();

    // The play panel comes with the pointer and goes a second after it stops.
    PlayPanel* panel = controller->playPanelIfMade();
    ASSERT_NE(panel, nullptr);
    // Entering the mode alone must not show the panel; the pointer has not moved yet.
    EXPECT_FALSE(panel->isVisible());
    // Two positions with a pause between them, so the second is a real movement even if the
    // pointer was already at the centre.
    QCursor::setPos(screen.center());
    QTest::qWait(100);
    QCursor::setPos(screen.center() + QPoint(40, 20));
    QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible(), 1000);
    saveScreen("full-screen-play-panel");
    // The limit is well above the one second of stillness, to allow for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), 3500);

    const double leftAt = controller->movie()->currentTime();
    QTest::keyClick(&view(), Qt::Key_Escape);
    expectViewBackInPlace();
    recordSecondAfter("missedLeavingFullScreen", leftAt);

    const double backgroundAt = controller->movie()->currentTime();
    controller->desktopBackgroundAction();
    ASSERT_TRUE(controller->isDesktopBackground());
    recordSecondAfter("missedEnteringDesktopBackground", backgroundAt);
    // Fetched again: leaving full screen ended the earlier screener, and the old pointer must not
    // be used.
    full = controller->fullScreener()->fullWindow();
    QTRY_COMPARE_WITH_TIMEOUT(full->geometry(), screen, 3000);
    EXPECT_TRUE(full->windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
    saveScreen("desktop-background");
    const double backgroundLeftAt = controller->movie()->currentTime();
    controller->desktopBackgroundAction();
    expectViewBackInPlace();
    recordSecondAfter("missedLeavingDesktopBackground", backgroundLeftAt);
    // Playback must have survived all four switches, not just the last.
    EXPECT_NE(controller->movie()->rate(), 0.0f);
}

TEST_F(ScreenModesEndToEndTest, CtrlQQuitsInEveryScreenMode)
{
    allowFullNavigation();
    // Counts triggers of the quit action itself, whichever window the key was sent to.
    QSignalSpy quits(window().mActQuit, &QAction::triggered);
    for (const ScreenMode& mode : kScreenModes) {
        SCOPED_TRACE(mode.name);
        (*controller.*mode.toggle)();
        ASSERT_NE(controller->fullScreener(), nullptr);
        QWidget* full = controller->fullScreener()->fullWindow();
        // Shortcuts depend on the active window, and activation goes through the window manager,
        // so the test waits for it before sending the key.
        full->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), full, 3000);
        const int before = int(quits.count());
        // The key goes where a user's would, to the focused widget, or to the window when nothing
        // has focus.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : full, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_EQ(quits.count(), before + 1);
        (*controller.*mode.toggle)();
        EXPECT_EQ(controller->fullScreener(), nullptr);
    }
}

TEST_F(ScreenModesEndToEndTest, TheWindowManagersCloseEndsEveryScreenModeAsTheWindowsCloseDoes)
{
    allowFullNavigation();
    const QString wmctrl = QStandardPaths::findExecutable("wmctrl");
    ASSERT_FALSE(wmctrl.isEmpty()) << "wmctrl is installed by scripts/install-deps.sh";
    // Watches the main window's signal although the close is sent to the mode's window: the
    // request has to be passed on.
    QSignalSpy closes(&window(), &MainWindow::closeRequested);
    for (const ScreenMode& mode : kScreenModes) {
        SCOPED_TRACE(mode.name);
        // Closing the window closes the recording; the next mode needs one.
        controller->doubleClickTableViewRow(0);
        QTRY_VERIFY_WITH_TIMEOUT(controller->movie() != nullptr, 3000);
        (*controller.*mode.toggle)();
        ASSERT_NE(controller->fullScreener(), nullptr);
        QWidget* full = controller->fullScreener()->fullWindow();
        QTRY_VERIFY_WITH_TIMEOUT(full->isVisible(), 3000);
        // Counted per mode, so that each one must add exactly one request.
        const int before = int(closes.count());
        // wmctrl takes the window by number with -i, here in hexadecimal, so no title has to
        // match.
        const QString id = QStringLiteral("0x%1").arg(full->winId(), 0, 16);
        // Asks the window manager to close the window, as its close button does, instead of
        // calling close() inside the process.
        ASSERT_EQ(QProcess::execute(wmctrl, {"-i", "-c", id}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(int(closes.count()), before + 1, 3000);
        EXPECT_EQ(controller->fullScreener(), nullptr);
        // Ending the mode is not enough; the recording is closed as well, as when the main window
        // is closed.
        EXPECT_EQ(controller->movie(), nullptr);
        // Shown again so that the next mode starts from a visible main window.
        window().show();
    }
}

} // namespace
