#pragma once

#include <QRect>

class QScreen;
class QWidget;

// Where a top-level window stands among the others.
enum class WindowLevel {
    Normal,
    // Above all normal windows (always on top).
    Top,
    // Below all others, over the desktop only, out of the task bar.
    Desktop,
};

// The window requests of the screen modes, so that the modes can be driven and checked
// without a window manager. Rectangles are in Qt's screen coordinates.
class WindowPlacement {
public:
    virtual ~WindowPlacement() = default;

    virtual void setLevel(QWidget* window, WindowLevel level) = 0;
    virtual WindowLevel level(const QWidget* window) const = 0;
    // The two shows return once the window is on the screen (or after half a second), the
    // event loop running meanwhile.
    // Shown borderless over the whole of the screen (menus, panels and task bar too).
    virtual void showCovering(QWidget* window, QScreen* screen) = 0;
    // Shown at the frame, out of any covering state.
    virtual void showAt(QWidget* window, const QRect& frame) = 0;
    virtual void setFrame(QWidget* window, const QRect& frame) = 0;
    // Made the key window and put in front of the others of its level.
    virtual void activate(QWidget* window) = 0;
    virtual void hide(QWidget* window) = 0;
    // False where windows cannot be kept below all others (a Wayland session).
    virtual bool canKeepBelowOthers() const = 0;
};
