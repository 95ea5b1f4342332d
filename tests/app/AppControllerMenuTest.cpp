/*
 * Drives an AppController with fake movies through its menus, keys and labels, and checks what the
 * window shows and what the movie receives. The fixture puts three recordings in a temporary
 * folder, and openRecording lists them and starts one by a double-click on its row. KeepAwakeTest
 * extends it with a private session bus, on which a fake screen saver service counts the calls the
 * controller's inhibitor makes. Results that arrive through timers or the event loop are waited
 * for, not read at once.
 */
#include "app/AppController.h"
#include "movie/MMovie.h"
#include "platform/ScreenSaverInhibitor.h"
#include "platform/WindowLevel.h"
#include "prefs/QVLanguageManager.h"
#include "prefs/UserDefaults.h"
#include "ui/MainWindow.h"
#include "ui/MenuAction.h"
#include "view/MMovieView.h"

#include "FakeMovie.h"
#include "FakeScreenSaver.h"
#include "PrivateSessionBus.h"
#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// controller is the last member and so is destroyed first, while the defaults and the factory it
// was built with still exist.
class AppControllerMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"evt0_a_1_c_d.avi", "evt0_a_2_c_d.avi", "evt0_a_3_c_d.avi"})
            folder.write(std::string("card/") + name);
        cardPath = QString::fromStdString((folder.path() / "card").string());
        defaults = std::make_unique<UserDefaults>(QString::fromStdString((folder.path() / "prefs.ini").string()));
        defaults->registerPelkarDefaults();
        defaults->setString("MapTileURLTemplate", QString());
        controller = std::make_unique<AppController>(*defaults, factory);
        controller->awakeFromNib();
        controller->applicationWillFinishLaunching();
    }

    MainWindow& window() const { return *controller->mainWindow(); }
    // The cast holds because the controller gets its movies from FakeMovieFactory; with no movie
    // open the result is null.
    FakeMovie* movie() const { return static_cast<FakeMovie*>(controller->movie()); }

    void showActiveWindow()
    {
        window().show();
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }

    void openRecording(int row = 0)
    {
        ASSERT_TRUE(controller->openFile(cardPath));
        controller->doubleClickTableViewRow(row);
        // The movie can appear after the double-click returns, so the event loop runs for up to 3
        // s until it does.
        QTRY_VERIFY_WITH_TIMEOUT(movie() != nullptr, 3000);
    }

    // Several items share one action and differ by tag: seekAction has 10, -10, -30 and 40 in
    // these tests.
    QAction* controlItem(MenuAction action, int tag) const
    {
        return menuItemWithAction(window().mMenuControl, action, tag);
    }

    TempDir folder;
    QString cardPath;
    std::unique_ptr<UserDefaults> defaults;
    FakeMovieFactory factory;
    std::unique_ptr<AppController> controller;
};

TEST_F(AppControllerMenuTest, OnTopOnlyWhilePlayingAndBelowAlerts)
{
    defaults->setBool("AlwaysOnTopOnPlaying", true);
    showActiveWindow();
    openRecording();
    ASSERT_NE(movie()->rate(), 0);
    // The preference and a playing movie are not enough: staying on top also needs the menu item
    // switched on.
    EXPECT_FALSE(windowStaysOnTop(&window()));

    controller->alwaysOnTopAction();
    EXPECT_TRUE(window().mActAlwaysOnTop->isChecked());
    EXPECT_EQ(window().movieView()->message(), "Keep on Top of All Other Windows (Apply on Playing Only)");
    EXPECT_TRUE(windowStaysOnTop(&window()));

    // playAction toggles: the first call pauses and takes the window down, the second plays and
    // puts it back up.
    controller->playAction();
    QTRY_VERIFY_WITH_TIMEOUT(!windowStaysOnTop(&window()), 2000);
    controller->playAction();
    QTRY_VERIFY_WITH_TIMEOUT(windowStaysOnTop(&window()), 2000);

    // An alert takes the window off the top until it is closed.
    controller->openFileAction();
    // With a recording open, openFileAction raises an alert, which gives the test its message box.
    QMessageBox* alert = window().findChild<QMessageBox*>();
    ASSERT_NE(alert, nullptr);
    EXPECT_FALSE(windowStaysOnTop(&window()));
    alert->accept();
    EXPECT_TRUE(windowStaysOnTop(&window()));

    controller->alwaysOnTopAction();
    EXPECT_EQ(window().movieView()->message(), "Don't keep on Top of All Other Windows");
    EXPECT_FALSE(windowStaysOnTop(&window()));
    EXPECT_FALSE(window().mActAlwaysOnTop->isChecked());
}

TEST_F(AppControllerMenuTest, HiddenControlMenuKeysFireOnlyWhileTheirItemIsEnabled)
{
    showActiveWindow();
    ASSERT_FALSE(window().mMenuControl->menuAction()->isVisible());
    QAction* next = controlItem(MenuAction::prevNextMovieAction, 1);
    ASSERT_NE(next, nullptr);
    QSignalSpy nextFired(next, &QAction::triggered);
    // No recordings listed yet: the next-recording key does nothing.
    QTest::keyClick(&window(), Qt::Key_PageDown);
    EXPECT_EQ(nextFired.size(), 0);
    EXPECT_TRUE(factory.opened.isEmpty());
    // Listing them enables it, though nothing has validated the menus since.
    ASSERT_TRUE(controller->openFile(cardPath));
    QTest::keyClick(&window(), Qt::Key_PageDown);
    EXPECT_EQ(nextFired.size(), 1);

    openRecording(0);

    QTest::keyClick(&window(), Qt::Key_Right);
    // The list holds each seek since the opening, so a size of 1 also shows that opening made
    // none.
    ASSERT_EQ(movie()->mSeeks.size(), 1u);
    EXPECT_FLOAT_EQ(movie()->mSeeks.front(), 5);

    // Subtitle steps need subtitles, which this movie has none of.
    QAction* nextSubtitle = controlItem(MenuAction::seekAction, 40);
    QSignalSpy subtitleFired(nextSubtitle, &QAction::triggered);
    QTest::keyClick(&window(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(subtitleFired.size(), 0);
    EXPECT_FALSE(nextSubtitle->isEnabled());

    QTest::keyClick(&window(), Qt::Key_Space);
    EXPECT_EQ(movie()->rate(), 0);
    // The item is now named for what it would do next, play; its text may change only after the
    // key press returns.
    QTRY_COMPARE_WITH_TIMEOUT(controlItem(MenuAction::playAction, 0)->text(),
                              QVLanguageManager::sharedInstance().userLanguageStringForStringTableWithKey("Play_space"), 2000);

    QTest::keyClick(&window(), Qt::Key_PageDown);
    EXPECT_EQ(factory.opened.size(), 2);
}

TEST_F(AppControllerMenuTest, SeekItemsCarryTheIntervalsAndReadOutsFollowTheMovie)
{
    // The second argument picks the items: 0 stands for the tags 10 and -10, 2 for the tag -30.
    // Fractions are cut, not rounded, so 7.9 reads as 7.
    controller->setSeekInterval(7.9, 0);
    controller->setSeekInterval(90, 2);
    EXPECT_EQ(controlItem(MenuAction::seekAction, 10)->text(), "Forward 7 sec.");
    EXPECT_EQ(controlItem(MenuAction::seekAction, -10)->text(), "Backward 7 sec.");
    EXPECT_EQ(controlItem(MenuAction::seekAction, -30)->text(), "Backward 90 sec.");

    EXPECT_FALSE(window()._decoderButton->isEnabled());
    EXPECT_EQ(window()._dataSizeBpsTextField->text(), "");
    openRecording();
    EXPECT_TRUE(window()._decoderButton->isEnabled());
    EXPECT_FALSE(window()._decoderButton->icon().isNull());
    EXPECT_EQ(window()._dataSizeBpsTextField->text(), "0.00 MB");
    controller->touchBtnStop();
    EXPECT_FALSE(window()._decoderButton->isEnabled());
    EXPECT_EQ(window()._dataSizeBpsTextField->text(), "");
}

TEST_F(AppControllerMenuTest, ClickOnTheRightTimeSwitchesBetweenRemainingTimeAndDuration)
{
    openRecording();
    QLabel* right = window()._rTimeTextField;
    // The fake movie is a minute long and at its start, so remaining time and duration differ only
    // by the minus sign.
    EXPECT_EQ(right->text(), "-00:01:00");
    QTest::mouseClick(right, Qt::LeftButton);
    EXPECT_EQ(right->text(), "00:01:00");
    EXPECT_TRUE(defaults->boolForKey("ViewDuration"));
    QTest::mouseClick(right, Qt::LeftButton);
    EXPECT_EQ(right->text(), "-00:01:00");
    EXPECT_FALSE(defaults->boolForKey("ViewDuration"));
}

class KeepAwakeTest : public AppControllerMenuTest {
protected:
    void SetUp() override
    {
        AppControllerMenuTest::SetUp();
        ASSERT_TRUE(bus.isRunning());
        // Service and inhibitor get a connection each, so their calls travel over the bus as
        // between two programs. The service is registered before the inhibitor exists, so no call
        // can come too early for it.
        service = std::make_unique<FakeScreenSaver>(bus.connect("keep-awake-service"));
        ASSERT_TRUE(service->isRegistered());
        controller->setScreenSaverInhibitor(std::make_unique<ScreenSaverInhibitor>(bus.connect("keep-awake-client")));
    }

    // Long enough for a tick of the one-second timer and its reply.
    static void waitForTick() { QTest::qWait(1400); }

    PrivateSessionBus bus;
    std::unique_ptr<FakeScreenSaver> service;
};

TEST_F(KeepAwakeTest, PlayingKeepsTheDisplayAwakeUntilPausedOrClosed)
{
    defaults->setBool("DeactivateScreenSaver", true);
    openRecording();
    EXPECT_TRUE(controller->isSystemActivityTimerActive());
    waitForTick();
    // At least one, since the wait holds one tick or, by timing, two; the inhibition itself is a
    // single cookie.
    EXPECT_GE(service->activityCalls, 1);
    EXPECT_EQ(service->activeCookies.size(), 1);

    controller->playAction();
    QTRY_VERIFY_WITH_TIMEOUT(service->activeCookies.isEmpty(), 2000);
    // Read only after the cookie is gone, then compared one tick later: a paused movie adds no
    // activity.
    const int activityWhilePlaying = service->activityCalls;
    waitForTick();
    EXPECT_EQ(service->activityCalls, activityWhilePlaying);

    controller->playAction();
    QTRY_COMPARE_WITH_TIMEOUT(service->activeCookies.size(), 1, 2000);
    controller->touchBtnStop();
    EXPECT_FALSE(controller->isSystemActivityTimerActive());
    QTRY_VERIFY_WITH_TIMEOUT(service->activeCookies.isEmpty(), 2000);
}

TEST_F(KeepAwakeTest, WithThePreferenceOffNothingIsAsked)
{
    openRecording();
    ASSERT_NE(movie()->rate(), 0);
    // A full tick must pass first, or zero calls would prove nothing.
    waitForTick();
    EXPECT_EQ(service->activityCalls, 0);
    EXPECT_EQ(service->inhibitCalls, 0);
}

} // namespace
