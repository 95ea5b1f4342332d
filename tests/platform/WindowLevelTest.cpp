/*
 * Switches a visible window between staying on top and normal, and checks that this happens in
 * place. An event filter counts hide events, and the native window handle is compared before and
 * after.
 */
#include "platform/WindowLevel.h"

#include <QEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Counts the times the window is taken off the screen.
class HideCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        hides += event->type() == QEvent::Hide;
        // Lets every event travel on to the window, so counting does not change its behaviour.
        return false;
    }
    int hides = 0;
};

} // namespace

TEST(WindowLevel, AShownWindowChangesLevelWithoutBeingHidden)
{
    QWidget window;
    // Set before the first show, so the flag is also tested on a window not yet on screen.
    setWindowStaysOnTop(&window, true);
    EXPECT_TRUE(windowStaysOnTop(&window));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    HideCounter counter;
    window.installEventFilter(&counter);
    const QWindow* handle = window.windowHandle();

    setWindowStaysOnTop(&window, false);
    EXPECT_FALSE(windowStaysOnTop(&window));
    EXPECT_FALSE(handle->flags().testFlag(Qt::WindowStaysOnTopHint));
    setWindowStaysOnTop(&window, true);
    EXPECT_TRUE(handle->flags().testFlag(Qt::WindowStaysOnTopHint));
    // The same handle means the native window was kept and not created anew.
    EXPECT_EQ(window.windowHandle(), handle);
    EXPECT_EQ(counter.hides, 0);
    EXPECT_TRUE(window.isVisible());
}
