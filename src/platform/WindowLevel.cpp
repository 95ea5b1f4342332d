/*
 * Translates a window level into Qt's stays-on-top and stays-on-bottom hints and reads it back
 * from them. A change reaches a visible window through its existing handle, or through
 * setWindowFlags when the window type changes.
 */
#include "platform/WindowLevel.h"

#include <QWidget>
#include <QWindow>

void setWindowLevel(QWidget* window, WindowLevel level)
{
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, level == WindowLevel::Top);
    flags.setFlag(Qt::WindowStaysOnBottomHint, level == WindowLevel::Desktop);
    // A tool window stays out of the task bar and the window switcher.
    if (level == WindowLevel::Desktop)
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Tool;
    else if ((flags & Qt::WindowType_Mask) == Qt::Tool && window->windowFlags().testFlag(Qt::WindowStaysOnBottomHint))
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Window;
    // Setting flags again would hide or re-make the window for nothing.
    if (flags == window->windowFlags())
        return;
    QWindow* handle = window->windowHandle();
    const bool typeChanged = (flags & Qt::WindowType_Mask) != (window->windowFlags() & Qt::WindowType_Mask);
    if (!handle || !window->isVisible() || typeChanged) {
        // Read before setWindowFlags, which hides the widget; without the later show a visible
        // window would vanish.
        const bool shown = window->isVisible();
        window->setWindowFlags(flags);
        if (shown)
            window->show();
        return;
    }
    // Updates only the widget's own record, so windowLevel reads the new level; the handle then
    // carries the flags to the live window.
    window->overrideWindowFlags(flags);
    handle->setFlags(flags);
}

WindowLevel windowLevel(const QWidget* window)
{
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return WindowLevel::Top;
    if (window->windowFlags().testFlag(Qt::WindowStaysOnBottomHint))
        return WindowLevel::Desktop;
    return WindowLevel::Normal;
}

void setWindowStaysOnTop(QWidget* window, bool onTop)
{
    setWindowLevel(window, onTop ? WindowLevel::Top : WindowLevel::Normal);
}

bool windowStaysOnTop(const QWidget* window)
{
    return windowLevel(window) == WindowLevel::Top;
}
