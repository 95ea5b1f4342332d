#include "platform/QtWindowPlacement.h"

#include "platform/WindowLevel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

void QtWindowPlacement::setLevel(QWidget* window, WindowLevel level)
{
    setWindowLevel(window, level);
}

WindowLevel QtWindowPlacement::level(const QWidget* window) const
{
    return windowLevel(window);
}

void QtWindowPlacement::showCovering(QWidget* window, QScreen* screen)
{
    // The window manager covers the screen the window is on: place it there first.
    if (screen) {
        window->setGeometry(screen->geometry());
        if (window->windowHandle())
            window->windowHandle()->setScreen(screen);
    }
    window->showFullScreen();
}

void QtWindowPlacement::showAt(QWidget* window, const QRect& frame)
{
    window->setWindowState(window->windowState() & ~Qt::WindowFullScreen);
    window->setGeometry(frame);
    window->show();
}

void QtWindowPlacement::setFrame(QWidget* window, const QRect& frame)
{
    window->setGeometry(frame);
}

void QtWindowPlacement::activate(QWidget* window)
{
    window->raise();
    window->activateWindow();
}

void QtWindowPlacement::hide(QWidget* window)
{
    window->hide();
}

bool QtWindowPlacement::canKeepBelowOthers() const
{
    return QGuiApplication::platformName() != QLatin1String("wayland");
}
