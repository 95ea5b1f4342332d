#pragma once

#include <QObject>
#include <QRect>
#include <QUrl>

#include <functional>
#include <memory>

class FullNavDelegate;
struct FullNavRoot;
class FullWindow;
class MainWindow;
class MMovieView;
class PlayPanel;
class QScreen;
class ScreenFader;
class WindowPlacement;

// How the screen modes change, from the user defaults.
struct FullScreenOptions {
    // 0 none, 1 fade through black, 2 the picture grows from its place to the screen.
    int effect = 0;
    // Other screens go black while in full screen.
    bool blackScreens = false;
    bool usePlayPanel = true;
};

// Moves the movie view between the main window and a window covering the main window's
// screen, for full screen and for the desktop background, with the chosen transition. Lives
// while one of the modes is on.
class FullScreener : public QObject {
    Q_OBJECT
public:
    static constexpr double kFadeDuration = 0.5;
    static constexpr double kBlackScreensDuration = 0.25;
    static constexpr int kAnimationMs = 250;
    static constexpr double kNavigationFadeDuration = 1.0;

    FullScreener(MainWindow& mainWindow, PlayPanel& playPanel, WindowPlacement& placement, FullScreenOptions options);
    ~FullScreener() override;

    FullWindow* fullWindow() const { return _fullWindow.get(); }
    int effect() const { return _effect; }
    bool hasBlackScreenFader() const { return _blackScreenFader != nullptr; }
    void setMovieURL(const QUrl& url);

    bool isFullScreen() const { return mAttached && !isDesktopBackground() && !isNavigating(); }
    bool isDesktopBackground() const;
    bool isNavigation() const;
    bool isNavigating() const;
    bool isPreviewing() const;

    void beginFullScreen();
    void endFullScreen();
    void beginDesktopBackground();
    void endDesktopBackground();
    // The folder browser over the screen, the movie view as its preview.
    void beginNavigation(const FullNavRoot& root, FullNavDelegate& delegate);
    void endNavigation();
    void selectUpper();
    void selectLower();
    void selectCurrent(const QUrl& movieURL);
    void openCurrent();
    // The play panel goes first; false when there was nothing to close.
    bool closeCurrent();
    bool canCloseCurrent() const;
    void beginBlackScreens();
    void endBlackScreens();
    void autoHidePlayPanel();

private:
    void attach();
    void detach();
    void showCovering();
    // Runs the change with the picture paused and the main window's screen black around it.
    void fadeAround(const std::function<void()>& change, double duration = kFadeDuration);
    void animateMovieView(const QRect& from, const QRect& to);
    QRect fullMovieRect() const;

    MainWindow& _mainWindow;
    MMovieView& _movieView;
    PlayPanel& _playPanel;
    WindowPlacement& mPlacement;
    QScreen* mScreen;
    std::unique_ptr<FullWindow> _fullWindow;
    std::unique_ptr<ScreenFader> _blackScreenFader;
    int _effect;
    bool mUsePlayPanel;
    bool mAttached = false;
    bool _fullScreenFromDesktopBackground = false;
    // The view's place in the main window, where it goes back.
    QRect _movieViewRect;
    // The view's frame on the screen, where the growing picture starts.
    QRect _restoreRect;
};
