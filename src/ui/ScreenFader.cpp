/*
 * Covers the given screens with black top-level windows and fades them together. The window list
 * doubles as the state: fadeOut() fills it, fadeIn() empties it, and each returns early when there
 * is nothing to change. Timed fades block in animateOpacity() on a nested event loop.
 */
#include "ui/ScreenFader.h"

#include <QEventLoop>
#include <QScreen>
#include <QVariantAnimation>
#include <QWidget>

ScreenFader::ScreenFader(QList<QScreen*> screens, QObject* parent)
    : QObject(parent)
    , _screens(std::move(screens))
{
}

// Defined here because deleting the windows through unique_ptr needs the complete QWidget type.
ScreenFader::~ScreenFader() = default;

void ScreenFader::fadeOut(double duration)
{
    if (isBlack())
        return;
    for (QScreen* screen : _screens) {
        auto window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool
                                                             | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->setStyleSheet(QStringLiteral("background: black;"));
        window->setGeometry(screen->geometry());
        window->setWindowOpacity(duration > 0 ? 0.0 : 1.0);
        window->show();
        // isBlack() turns true here, before the fade has run, so a fadeOut() arriving from the
        // nested event loop does nothing.
        mFadeWindows.push_back(std::move(window));
    }
    if (duration > 0)
        animateOpacity(0.0, 1.0, duration);
}

void ScreenFader::fadeIn(double duration)
{
    if (!isBlack())
        return;
    if (duration > 0)
        animateOpacity(1.0, 0.0, duration);
    // The windows go last, as the animation still needs them to fade.
    mFadeWindows.clear();
}

void ScreenFader::animateOpacity(double from, double to, double duration)
{
    QVariantAnimation animation;
    animation.setStartValue(from);
    animation.setEndValue(to);
    animation.setDuration(int(duration * 1000));
    connect(&animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        for (const auto& window : mFadeWindows)
            window->setWindowOpacity(value.toDouble());
    });
    QEventLoop loop;
    connect(&animation, &QVariantAnimation::finished, &loop, &QEventLoop::quit);
    animation.start();
    // Timers and repaints go on during the fade, while user input waits until it is over.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
