#include "platform/WindowLevel.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

TEST(WindowLevel, AShownWindowChangesLevelInPlace)
{
    QWidget window;
    setWindowStaysOnTop(&window, true);
    EXPECT_TRUE(windowStaysOnTop(&window));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QWindow* handle = window.windowHandle();

    setWindowStaysOnTop(&window, false);
    EXPECT_FALSE(windowStaysOnTop(&window));
    EXPECT_FALSE(handle->flags().testFlag(Qt::WindowStaysOnTopHint));
    setWindowStaysOnTop(&window, true);
    EXPECT_TRUE(handle->flags().testFlag(Qt::WindowStaysOnTopHint));
    // Not re-made: the same native window, never hidden.
    EXPECT_EQ(window.windowHandle(), handle);
    EXPECT_TRUE(window.isVisible());
}
