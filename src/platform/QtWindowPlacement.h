#pragma once

#include "platform/WindowPlacement.h"

// Window requests through Qt's window flags and states; the window manager carries them out.
class QtWindowPlacement : public WindowPlacement {
public:
    void setLevel(QWidget* window, WindowLevel level) override;
    WindowLevel level(const QWidget* window) const override;
    void showCovering(QWidget* window, QScreen* screen) override;
    void showAt(QWidget* window, const QRect& frame) override;
    void setFrame(QWidget* window, const QRect& frame) override;
    void activate(QWidget* window) override;
    void hide(QWidget* window) override;
    bool canKeepBelowOthers() const override;
};
