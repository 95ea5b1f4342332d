/*
 * Moves the movie between the window, full screen, the desktop background and full navigation, and
 * sets its size, fill, under-scan and aspect ratio. One FullScreener serves the three screen
 * modes: it is created on entering the first of them and destroyed by leaveScreenMode(), while the
 * play panel and the window placement are kept for the next time. The begin and end methods share
 * _fullScreenLock through ModeChange, so one change of mode cannot start inside another. Picture
 * settings go to the view first, and the menus are then ticked from the resulting state.
 */
#include "app/AppController.h"

#include "app/FullNavBridge.h"
#include "movie/MMovie.h"
#include "platform/QtWindowPlacement.h"
#include "prefs/UserDefaults.h"
#include "ui/ControlPanel.h"
#include "ui/FullNavRoot.h"
#include "ui/FullScreener.h"
#include "ui/FullWindow.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowGeometry.h"
#include "ui/MenuAction.h"
#include "ui/PlayPanel.h"
#include "ui/SeekSlider.h"
#include "view/MMovieView.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QToolButton>
#include <QScreen>
#include <QStandardPaths>
#include <QDir>

namespace {
// Begin and end requests that arrive while a change of mode runs (its fades and animations
// let events through) are dropped instead of waiting on the change.
class ModeChange {
public:
    // mTaken is set from the old value of busy before the body raises the flag, so it tells
    // whether this object is the one that raised it.
    explicit ModeChange(bool& busy)
        : mBusy(busy)
        , mTaken(!busy)
    {
        busy = true;
    }
    ~ModeChange()
    {
        // A refused change must not clear the flag, because the outer change that holds it is
        // still running.
        if (mTaken)
            mBusy = false;
    }
    bool taken() const { return mTaken; }

private:
    bool& mBusy;
    bool mTaken;
};

// Finds the item that names a value in messages. When no item has the tag, the last entry that is
// not a separator stands in, and a menu without such an entry gives nullptr.
QAction* itemWithTagOrLast(const QMenu* menu, MenuAction action, int tag)
{
    const QList<QAction*> items = menuItemsWithAction(menu, action);
    for (QAction* item : items)
        if (menuTagOf(item) == tag)
            return item;
    const QList<QAction*> all = menu->actions();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (!(*it)->isSeparator())
            return *it;
    return nullptr;
}

QAction* underScanItem(const QMenu* fillMenu)
{
    // value(0) gives nullptr for an empty list instead of failing. The fill menu has to contain
    // this item before initWindowCommands() runs, as its users do not test for null.
    return menuItemsWithAction(fillMenu, MenuAction::fullScreenUnderScanAction).value(0);
}
} // namespace

void AppController::initWindowCommands()
{
    MainWindow& w = *mMainWindow;
    const auto connectItems = [this](const QMenu* menu, MenuAction action, void (AppController::*perform)(int)) {
        // The tag is read when the item is triggered, not when it is connected, so later changes
        // to a tag take effect.
        for (QAction* item : menuItemsWithAction(menu, action))
            connect(item, &QAction::triggered, this, [this, item, perform] { (this->*perform)(menuTagOf(item)); });
    };
    connectItems(w.mMenuMovieSize, MenuAction::movieSizeAction, &AppController::movieSizeAction);
    connectItems(w._fullScreenFillMenu, MenuAction::fullScreenFillAction, &AppController::fullScreenFillAction);
    connectItems(w._aspectRatioMenu, MenuAction::aspectRatioAction, &AppController::aspectRatioAction);
    QAction* underScan = underScanItem(w._fullScreenFillMenu);
    connect(underScan, &QAction::triggered, this, [this, underScan] {
        // The item has toggled already: its state before the click decides.
        fullScreenUnderScanAction(!underScan->isChecked());
    });
    // F toggles full screen in the full-screen window as well.
    w.mActFullScreenMode->setShortcutContext(Qt::ApplicationShortcut);
    connect(w.mActFullScreenMode, &QAction::triggered, this, &AppController::fullScreenAction);
    connect(w.mActDesktopBackground, &QAction::triggered, this, &AppController::desktopBackgroundAction);
    connect(w.mActFullNavigation, &QAction::triggered, this, &AppController::fullNavigationAction);
    connect(w.mBtnFullScreen, &QToolButton::clicked, this, &AppController::fullScreenAction);
    // The stored under-scan goes to the view before the menu is updated, because the menu takes
    // its tick from the view.
    w.movieView()->setFullScreenUnderScan(_defaults.floatForKey(QStringLiteral("FullScreenUnderScan")));
    updateFullScreenFillMenu();
    updateAspectRatioMenu();
}

void AppController::setWindowPlacement(std::unique_ptr<WindowPlacement> placement)
{
    // The previous placement is destroyed here, so references obtained from windowPlacement()
    // earlier become invalid. After a null pointer the next windowPlacement() call creates the Qt
    // one.
    mWindowPlacement = std::move(placement);
}

WindowPlacement& AppController::windowPlacement()
{
    if (!mWindowPlacement)
        mWindowPlacement = std::make_unique<QtWindowPlacement>();
    return *mWindowPlacement;
}

PlayPanel& AppController::playPanel()
{
    // The panel survives leaveScreenMode(), so its signals are connected once however many times a
    // mode is entered.
    if (_playPanel)
        return *_playPanel;
    _playPanel = std::make_unique<PlayPanel>();
    PlayPanel& panel = *_playPanel;
    connect(&panel, &PlayPanel::playRequested, this, &AppController::playAction);
    connect(&panel, &PlayPanel::muteRequested, this, &AppController::muteAction);
    connect(&panel, &PlayPanel::volumeRequested, this, [this](double level) { setVolume(float(level)); });
    connect(&panel, &PlayPanel::scrollWheel, this, [this](QWheelEvent* event) { scrollWheelAction(event); });
    connect(panel.seekSlider(), &SeekSlider::seekRequested, this, &AppController::gotoTime);
    return panel;
}

void AppController::createFullScreener()
{
    // The options are read each time a full-screener is built. A preference changed during a
    // screen mode therefore counts from the next entry out of the plain window.
    FullScreenOptions options;
    options.effect = _defaults.integerForKey(QStringLiteral("FullScreenEffect"));
    options.blackScreens = _defaults.boolForKey(QStringLiteral("FullScreenBlackScreens"));
    options.usePlayPanel = _defaults.boolForKey(QStringLiteral("UsePlayPanel"));
    playPanel().setControlPanel(mControlPanel.get());
    _fullScreener = std::make_unique<FullScreener>(*mMainWindow, playPanel(), windowPlacement(), options);
    _fullScreener->setMovieURL(movieURL());
    updatePlayUI();
    updateVolumeUI();
}

void AppController::leaveScreenMode()
{
    // Destroying the full-screener comes first, so that isFullScreen() and its siblings already
    // answer false when the picture is laid out again.
    _fullScreener.reset();
    mMainWindow->movieView()->updateMovieRect(true);
    if (_alwaysOnTopEnabled)
        updateAlwaysOnTop();
}

void AppController::lowerForScreenMode()
{
    // Only the window is lowered. _alwaysOnTopEnabled keeps the user's choice, and
    // leaveScreenMode() restores the window from it.
    if (_alwaysOnTopEnabled)
        mMainWindow->setAlwaysOnTop(false);
}

bool AppController::isFullScreen() const
{
    // An existing full-screener is not enough, since it may be showing the desktop background or
    // navigation instead.
    return _fullScreener && _fullScreener->isFullScreen();
}

bool AppController::isDesktopBackground() const
{
    return _fullScreener && _fullScreener->isDesktopBackground();
}

void AppController::beginFullScreen(Qt::KeyboardModifiers modifiers)
{
    const ModeChange change(_fullScreenLock);
    if (!change.taken() || !_movie || isFullScreen())
        return;
    // Modifier keys may choose a fill for this entry. It is set before the full-screener starts,
    // so the picture does not change shape afterwards.
    if (const std::optional<int> fill = MainWindowGeometry::fillForModifiers(modifiers))
        setFullScreenFill(*fill);
    lowerForScreenMode();
    // Coming from the desktop background, the full-screener already exists and is used again. That
    // is what lets endFullScreen() return there.
    if (!_fullScreener)
        createFullScreener();
    mMainWindow->_seekSlider->hideMouseTimeToolTip();
    _fullScreener->beginFullScreen();
}

void AppController::endFullScreen()
{
    const ModeChange change(_fullScreenLock);
    if (!change.taken() || !isFullScreen())
        return;
    _fullScreener->endFullScreen();
    // Full screen that was entered from the desktop background falls back to it, so the
    // full-screener has to stay alive.
    if (_fullScreener->isDesktopBackground())
        return;
    leaveScreenMode();
}

void AppController::beginDesktopBackground()
{
    const ModeChange change(_fullScreenLock);
    if (!change.taken() || !_movie || isDesktopBackground())
        return;
    // Tested before lowerForScreenMode(), so a refused request leaves the always-on-top state
    // alone.
    if (!windowPlacement().canKeepBelowOthers()) {
        setMessage(tr("Desktop Background needs an X11 session"));
        return;
    }
    lowerForScreenMode();
    if (!_fullScreener)
        createFullScreener();
    mMainWindow->_seekSlider->hideMouseTimeToolTip();
    _fullScreener->beginDesktopBackground();
}

void AppController::endDesktopBackground()
{
    const ModeChange change(_fullScreenLock);
    if (!change.taken() || !isDesktopBackground())
        return;
    _fullScreener->endDesktopBackground();
    leaveScreenMode();
}

void AppController::fullScreenAction()
{
    if (!_movie)
        return;
    // While browsing, the command steps back: closeCurrent() gets the first chance, and navigation
    // ends only when it returns false.
    if (isFullNavigation()) {
        if (!_fullScreener->closeCurrent())
            endFullNavigation();
        return;
    }
    if (isFullScreen()) {
        endFullScreen();
        return;
    }
    // Asks for the keys held right now, which beginFullScreen() may translate into a fill.
    beginFullScreen(QGuiApplication::queryKeyboardModifiers());
    if (_defaults.boolForKey(QStringLiteral("AutoPlayOnFullScreen")))
        _movie->setRate(_playRate);
}

void AppController::desktopBackgroundAction()
{
    if (isDesktopBackground())
        endDesktopBackground();
    else if (_movie && !isFullNavigation())
        beginDesktopBackground();
}

bool AppController::isFullNavigation() const
{
    return _fullScreener && _fullScreener->isNavigation();
}

void AppController::beginFullNavigation()
{
    if (!_defaults.boolForKey(QStringLiteral("FullNavUse")))
        return;
    const ModeChange change(_fullScreenLock);
    // Once browsing, a second begin changes nothing.
    if (!change.taken() || isFullNavigation())
        return;
    lowerForScreenMode();
    if (mControlPanel)
        mControlPanel->hidePanel();
    if (isFullScreen()) {
        _fullScreener->setMovieURL({});
        return;
    }
    if (!_fullScreener)
        createFullScreener();
    _fullScreener->setMovieURL({});
    mMainWindow->_seekSlider->hideMouseTimeToolTip();
    // The bridge is made once and kept by the controller, since navigation works through a
    // reference to it.
    if (!mFullNavBridge)
        mFullNavBridge = std::make_unique<FullNavBridge>(*this);
    FullNavRoot root;
    root.fullNavPath = _defaults.stringForKey(QStringLiteral("FullNavPath"));
    root.showActualPathForLink = _defaults.boolForKey(QStringLiteral("ShowActualPathForLink"));
    root.homePath = QDir::homePath();
    root.videosPath = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    _fullScreener->beginNavigation(root, *mFullNavBridge);
}

void AppController::endFullNavigation()
{
    const ModeChange change(_fullScreenLock);
    if (!change.taken() || !isFullNavigation())
        return;
    // A preview would play on, muted, in the window.
    closeMovie();
    mMainWindow->movieView()->showLogo();
    _fullScreener->endNavigation();
    leaveScreenMode();
}

void AppController::fullNavigationAction()
{
    if (isFullNavigation()) {
        endFullNavigation();
        return;
    }
    if (_movie) {
        // Full screen has to end first: beginFullNavigation() returns before beginNavigation() as
        // long as isFullScreen() holds.
        endFullScreen();
        closeMovie();
    }
    beginFullNavigation();
}

// The picture leaves the screen-filling modes the way the user would: full screen first, so
// that one entered from the desktop background returns there, then the background.
void AppController::leaveScreenModes()
{
    // Each call takes and releases the lock by itself and returns early when its mode is not on,
    // so this can be called from any state.
    endFullNavigation();
    endFullScreen();
    endDesktopBackground();
}

void AppController::resizeWithMagnification(float magnification)
{
    if (!_movie)
        return;
    // The size matters in full screen only, where 0.5 gives 375 by 361.5. The window keeps its own
    // size and is just placed anew.
    const MSize size{750.0 * magnification, 723.0 * magnification};
    MMovieView& view = *mMainWindow->movieView();
    const bool subtitleVisible = view.subtitleVisible();
    mMainWindow->_seekSlider->hideMouseTimeToolTip();
    // Subtitles are hidden during the change and then put back to their earlier state, so
    // subtitles the user had switched off stay off.
    view.setSubtitleVisible(false);
    if (isFullScreen()) {
        view.setFullScreenMovieSize(size);
    } else {
        const int align = MainWindowGeometry::alignForResizeCenter(_defaults.integerForKey(QStringLiteral("MovieResizeCenter")));
        placeMainWindow(align);
    }
    view.setSubtitleVisible(subtitleVisible);
}

void AppController::resizeToScreen()
{
    MMovieView& view = *mMainWindow->movieView();
    if (isFullScreen()) {
        // An empty size takes the place of a magnified one here.
        view.setFullScreenMovieSize(MSize{});
        return;
    }
    const bool subtitleVisible = view.subtitleVisible();
    mMainWindow->_seekSlider->hideMouseTimeToolTip();
    view.setSubtitleVisible(false);
    placeMainWindow(0);
    view.setSubtitleVisible(subtitleVisible);
}

void AppController::placeMainWindow(int align)
{
    MainWindow& w = *mMainWindow;
    const QScreen* screen = w.screen();
    if (!screen)
        return;
    using namespace MainWindowGeometry;
    // toTopLeft() converts the rectangles on the way in and the result on the way back, so both
    // directions must use the same screen height.
    const double height = screen->geometry().height();
    const QRectF visible = toTopLeft(screen->availableGeometry(), height);
    const QRectF current = toTopLeft(w.frameGeometry(), height);
    const QRectF frame = frameRectForMagnification(visible, current, align);
    // The frame's corner is turned into the corner of the area inside the frame, to match
    // w.size(). With the frame at (100, 50) and the inside at (108, 81), the offset is (8, 31), so
    // a frame meant for (200, 100) passes (208, 131).
    windowPlacement().setFrame(&w, QRect(toTopLeft(frame, height).topLeft().toPoint() + (w.geometry().topLeft() - w.frameGeometry().topLeft()),
                                         w.size()));
}

void AppController::setFullScreenFill(int fill, bool forWideMovie)
{
    if (!_movie)
        return;
    const QScreen* screen = mMainWindow->screen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize();
    // The fill is applied only when the current movie is of the named shape, so a new fill for
    // wide movies leaves a standard one untouched.
    if (MainWindowGeometry::isWideMovie(_movie->adjustedSizeByAspectRatio(), screenSize) == forWideMovie)
        setFullScreenFill(fill);
}

void AppController::setFullScreenFill(int fill)
{
    MMovieView& view = *mMainWindow->movieView();
    view.setFullScreenFill(fill);
    view.updateMovieRect(true);
    const QMenu* menu = mMainWindow->_fullScreenFillMenu;
    const QAction* item = itemWithTagOrLast(menu, MenuAction::fullScreenFillAction, fill);
    setMessage(QStringLiteral("%1: %2").arg(menu->title(), item ? item->text() : QString()));
    updateFullScreenFillMenu();
}

void AppController::setFullScreenUnderScan(float percent)
{
    MMovieView& view = *mMainWindow->movieView();
    view.setFullScreenUnderScan(percent);
    view.updateMovieRect(true);
    QAction* item = underScanItem(mMainWindow->_fullScreenFillMenu);
    // setChecked() emits toggled but not triggered, so this does not run
    // fullScreenUnderScanAction() again.
    item->setChecked(percent != 0);
    // Zero means off and is shown as "Never". A value of 5 is shown as "5.0 %" after the item's
    // text.
    if (percent != 0)
        setMessage(QStringLiteral("%1 %2 %").arg(item->text()).arg(double(percent), 0, 'f', 1));
    else
        setMessage(QStringLiteral("%1 %2").arg(item->text(), tr("Never")));
}

void AppController::updateFullScreenFillMenu()
{
    const MMovieView& view = *mMainWindow->movieView();
    for (QAction* item : mMainWindow->_fullScreenFillMenu->actions()) {
        if (item->isSeparator())
            continue;
        const int tag = menuTagOf(item);
        // Tags above 2 belong to under-scan and are ticked for a value above zero, with or without
        // a movie. The others are fills, ticked only while a movie is open and the view uses that
        // fill.
        item->setChecked(tag > 2 ? view.fullScreenUnderScan() > 0 : _movie && tag == view.fullScreenFill());
    }
}

void AppController::fullScreenFillAction(int tag)
{
    int fill = tag;
    // A negative tag steps to the next fill: 0 goes to 1, 1 to 2, and 2 or an unexpected value
    // back to 0.
    if (tag < 0) {
        const int current = mMainWindow->movieView()->fullScreenFill();
        fill = current >= 0 && current < 2 ? current + 1 : 0;
    }
    setFullScreenFill(fill);
}

void AppController::fullScreenUnderScanAction(bool wasOn)
{
    // If the stored percentage is 0, switching on ends as off: the item loses its tick again and
    // "Never" is shown.
    setFullScreenUnderScan(wasOn ? 0.0f : _defaults.floatForKey(QStringLiteral("FullScreenUnderScan")));
}

int AppController::aspectRatio() const
{
    return _movie ? _movie->aspectRatio() : 0;
}

void AppController::setAspectRatio(int code)
{
    if (!_movie)
        return;
    const QMenu* menu = mMainWindow->_aspectRatioMenu;
    const QAction* item = itemWithTagOrLast(menu, MenuAction::aspectRatioAction, code);
    _movie->setAspectRatio(code);
    setMessage(QStringLiteral("%1: %2").arg(menu->title(), item ? item->text() : QString()));
    // The window is placed again only outside full screen and the desktop background. The picture
    // is laid out afresh in every case.
    if (!isFullScreen() && !isDesktopBackground())
        resizeWithMagnification(1.0f);
    mMainWindow->movieView()->updateMovieRect(true);
    updateAspectRatioMenu();
}

void AppController::updateAspectRatioMenu()
{
    for (QAction* item : menuItemsWithAction(mMainWindow->_aspectRatioMenu, MenuAction::aspectRatioAction))
        item->setChecked(_movie && menuTagOf(item) == _movie->aspectRatio());
}

void AppController::aspectRatioAction(int tag)
{
    setAspectRatio(tag);
}

void AppController::movieSizeAction(int tag)
{
    // applyOpeningView() offers the same four sizes under numbers one higher, so tag 0 here
    // corresponds to its case 1.
    switch (tag) {
    case 0: resizeWithMagnification(0.5f); break;
    case 1: resizeWithMagnification(1.0f); break;
    case 2: resizeWithMagnification(2.0f); break;
    case 3: resizeToScreen(); break;
    default: break;
    }
}

// A new movie: the fill of full screen for its shape, then the window or mode the user opens
// movies in.
void AppController::applyOpeningView()
{
    // Needs an open movie, as _movie is used without a test. If the window has no screen, an empty
    // size is compared.
    const QScreen* screen = mMainWindow->screen();
    const bool wide = MainWindowGeometry::isWideMovie(_movie->adjustedSizeByAspectRatio(), screen ? screen->geometry().size() : QSize());
    MMovieView& view = *mMainWindow->movieView();
    view.setFullScreenFill(_defaults.integerForKey(wide ? QStringLiteral("FullScreenFillForWideMovie") : QStringLiteral("FullScreenFillForStdMovie")));
    view.updateMovieRect(true);
    // If the view sits in another window, a screen mode is already showing it, and the opening
    // choice must not disturb that.
    if (view.window() != mMainWindow.get())
        return;
    switch (_defaults.integerForKey(QStringLiteral("OpeningView"))) {
    case 1: resizeWithMagnification(0.5f); break;
    case 2: resizeWithMagnification(1.0f); break;
    case 3: resizeWithMagnification(2.0f); break;
    case 4: resizeToScreen(); break;
    // Keys held while a movie opens are not read, unlike in fullScreenAction().
    case 5: beginFullScreen(Qt::NoModifier); break;
    case 6: beginDesktopBackground(); break;
    default: break;
    }
}

void AppController::autoHidePlayPanel()
{
    if (_fullScreener)
        _fullScreener->autoHidePlayPanel();
}
