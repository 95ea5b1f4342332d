#pragma once

#include "platform/WindowPlacement.h"

class QWidget;

// Puts a top-level window at a level. A shown window changes level in place where the
// platform can (X11 window-manager state); Qt would otherwise re-make it, which makes it flash.
void setWindowLevel(QWidget* window, WindowLevel level);
WindowLevel windowLevel(const QWidget* window);
void setWindowStaysOnTop(QWidget* window, bool onTop);
bool windowStaysOnTop(const QWidget* window);
