/*
 * Connects the control menu to the controller's actions and keeps menu items, the always-on-top
 * state and the screen saver in step with the movie. Items are found by the MenuAction they carry
 * and hand their tag to the action, while a MenuState snapshot decides which are enabled.
 * Always-on-top is a wish kept in _alwaysOnTopEnabled; it reaches the window only when no counted
 * dialog is open and, if so preferred, only during playback. A timer started and stopped with the
 * movie renews the screen saver hold and hides the play panel in full screen.
 */
#include "app/AppController.h"
#include "app/AppLog.h"

#include "app/DataSizeText.h"
#include "app/MenuValidation.h"
#include "app/SubtitleCommands.h"
#include "movie/MMovie.h"
#include "platform/ScreenSaverInhibitor.h"
#include "playlist/Playlist.h"
#include "prefs/UserDefaults.h"
#include "ui/Artwork.h"
#include "ui/HUDPanel.h"
#include "ui/MainWindow.h"
#include "ui/FullScreener.h"
#include "ui/FullWindow.h"
#include "ui/MenuAction.h"
#include "view/MMovieView.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <cstdlib>
#include <functional>

namespace {
constexpr int kSystemActivityIntervalMs = 1000;
} // namespace

void AppController::connectMenuItems()
{
    MainWindow& w = *mMainWindow;
    // Each connection keeps its own copy of perform, because the reference is gone by the time an
    // item fires. The tag is read at that moment too.
    const auto connectItems = [this, &w](MenuAction action, const std::function<void(int)>& perform) {
        for (QAction* item : menuItemsWithAction(w.mMenuControl, action))
            connect(item, &QAction::triggered, this, [item, perform] { perform(menuTagOf(item)); });
    };
    connectItems(MenuAction::playAction, [this](int) { playAction(); });
    connectItems(MenuAction::seekAction, [this](int tag) { seekAction(tag, QGuiApplication::keyboardModifiers()); });
    connectItems(MenuAction::rateAction, [this](int tag) { changePlayRate(tag); });
    connectItems(MenuAction::rangeRepeatAction, [this](int tag) { rangeRepeatAction(tag); });
    connectItems(MenuAction::prevNextMovieAction, [this](int tag) { prevNextMovieAction(tag); });
    connect(w.mActAlwaysOnTop, &QAction::triggered, this, &AppController::alwaysOnTopAction);

    // Items are validated when their menu opens and before a key is taken for a shortcut, so
    // a disabled item's shortcut does nothing, whatever changed since.
    for (const QMenu* menu : w.menuBar()->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { validateMenu(menu); });
    // Installed on the application because a key event goes to whichever widget has the focus;
    // eventFilter() narrows this down to widgets of the main window.
    qApp->installEventFilter(this);

    connect(&w, &MainWindow::rTimeTextFieldClicked, this, &AppController::viewDurationAction);
    connect(&_updateSystemActivityTimer, &QTimer::timeout, this, &AppController::updateSystemActivity);
}

MenuState AppController::menuState() const
{
    MenuState state;
    state.fullScreen = isFullScreen();
    state.keyWindowIsFullScreen = _fullScreener && QApplication::activeWindow() == static_cast<QWidget*>(_fullScreener->fullWindow());
    state.mainWindowIsKey = QApplication::activeWindow() == mMainWindow.get();
    state.playlistWindowVisible = playlistWindowVisible();
    state.keyWindowIsPlaylist = playlistWindowVisible() && QApplication::activeWindow() == playlistWindow();
    state.movieViewIsFirstResponder = !state.keyWindowIsPlaylist;
    state.movieOpen = _movie != nullptr;
    // Without a movie these two fields keep the defaults of MenuState.
    if (_movie) {
        state.displaySizeDiffersFromEncoded = !(_movie->displaySize() == _movie->encodedSize());
        state.hasAudioTracks = !_movie->audioTracks().empty();
    }
    state.playlistCount = _playlist->count();
    state.fullNavUse = _defaults.boolForKey(QStringLiteral("FullNavUse"));
    state.fullScreenUnderScan = _defaults.floatForKey(QStringLiteral("FullScreenUnderScan"));
    state.subtitleEnable = _defaults.boolForKey(QStringLiteral("SubtitleEnable"));
    state.subtitleCount = static_cast<int>(mSubtitleCommands->subtitles().size());
    state.enabledSubtitleCount = mSubtitleCommands->enabledSubtitleCount();
    return state;
}

void AppController::validateMenu(const QMenu* menu)
{
    // One snapshot serves the whole menu, so its items are all judged against the same state.
    const MenuState state = menuState();
    for (QAction* item : menu->actions()) {
        const MenuAction action = menuActionOf(item);
        // Items without a known action keep whatever enabled state they have.
        if (action == MenuAction::Other)
            continue;
        item->setEnabled(validateMenuItem(action, menuTagOf(item), state, {false, item->isChecked()}));
        // A checkable action flips its own mark when triggered, so the mark is set again from the
        // field that holds the real state.
        if (action == MenuAction::alwaysOnTopAction)
            item->setChecked(_alwaysOnTopEnabled);
    }
}

bool AppController::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends ShortcutOverride before it matches a key against shortcuts, so items enabled or
    // disabled here already count for this key press. The event is not consumed and goes on to its
    // widget.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == mMainWindow.get())
        validateMenuItems();
    return QObject::eventFilter(watched, event);
}

void AppController::validateMenuItems()
{
    if (!mMainWindow)
        return;
    for (const QMenu* menu : mMainWindow->menuBar()->findChildren<QMenu*>())
        validateMenu(menu);
}

void AppController::updatePlayMenuItem(bool playing)
{
    // The text names what the item will do next, so a playing movie shows the pause text.
    for (QAction* item : menuItemsWithAction(mMainWindow->mMenuControl, MenuAction::playAction))
        item->setText(languageText(playing ? QStringLiteral("Pause_space") : QStringLiteral("Play_space")));
}

void AppController::updateSeekMenuItems()
{
    for (QAction* item : menuItemsWithAction(mMainWindow->mMenuControl, MenuAction::seekAction)) {
        const int tag = menuTagOf(item);
        // The tag holds direction and slot: 10, 20 and 30 stand for entries 0, 1 and 2 of
        // _seekInterval, and a negative tag means backward. So -20 gives 20 / 10 - 1 = 1, the
        // second interval. Tag 0 gives index -1 and 15 is no multiple of ten, so both keep their
        // text.
        const int index = std::abs(tag) / 10 - 1;
        if (tag % 10 != 0 || index < 0 || index >= int(_seekInterval.size()))
            continue;
        const int seconds = int(_seekInterval[size_t(index)]);
        item->setText(tag > 0 ? tr("Forward %1 sec.").arg(seconds) : tr("Backward %1 sec.").arg(seconds));
    }
}

void AppController::rateChangedForMenus()
{
    if (_alwaysOnTopEnabled && QApplication::activeWindow() == mMainWindow.get())
        updateAlwaysOnTop();
    // Applies the new rate at once instead of at the next tick, up to a second later. The check
    // keeps a rate change that comes after stopSystemActivityTimer() from taking the screen saver
    // hold again.
    if (_updateSystemActivityTimer.isActive())
        updateSystemActivity();
    validateMenuItems();
}

void AppController::alwaysOnTopAction()
{
    const bool enabled = !_alwaysOnTopEnabled;
    QString message = tr("Don't keep on Top of All Other Windows");
    if (enabled) {
        message = tr("Keep on Top of All Other Windows");
        if (_defaults.boolForKey(QStringLiteral("AlwaysOnTopOnPlaying")))
            message += QStringLiteral(" (%1)").arg(tr("Apply on Playing Only"));
    }
    setMessage(message);
    setAlwaysOnTopEnabled(enabled);
}

void AppController::setAlwaysOnTopEnabled(bool enabled)
{
    // Set first, because updateAlwaysOnTop() reads the field.
    _alwaysOnTopEnabled = enabled;
    mMainWindow->mActAlwaysOnTop->setChecked(enabled);
    updateAlwaysOnTop();
    updateControlPanel();
}

void AppController::updateAlwaysOnTop()
{
    // While a counted dialog is open the window stays lowered. The last one to finish calls this
    // method again, so a change made in the meantime is applied then.
    if (mDialogsBelowCount > 0)
        return;
    bool onTop = _alwaysOnTopEnabled;
    // With this preference on, a paused movie (rate 0) or no movie lets the window down although
    // the wish stays set.
    if (onTop && _defaults.boolForKey(QStringLiteral("AlwaysOnTopOnPlaying")))
        onTop = _movie && _movie->rate() != 0;
    mMainWindow->setAlwaysOnTop(onTop);
}

// Call this before the dialog is opened. Dialogs are counted so that overlapping ones lower the
// window once and restore it once: with two, the count goes 0, 1 (lowered), 2, 1, 0 (restored).
void AppController::keepWindowBelowWhileShown(QDialog* dialog)
{
    // A window that is not on top needs no lowering. If the count is above zero, though, it is
    // down only because of an earlier dialog, so this one must be counted as well.
    if (mDialogsBelowCount == 0 && !mMainWindow->alwaysOnTop())
        return;
    if (mDialogsBelowCount++ == 0)
        mMainWindow->setAlwaysOnTop(false);
    // Single-shot, so a dialog that is shown and finished again cannot take the count down twice.
    connect(dialog, &QDialog::finished, this, [this] {
        if (--mDialogsBelowCount == 0)
            updateAlwaysOnTop();
    }, Qt::SingleShotConnection);
}

void AppController::setScreenSaverInhibitor(std::unique_ptr<ScreenSaverInhibitor> inhibitor)
{
    // The old inhibitor gives up its hold before it is replaced. One installed before the first
    // start is kept, since startSystemActivityTimer() creates its own only when there is none.
    if (mScreenSaver)
        mScreenSaver->release();
    mScreenSaver = std::move(inhibitor);
}

void AppController::startSystemActivityTimer()
{
    if (!mScreenSaver)
        mScreenSaver = std::make_unique<ScreenSaverInhibitor>();
    _updateSystemActivityTimer.start(kSystemActivityIntervalMs);
}

void AppController::stopSystemActivityTimer()
{
    _updateSystemActivityTimer.stop();
    // The hold is released but the object stays, ready for the next start.
    if (mScreenSaver)
        mScreenSaver->release();
}

void AppController::updateSystemActivity()
{
    if (!mScreenSaver)
        return;
    const bool playing = _movie && _movie->rate() != 0;
    // Full screen keeps the machine awake even when paused; in a window it takes both a playing
    // movie and the preference.
    mScreenSaver->keepAwake(isFullScreen() || (playing && _defaults.boolForKey(QStringLiteral("DeactivateScreenSaver"))));
    if (isFullScreen())
        autoHidePlayPanel();
}

void AppController::updateDecoderUI()
{
    QToolButton* button = mMainWindow->_decoderButton;
    if (!_movie) {
        qCDebug(lcApp) << "MOVIE NULL..";
        button->setIcon(QIcon());
        button->setToolTip(QString());
        button->setEnabled(false);
        mMainWindow->mActReopenWith->setText(tr("Reopen With %1").arg(QStringLiteral("...")));
        return;
    }
    qCDebug(lcApp) << "MOVIE NOT NULL..";
    const MovieClass movieClass = movieClassOf(*_movie);
    button->setIcon(artworkIcon(movieClass == MovieClass::QtMultimedia ? QStringLiteral("MainQuickTime") : QStringLiteral("MainFFMPEG")));
    button->setToolTip(tr("Decoder: %1\nPicture: %2")
                           .arg(QString::fromStdString(_movie->name()), mMainWindow->movieView()->videoOutputDescription()));
    button->setEnabled(true);
    // Names the class that is not in use, the one reopenMovieAction() switches to.
    mMainWindow->mActReopenWith->setText(tr("Reopen With %1").arg(movieClassName(otherMovieClass(movieClass))));
}

void AppController::updateDataSizeBpsUI()
{
    mMainWindow->_dataSizeBpsTextField->setText(_movie ? dataSizeBpsText(_movie->fileSize(), _movie->bitRate()) : QString());
}

void AppController::viewDurationAction()
{
    _viewDuration = !_viewDuration;
    // Stored at once, so the choice does not depend on a later save.
    _defaults.setBool(QStringLiteral("ViewDuration"), _viewDuration);
    updateTimeUI();
}
