#include "ui/DashboardView.h"
#include "ui/MainWindow.h"
#include "ui/SeekSlider.h"
#include "view/MMovieView.h"

#include <QMenuBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Every control keeps inside the content area; the picture takes what a low screen lacks.
TEST(MainWindowFit, LowScreensGetASmallerPictureWithEveryControlOnScreen)
{
    struct Case {
        QRect available;
        int screenHeight;
        bool fullHeight;
    } cases[] = {
        {{0, 0, 1920, 1050}, 1080, true},
        {{0, 0, 1280, 720}, 720, false},
        {{0, 27, 1280, 693}, 720, false}, // a 27-point panel along the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.available.height());
        MainWindow window;
        window.fitToScreen(c.available, c.screenHeight);
        const QWidget& central = *window.centralWidget();
        EXPECT_EQ(central.height() == 703, c.fullHeight);
        EXPECT_EQ(window.movieView()->height() == 420, c.fullHeight);
        // Title bar (assumed until the window is framed), menu bar and content fit the free height.
        EXPECT_LE(32 + window.menuBar()->sizeHint().height() + central.height(), c.available.height());
        EXPECT_GE(window.pos().y(), c.available.top()) << "the title bar is on the screen";
        for (const QWidget* child : central.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(central.rect().contains(child->geometry())) << child->metaObject()->className();
        EXPECT_LT(window.movieView()->geometry().bottom(), window._seekSlider->geometry().top());
        EXPECT_LT(window._seekSlider->geometry().bottom(), window.dashboardView()->geometry().top());
    }
}

} // namespace
