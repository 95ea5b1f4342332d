#pragma once

class QWidget;

// Keeps a top-level window above all others, or lets it go back to the normal level. A shown
// window changes level in place where the platform can (X11 window-manager state); Qt would
// otherwise re-make it, which makes it flash.
void setWindowStaysOnTop(QWidget* window, bool onTop);
bool windowStaysOnTop(const QWidget* window);
