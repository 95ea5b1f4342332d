/*
 * Drives a launched controller in and out of full screen and desktop background, then checks which
 * window holds the movie view, what message it shows and which menu items are checked. A fake
 * placement takes the window requests: it applies those that show, hide or cover and records
 * levels, frames and activations. Its two hooks run in the middle of a change, so a test can look
 * at the view or call the controller back at that moment. The fixture waits for a movie before a
 * test body runs, so tests begin with the view in the main window.
 */
#include "app/AppController.h"
#include "platform/WindowPlacement.h"
#include "prefs/UserDefaults.h"
#include "ui/FullScreener.h"
#include "ui/FullWindow.h"
#include "ui/MainWindow.h"
#include "ui/MenuAction.h"
#include "view/MMovieView.h"

#include "FakeMovie.h"
#include "LaunchedController.h"
#include "TempDir.h"

#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include <functional>
#include <map>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Records the window requests and carries out the few a test looks at, without a window
// manager.
class FakePlacement : public WindowPlacement {
public:
    void setLevel(QWidget* window, WindowLevel level) override { levels[window] = level; }
    WindowLevel level(const QWidget* window) const override
    {
        // A window that was never given a level counts as Normal, and the lookup adds no entry for
        // it.
        const auto found = levels.find(window);
        return found == levels.end() ? WindowLevel::Normal : found->second;
    }
    void showCovering(QWidget* window, QScreen* screen) override
    {
        // Counted so that a test can show that a repeated begin does not cover the screen again.
        ++coverings;
        window->setGeometry(screen->geometry());
        window->show();
        // Runs once the covering window is shown but before the caller gets control back, so the
        // hook sees a change half done. An empty std::function throws when called, hence the
        // check.
        if (duringChange)
            duringChange();
    }
    void showAt(QWidget* window, const QRect& frame) override
    {
        window->setGeometry(frame);
        window->show();
    }
    // The frame is only recorded and the window keeps its geometry, so tests must read the request
    // from the list.
    void setFrame(QWidget* window, const QRect& frame) override { frames.push_back({window, frame}); }
    void activate(QWidget* window) override { activated = window; }
    void hide(QWidget* window) override
    {
        // Runs while the window is still shown, so the hook can tell where the view is before the
        // window goes.
        if (beforeHide)
            beforeHide();
        window->hide();
    }
    bool canKeepBelowOthers() const override { return belowOthers; }

    // Holds the last level asked for by window. The pointers serve as keys and are not owned.
    std::map<const QWidget*, WindowLevel> levels;
    std::vector<std::pair<QWidget*, QRect>> frames;
    QWidget* activated = nullptr;
    int coverings = 0;
    bool belowOthers = true;
    std::function<void()> duringChange;
    std::function<void()> beforeHide;
};

class ScreenModesTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder.write("card/evt0_a_1_c_d.avi");
        defaults = makeTestDefaults(folder.path() / "prefs.ini");
        defaults->setInteger("FullScreenEffect", 0);
        controller = makeLaunchedController(*defaults, factory);
        auto fake = std::make_unique<FakePlacement>();
        // The raw pointer is taken before the move, since the controller then owns the placement.
        // It must not be used after the controller is gone.
        placement = fake.get();
        controller->setWindowPlacement(std::move(fake));
        window().show();
        // Read once the window is shown and before any mode begins, as the geometry to which the
        // view must return.
        viewPlace = view().geometry();
        ASSERT_TRUE(controller->openFile(QString::fromStdString((folder.path() / "card").string())));
        controller->doubleClickTableViewRow(0);
        // The wait keeps the event loop running for up to 3000 ms, so a movie delivered by a later
        // event still arrives.
        QTRY_VERIFY_WITH_TIMEOUT(controller->movie() != nullptr, 3000);
    }

    MainWindow& window() const { return *controller->mainWindow(); }
    MMovieView& view() const { return *window().movieView(); }
    // Null while neither mode is on, because the full window is reached through the full screener.
    QWidget* fullWindow() const
    {
        return controller->fullScreener() ? controller->fullScreener()->fullWindow() : nullptr;
    }
    // The state after both modes have ended: no full screener is left and the view is back in its
    // old place. isVisibleTo asks whether the view would show along with the main window, so a
    // view left hidden by itself fails.
    void expectViewBackInMainWindow() const
    {
        EXPECT_EQ(controller->fullScreener(), nullptr);
        EXPECT_EQ(view().window(), &window());
        EXPECT_EQ(view().geometry(), viewPlace);
        EXPECT_TRUE(view().isVisibleTo(&window()));
    }
    QAction* item(QMenu* menu, MenuAction action, int tag) const { return menuItemWithAction(menu, action, tag); }

    // Members are destroyed from the last to the first, so the controller goes before the factory
    // and the defaults it was made with.
    TempDir folder;
    std::unique_ptr<UserDefaults> defaults;
    FakeMovieFactory factory;
    std::unique_ptr<AppController> controller;
    FakePlacement* placement = nullptr;
    QRect viewPlace;
};

TEST_F(ScreenModesTest, FullScreenTakesTheViewOverTheWindowsScreenAndGivesItBack)
{
    // The picture goes on in a shown window while the other one comes up or goes.
    std::vector<QWidget*> viewWindows;
    placement->duringChange = [&] { viewWindows.push_back(view().window()); };
    placement->beforeHide = [&] { viewWindows.push_back(view().window()); };
    // Switched on first, so that the test can see it suspended in full screen and restored
    // afterwards.
    controller->setAlwaysOnTopEnabled(true);
    controller->fullScreenAction();
    ASSERT_TRUE(controller->isFullScreen());
    EXPECT_FALSE(controller->isDesktopBackground());
    EXPECT_EQ(view().window(), fullWindow());
    EXPECT_EQ(fullWindow()->geometry(), window().screen()->geometry());
    EXPECT_EQ(view().geometry(), fullWindow()->rect());
    EXPECT_FALSE(window().alwaysOnTop());

    // A second begin makes no second controller.
    FullScreener* screener = controller->fullScreener();
    controller->beginFullScreen();
    EXPECT_EQ(controller->fullScreener(), screener);
    EXPECT_EQ(placement->coverings, 1);

    controller->fullScreenAction();
    expectViewBackInMainWindow();
    EXPECT_TRUE(window().alwaysOnTop());
    EXPECT_EQ(placement->activated, &window());
    // One entry comes from the single covering and the other from the single hide. Both times the
    // view was in the main window.
    EXPECT_EQ(viewWindows, (std::vector<QWidget*>{&window(), &window()}));
}

TEST_F(ScreenModesTest, DesktopBackgroundKeepsItsControllerThroughFullScreen)
{
    controller->desktopBackgroundAction();
    ASSERT_TRUE(controller->isDesktopBackground());
    // Kept to show that the same object serves both modes and is not replaced on the way in or out
    // of full screen.
    FullScreener* screener = controller->fullScreener();
    EXPECT_EQ(placement->level(fullWindow()), WindowLevel::Desktop);
    EXPECT_EQ(view().window(), fullWindow());

    controller->fullScreenAction();
    EXPECT_TRUE(controller->isFullScreen());
    EXPECT_EQ(placement->level(fullWindow()), WindowLevel::Normal);
    EXPECT_EQ(controller->fullScreener(), screener);

    // Ending full screen returns to the mode it was started from, so the view stays in the full
    // window here.
    controller->fullScreenAction();
    EXPECT_TRUE(controller->isDesktopBackground());
    EXPECT_EQ(controller->fullScreener(), screener);
    EXPECT_EQ(view().window(), fullWindow());

    controller->desktopBackgroundAction();
    expectViewBackInMainWindow();
}

TEST_F(ScreenModesTest, RequestsDuringAChangeAreDropped)
{
    int nested = 0;
    // These calls arrive while beginFullScreen is still inside showCovering. If one got through,
    // the mode would end or change under the running call, or a second covering would raise the
    // counter above 1.
    placement->duringChange = [this, &nested] {
        ++nested;
        controller->endFullScreen();
        controller->beginDesktopBackground();
        controller->fullScreenAction();
    };
    controller->beginFullScreen();
    EXPECT_EQ(nested, 1);
    EXPECT_TRUE(controller->isFullScreen());
    // The hook refers to a local counter, so it is cleared before that counter goes out of scope.
    placement->duringChange = nullptr;
    controller->endFullScreen();
    expectViewBackInMainWindow();
}

TEST_F(ScreenModesTest, NothingWithoutAMovieOrWhereWindowsCannotStayBelow)
{
    // The refusal leaves no full screener behind and tells the user why through the view's
    // message.
    placement->belowOthers = false;
    controller->desktopBackgroundAction();
    EXPECT_EQ(controller->fullScreener(), nullptr);
    EXPECT_EQ(view().message(), "Desktop Background needs an X11 session");

    controller->closeMovie();
    controller->fullScreenAction();
    controller->beginFullScreen();
    // Ending a mode that never began must also be harmless, with no full screener to act on.
    controller->endDesktopBackground();
    EXPECT_EQ(controller->fullScreener(), nullptr);
}

TEST_F(ScreenModesTest, TheEndOfThePlaylistLeavesFullScreen)
{
    controller->beginFullScreen();
    controller->playlistEnded();
    expectViewBackInMainWindow();
}

TEST_F(ScreenModesTest, ModifiersChooseTheFillAsFullScreenBegins)
{
    view().setFullScreenFill(2);
    // Control with Meta leaves the fill at 2, while Meta with Alt, further down, selects fill 1
    // and reports it.
    controller->beginFullScreen(Qt::ControlModifier | Qt::MetaModifier);
    EXPECT_EQ(view().fullScreenFill(), 2);
    controller->endFullScreen();
    controller->beginFullScreen(Qt::MetaModifier | Qt::AltModifier);
    EXPECT_EQ(view().fullScreenFill(), 1);
    EXPECT_EQ(view().message(), "Full Screen Fill: Fill");
}

TEST_F(ScreenModesTest, FillUnderscanAndAspectReportThemselvesAndCheckTheirItems)
{
    QMenu* fills = window()._fullScreenFillMenu;
    // A picture of no size is no wide movie: only the standard movies' fill applies.
    controller->setFullScreenFill(2, true);
    EXPECT_EQ(view().fullScreenFill(), 0);
    controller->setFullScreenFill(1, false);
    EXPECT_EQ(view().message(), "Full Screen Fill: Fill");
    EXPECT_TRUE(item(fills, MenuAction::fullScreenFillAction, 1)->isChecked());
    EXPECT_FALSE(item(fills, MenuAction::fullScreenFillAction, 0)->isChecked());

    // Passing -1 asks for the next fill: 0 goes to 1, 1 to 2 and 2 back to 0. A value outside the
    // range, such as 7, starts again at 0.
    const struct {
        int current;
        int next;
    } steps[] = {{0, 1}, {1, 2}, {2, 0}, {7, 0}};
    for (const auto& step : steps) {
        view().setFullScreenFill(step.current);
        controller->fullScreenFillAction(-1);
        EXPECT_EQ(view().fullScreenFill(), step.next) << step.current;
    }

    QAction* underScan = item(fills, MenuAction::fullScreenUnderScanAction, 3);
    controller->setFullScreenUnderScan(2.5f);
    EXPECT_EQ(view().message(), "Underscan 2.5 %");
    EXPECT_TRUE(underScan->isChecked());
    // The table's last row left the fill at 0. Closing the movie clears that item's mark, but the
    // underscan item keeps its own.
    controller->closeMovie();
    EXPECT_TRUE(underScan->isChecked());
    EXPECT_FALSE(item(fills, MenuAction::fullScreenFillAction, 0)->isChecked());
    controller->setFullScreenUnderScan(0);
    EXPECT_EQ(view().message(), "Underscan Never");
    EXPECT_FALSE(underScan->isChecked());
}

TEST_F(ScreenModesTest, AspectRatioReplacesTheWindowAndChecksItsItem)
{
    QMenu* ratios = window()._aspectRatioMenu;
    controller->setAspectRatio(3);
    EXPECT_EQ(controller->aspectRatio(), 3);
    EXPECT_EQ(view().message(), "Aspect Ratio: 16:9");
    EXPECT_TRUE(item(ratios, MenuAction::aspectRatioAction, 3)->isChecked());
    EXPECT_FALSE(item(ratios, MenuAction::aspectRatioAction, 0)->isChecked());
    // A new ratio also asks for a new frame for the main window, which the fake lists without
    // applying it.
    ASSERT_FALSE(placement->frames.empty());
    EXPECT_EQ(placement->frames.back().first, &window());
    // An unknown code is named by the last item.
    controller->setAspectRatio(9);
    EXPECT_EQ(view().message(), "Aspect Ratio: 2.35:1");
}

TEST_F(ScreenModesTest, MagnificationInFullScreenFixesThePictureSize)
{
    controller->beginFullScreen();
    controller->movieSizeAction(0);
    EXPECT_DOUBLE_EQ(view().movieRect().width, 375);
    EXPECT_DOUBLE_EQ(view().movieRect().height, 361.5);
    // Size 0 gave the picture fixed measures; size 3 ties its width to the view's again.
    controller->movieSizeAction(3);
    EXPECT_DOUBLE_EQ(view().movieRect().width, view().width());
    controller->endFullScreen();
    expectViewBackInMainWindow();
}

} // namespace
