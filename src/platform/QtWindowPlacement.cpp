#include "platform/QtWindowPlacement.h"

#include "platform/WindowLevel.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {
constexpr int kExposeWaitMs = 500;
constexpr int kExposePollMs = 5;

// The window manager maps a window a while after it is asked to; until then nothing in it
// is drawn. The event loop runs meanwhile, so the other windows keep drawing.
void waitUntilExposed(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    if (!handle || handle->isExposed())
        return;
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (handle->isExposed() || waited.hasExpired(kExposeWaitMs))
            loop.quit();
    });
    poll.start(kExposePollMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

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
    waitUntilExposed(window);
}

void QtWindowPlacement::showAt(QWidget* window, const QRect& frame)
{
    window->setWindowState(window->windowState() & ~Qt::WindowFullScreen);
    window->setGeometry(frame);
    window->show();
    waitUntilExposed(window);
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
