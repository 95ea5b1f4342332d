/*
 * Moves one movie view from the main window into a covering window and back, for full screen,
 * desktop background and folder browsing. The begin calls put the view there through attach and
 * the end calls bring it back through detach, except that full screen entered from the desktop
 * background returns to that background. The current mode is not stored but worked out from
 * mAttached, the covering window's level and its browser. The place to return to is read once in
 * the constructor, so the object has to be created while the view still sits in the main window.
 */
#include "ui/FullScreener.h"

#include "movie/MMovie.h"
#include "platform/WindowPlacement.h"
#include "ui/FullNavView.h"
#include "ui/FullWindow.h"
#include "ui/MainWindow.h"
#include "ui/PlayPanel.h"
#include "ui/ScreenFader.h"
#include "view/MMovieView.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>

namespace {
// Subtitles are not drawn at a stale place while the picture moves.
class SubtitlesHidden {
public:
    // Remembers the visibility before hiding, so subtitles that were already off stay off when the
    // guard goes. It must be a named local, or it would end at once.
    explicit SubtitlesHidden(MMovieView& view)
        : mView(view)
        , mVisible(view.subtitleVisible())
    {
        view.setSubtitleVisible(false);
    }
    ~SubtitlesHidden() { mView.setSubtitleVisible(mVisible); }

private:
    MMovieView& mView;
    bool mVisible;
};

QList<QScreen*> screensExcept(const QScreen* screen)
{
    QList<QScreen*> others = QGuiApplication::screens();
    // A null screen matches nothing, so all screens are returned then. The cast is needed only
    // because the list holds non-const pointers.
    others.removeAll(const_cast<QScreen*>(screen));
    return others;
}
} // namespace

FullScreener::FullScreener(MainWindow& mainWindow, PlayPanel& playPanel, WindowPlacement& placement,
                           FullScreenOptions options)
    : _mainWindow(mainWindow)
    , _movieView(*mainWindow.movieView())
    , _playPanel(playPanel)
    , mPlacement(placement)
    , mScreen(mainWindow.screen() ? mainWindow.screen() : QGuiApplication::primaryScreen())
    , _effect(options.effect)
    , mUsePlayPanel(options.usePlayPanel)
    , _movieViewRect(_movieView.geometry())
{
    _fullWindow = std::make_unique<FullWindow>(mScreen, &_playPanel);
    _fullWindow->setUsePlayPanel(mUsePlayPanel);
    _fullWindow->setWindowTitle(_mainWindow.windowTitle());
    // Queued: closing the main window ends the screen mode, and with it this window.
    connect(_fullWindow.get(), &FullWindow::closeRequested, &_mainWindow, &QWidget::close, Qt::QueuedConnection);
    // The growing picture is drawn at the screen's own scale only.
    if (_effect == 2 && mScreen && mScreen->devicePixelRatio() != 1.0)
        _effect = 0;
    // With a single screen there is nothing to blacken; no fader is made, and beginBlackScreens
    // and endBlackScreens then do nothing.
    if (options.blackScreens && QGuiApplication::screens().size() > 1)
        _blackScreenFader = std::make_unique<ScreenFader>(screensExcept(mScreen));
    _restoreRect = QRect(_movieView.mapToGlobal(QPoint(0, 0)), _movieView.size());
    _playPanel.setMovieWindow(_fullWindow.get());
    _playPanel.setMovieView(&_movieView);
}

FullScreener::~FullScreener()
{
    // The panel is only borrowed and was handed the covering window, so it must let go before that
    // window is destroyed with the members.
    _playPanel.orderOut();
    _playPanel.setMovieWindow(nullptr);
    _playPanel.setMovieView(nullptr);
    // Reached when no end call came first. Without it the movie view would be deleted along with
    // the covering window, as its child.
    if (mAttached)
        detach();
}

void FullScreener::setMovieURL(const QUrl& url)
{
    _fullWindow->setWindowTitle(url.isEmpty() ? _mainWindow.windowTitle() : url.fileName());
    _playPanel.setMovieURL(url);
    if (isNavigation() && !url.isEmpty())
        selectCurrent(url);
}

bool FullScreener::isDesktopBackground() const
{
    return mAttached && mPlacement.level(_fullWindow.get()) == WindowLevel::Desktop;
}

void FullScreener::attach()
{
    _fullWindow->setMovieView(&_movieView);
    mAttached = true;
}

void FullScreener::detach()
{
    // The view draws in the main window before the covering window goes, so the picture
    // never waits for a window to appear.
    _fullWindow->setNavView(nullptr);
    // Re-parented before setMovieView(nullptr), which would otherwise still find the view in the
    // covering window and leave it with no parent. Changing the parent hides a widget, hence the
    // show() below.
    _movieView.setParent(_mainWindow.centralWidget());
    _fullWindow->setMovieView(nullptr);
    _movieView.setGeometry(_movieViewRect);
    _movieView.setFullScreenState(false, false);
    _movieView.show();
    _movieView.updateMovieRect(true);
    mPlacement.hide(_fullWindow.get());
    _movieView.setFocus();
    mPlacement.activate(&_mainWindow);
    mAttached = false;
}

void FullScreener::showCovering()
{
    // A window coming from the desktop background still has the desktop level. It is also attached
    // already, so the view is not moved again.
    mPlacement.setLevel(_fullWindow.get(), WindowLevel::Normal);
    mPlacement.showCovering(_fullWindow.get(), mScreen);
    mPlacement.activate(_fullWindow.get());
    // The view keeps drawing in the main window until the covering window is up.
    if (!mAttached)
        attach();
    _movieView.setFullScreenState(true, false);
    _movieView.setFocus();
}

QRect FullScreener::fullMovieRect() const
{
    const QRect screen = mScreen ? mScreen->geometry() : _fullWindow->geometry();
    // The bounding rectangle is passed in, so the result does not depend on the view's present
    // size. The y is turned over for Qt: on a screen 1080 high at y 0, a picture at 100 with
    // height 800 gets its top at 1080 - 100 - 800 = 180.
    const MRect rect = _movieView.calcMovieRectForBoundingRect({0, 0, double(screen.width()), double(screen.height())});
    // The view's rectangles run from the bottom left.
    return QRect(int(screen.x() + rect.x), int(screen.y() + screen.height() - rect.y - rect.height), int(rect.width),
                 int(rect.height));
}

// The view moves inside the covering window: a top-level window resized at each step would
// wait on the window manager and be repainted whole at every size.
void FullScreener::animateMovieView(const QRect& from, const QRect& to)
{
    QPropertyAnimation animation(&_movieView, "geometry");
    // Both ends come in screen coordinates, while the view's geometry is relative to the covering
    // window, so the view must be attached by now.
    animation.setStartValue(QRect(_fullWindow->mapFromGlobal(from.topLeft()), from.size()));
    animation.setEndValue(QRect(_fullWindow->mapFromGlobal(to.topLeft()), to.size()));
    animation.setDuration(kAnimationMs);
    animation.setEasingCurve(QEasingCurve::InOutQuad);
    QEventLoop loop;
    connect(&animation, &QPropertyAnimation::finished, &loop, &QEventLoop::quit);
    animation.start();
    // The local loop makes the call return only when the movement is over, so callers can detach
    // or resize right after it. User input is kept out, so that no key or click changes the mode
    // halfway.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void FullScreener::fadeAround(const std::function<void()>& change, double duration)
{
    MMovie* movie = _movieView.movie();
    // A paused movie has rate 0 and stays paused, while one at 1.5 goes to 0 and back to 1.5. The
    // same movie is resumed afterwards, so the change must not replace it.
    const float rate = movie ? movie->rate() : 0.0f;
    if (movie && rate != 0)
        movie->setRate(0);
    ScreenFader fader({mScreen});
    fader.fadeOut(duration);
    change();
    fader.fadeIn(duration);
    if (movie && rate != 0)
        movie->setRate(rate);
}

void FullScreener::beginFullScreen()
{
    beginBlackScreens();
    const SubtitlesHidden hidden(_movieView);
    // Read before showCovering, which sets the normal level and so makes isDesktopBackground()
    // false. endFullScreen uses it to choose where to go back to.
    _fullScreenFromDesktopBackground = isDesktopBackground();
    if (_effect == 1 && !_fullScreenFromDesktopBackground) {
        fadeAround([this] { showCovering(); });
    } else if (_effect == 2 && !_fullScreenFromDesktopBackground) {
        const QRect movieRect = fullMovieRect();
        showCovering();
        animateMovieView(_restoreRect, movieRect);
        // The movement ends with the view just around the picture; now it takes the whole window,
        // black borders included.
        _movieView.setGeometry(_fullWindow->rect());
    } else {
        showCovering();
    }
    _fullWindow->hidePointerUntilMoved();
    _fullWindow->setAcceptsMouseMovedEvents(true);
}

void FullScreener::endFullScreen()
{
    _fullWindow->setAcceptsMouseMovedEvents(false);
    _playPanel.orderOut();
    // The pointer may still be hidden, and with the watching stopped no later move would bring it
    // back.
    _fullWindow->unsetCursor();
    {
        // The inner block ends the guard once the view has reached its place, before the other
        // screens fade in.
        const SubtitlesHidden hidden(_movieView);
        if (_fullScreenFromDesktopBackground) {
            beginDesktopBackground();
        } else if (_effect == 1) {
            fadeAround([this] { detach(); });
        } else if (_effect == 2) {
            // The reverse of the beginning: the picture shrinks inside the covering window first
            // and changes parent last.
            animateMovieView(fullMovieRect(), _restoreRect);
            detach();
        } else {
            detach();
        }
    }
    endBlackScreens();
}

void FullScreener::beginDesktopBackground()
{
    // The level first: the window is made a desktop window before it is shown.
    mPlacement.setLevel(_fullWindow.get(), WindowLevel::Desktop);
    mPlacement.showAt(_fullWindow.get(), mScreen ? mScreen->geometry() : _fullWindow->geometry());
    if (!mAttached)
        attach();
    _movieView.setFullScreenState(false, true);
    // The main window keeps the keyboard, as the covering window now serves as the background.
    mPlacement.activate(&_mainWindow);
}

void FullScreener::endDesktopBackground()
{
    mPlacement.setLevel(_fullWindow.get(), WindowLevel::Normal);
    detach();
}

bool FullScreener::isNavigation() const
{
    return _fullWindow->isNavigation();
}

bool FullScreener::isNavigating() const
{
    return _fullWindow->isNavigating();
}

bool FullScreener::isPreviewing() const
{
    return _fullWindow->isPreviewing();
}

void FullScreener::beginNavigation(const FullNavRoot& root, FullNavDelegate& delegate)
{
    beginBlackScreens();
    fadeAround(
        [&] {
            if (!mAttached)
                attach();
            // attach shows the view, so hiding comes after it; the browser shows it again with the
            // first preview.
            _movieView.hide();
            _fullWindow->setNavView(std::make_unique<FullNavView>(_movieView, delegate, root, _fullWindow.get()));
            showCovering();
            // showCovering gives the focus to the movie view, so the browser has to take it back
            // for its keys to work.
            _fullWindow->navView()->setFocus();
        },
        kNavigationFadeDuration);
    _fullWindow->setAcceptsMouseMovedEvents(true);
}

void FullScreener::endNavigation()
{
    _fullWindow->setAcceptsMouseMovedEvents(false);
    _playPanel.orderOut();
    fadeAround(
        [this] {
            _fullWindow->setNavView(nullptr);
            detach();
        },
        kNavigationFadeDuration);
    endBlackScreens();
}

void FullScreener::selectUpper()
{
    if (FullNavView* nav = _fullWindow->navView())
        nav->selectUpper();
}

void FullScreener::selectLower()
{
    if (FullNavView* nav = _fullWindow->navView())
        nav->selectLower();
}

void FullScreener::selectCurrent(const QUrl& movieURL)
{
    if (FullNavView* nav = _fullWindow->navView())
        nav->selectMovie(movieURL);
}

void FullScreener::openCurrent()
{
    if (FullNavView* nav = _fullWindow->navView())
        nav->openCurrent();
}

bool FullScreener::closeCurrent()
{
    // The panel goes even when there is no browser or no level left to close, in which case the
    // result is false.
    _playPanel.orderOut();
    FullNavView* nav = _fullWindow->navView();
    return nav && nav->closeCurrent();
}

bool FullScreener::canCloseCurrent() const
{
    const FullNavView* nav = _fullWindow->navView();
    return nav && nav->canCloseCurrent();
}

void FullScreener::beginBlackScreens()
{
    if (_blackScreenFader)
        _blackScreenFader->fadeOut(kBlackScreensDuration);
}

void FullScreener::endBlackScreens()
{
    if (_blackScreenFader)
        _blackScreenFader->fadeIn(kBlackScreensDuration);
}

void FullScreener::autoHidePlayPanel()
{
    // A movie playing out of the browser counts as full screen here, because isNavigating() is
    // false while it plays.
    if (isFullScreen())
        _playPanel.autoHidePanel();
}
