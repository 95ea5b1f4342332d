#pragma once

#include <QList>
#include <QObject>

#include <memory>
#include <vector>

class QScreen;
class QWidget;

// Blacks out screens with a black window over each, faded in and out. A fade waits until it
// is done (the event loop runs meanwhile), so the change it hides happens in the dark.
class ScreenFader : public QObject {
    Q_OBJECT
public:
    explicit ScreenFader(QList<QScreen*> screens, QObject* parent = nullptr);
    ~ScreenFader() override;

    // Seconds; 0 blacks out at once. Does nothing while the screens are black already.
    void fadeOut(double duration);
    // Seconds; 0 at once. Does nothing unless the screens are black.
    void fadeIn(double duration);
    bool isBlack() const { return !mFadeWindows.empty(); }
    const std::vector<std::unique_ptr<QWidget>>& fadeWindows() const { return mFadeWindows; }

private:
    void animateOpacity(double from, double to, double duration);

    QList<QScreen*> _screens;
    std::vector<std::unique_ptr<QWidget>> mFadeWindows;
};
