/*
 * Builds the two floating panels of the main window, control panel and playlist, on first use, and
 * keeps them filled with the controller's state. Both are then kept and shown or hidden by their
 * toggle actions, so the members that point to them are null until the first opening and the
 * update methods check for that. The playlist window works on the displayed list; its signals
 * carry edits and choices back to the full list and to the code that opens movies. The control
 * panel gets its values pushed by updateControlPanel(), which other parts of the controller call
 * after they change a colour or the play rate.
 */
#include "app/AppController.h"
#include "app/AppLog.h"

#include "app/ControlPanelBridge.h"
#include "app/SubtitleLoadingBridge.h"
#include "movie/MMovie.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistController.h"
#include "prefs/UserDefaults.h"
#include "ui/Artwork.h"
#include "ui/ControlPanel.h"
#include "ui/HUDPanel.h"
#include "ui/MainWindow.h"
#include "ui/MenuAction.h"
#include "view/MMovieView.h"

#include <QAction>
#include <QDebug>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QSlider>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The colour sliders hold whole hundredths, so a slider at 150 is handed to the panel as 1.5.
constexpr double kColorScale = 100;
} // namespace

void AppController::initPanelItems()
{
    MainWindow& w = *mMainWindow;
    connect(w.mBtnViewer, &QToolButton::clicked, this, &AppController::controlPanelAction);
    w.mMenuWindow->addSeparator();
    QAction* controlPanel = w.mMenuWindow->addAction(tr("Control Panel"));
    controlPanel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    setMenuAction(controlPanel, MenuAction::controlPanelAction);
    connect(controlPanel, &QAction::triggered, this, &AppController::controlPanelAction);
    QAction* playlist = w.mMenuWindow->addAction(tr("Playlist"));
    playlist->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    setMenuAction(playlist, MenuAction::playlistAction);
    connect(playlist, &QAction::triggered, this, &AppController::playlistAction);
}

void AppController::controlPanelAction()
{
    qCDebug(lcApp) << "touchBtnViewer..";
    // The bridge comes first because the panel is constructed with a reference to it. The route
    // connection sits in this branch too: made on each toggle, it would call setAudioRoutes
    // several times for one change.
    if (!mControlPanel) {
        mControlPanelBridge = std::make_unique<ControlPanelBridge>(*this);
        mControlPanel = std::make_unique<ControlPanel>(*mControlPanelBridge, _defaults);
        mControlPanel->floatOver(mMainWindow.get());
        connect(this, &AppController::audioRoutesChanged, mControlPanel.get(), &ControlPanel::setAudioRoutes);
        updateAudioOutUI();
    }
    if (mControlPanel->isVisible()) {
        mControlPanel->hidePanel();
        return;
    }
    const QRect main = mMainWindow->frameGeometry();
    // Placed inside the window's right edge: with that edge at 1000 and a panel 300 wide, x is
    // 1000 - 300 - 24 = 676. The position is worked out again at each opening, so the panel
    // follows a window that has moved while it was hidden.
    mControlPanel->move(main.right() - mControlPanel->width() - 24, main.top() + 120);
    mControlPanel->showPanel();
    mControlPanel->setLanguageUIItem();
    updateControlPanel();
}

void AppController::updateControlPanel()
{
    // The colour and rate commands call this whether or not the panel was ever opened; before its
    // first opening there is nothing to fill, and controlPanelAction() fills it when it shows it.
    if (!mControlPanel)
        return;
    const MainWindow& w = *mMainWindow;
    mControlPanel->setDataUIItem();
    mControlPanel->setMovieURL(movieURL());
    mControlPanel->setSliderBrightness(w.mSldBrightness->value() / kColorScale);
    mControlPanel->setSliderContrast(w.mSldContrast->value() / kColorScale);
    mControlPanel->setSliderSaturation(w.mSldChroma->value() / kColorScale);
    mControlPanel->updatePlaybackRateSlider(_playRate);
    mControlPanel->setSubtitleTrackLoadingTime(mSubtitleLoading->loadingTime());
}

bool AppController::playlistWindowVisible() const
{
    return mPlaylistWindow && mPlaylistWindow->isVisible();
}

// Expects that no playlist window exists yet, which showPlaylistWindow() checks. A second call
// would replace the window and make the connections again for a new controller.
void AppController::createPlaylistWindow()
{
    mPlaylistWindow = std::make_unique<HUDPanel>();
    mPlaylistWindow->floatOver(mMainWindow.get());
    mPlaylistWindow->setObjectName(QStringLiteral("PlaylistPanel"));
    mPlaylistWindow->setTitle(tr("Playlist"));
    // A plain pointer, because the layout below makes the widget a child of the content area and
    // it is deleted with the window. Code elsewhere tests this pointer to learn whether the
    // playlist was ever opened.
    mPlaylistController = new PlaylistController(*mDisplayPlaylist, mPlaylistWindow->contentArea());
    auto* layout = new QVBoxLayout(mPlaylistWindow->contentArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mPlaylistController);
    mPlaylistController->setImageProvider([](const QString& name) { return artworkIcon(name); });
    mPlaylistWindow->initHUDSubviews();
    mPlaylistWindow->resize(420, 360);
    PlaylistController& c = *mPlaylistController;
    connect(&c, &PlaylistController::playlistEdited, this, [this] {
        // The file table is rebuilt from the full list: it takes the edits.
        mRecordingFilter.applyDisplayEdits(*mDisplayPlaylist, *_playlist);
        setTableViewItem();
    });
    connect(&c, &PlaylistController::openCurrentItemRequested, this, [this] {
        // The choice was made in the displayed list, so the full list is brought to the same item
        // before anything is closed or opened. If the item fails to open, the window stays up for
        // another choice; the table is refreshed in both cases.
        _playlist->setCurrentItem(mDisplayPlaylist->currentItem());
        closeMovie();
        if (openCurrentPlaylistItem())
            hidePlaylistWindow();
        setTableViewItem();
    });
    connect(&c, &PlaylistController::repeatModeRequested, this, &AppController::setRepeatMode);
    connect(&c, &PlaylistController::subtitlesReplaced, this, [this](const PlaylistItemPtr& item) {
        // New subtitle files for another item are left for when that item is opened; the current
        // item's are loaded at once.
        if (item == mDisplayPlaylist->currentItem())
            openSubtitleFiles(item->subtitleURLs());
    });
    connect(&c, &PlaylistController::fileDialogShown, this, &AppController::keepWindowBelowWhileShown);
}

void AppController::showPlaylistWindow()
{
    if (!mPlaylistWindow)
        createPlaylistWindow();
    if (mPlaylistWindow->isVisible())
        return;
    const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    // Shift turns the preference round for this one opening: with FloatingPlaylist on and Shift
    // held, true != true gives false and the window opens as a sheet. With the preference off,
    // Shift makes it float.
    const bool floating = _defaults.boolForKey(QStringLiteral("FloatingPlaylist")) != shift;
    // Not floating, it is a sheet: it holds the main window until it closes.
    mPlaylistWindow->setWindowModality(floating ? Qt::NonModal : Qt::WindowModal);
    const QRect main = mMainWindow->geometry();
    // Centred across the main window: a centre at x 800 and a width of 420 give 800 - 210 = 590. A
    // sheet hangs from the top edge, a floating window starts 60 lower.
    mPlaylistWindow->move(main.center().x() - mPlaylistWindow->width() / 2, floating ? main.top() + 60 : main.top());
    // The play state and the list are brought up to date before the window shows, since they may
    // have changed while it was closed.
    mPlaylistController->setPlaying(_movie && _movie->rate() != 0);
    mPlaylistController->updateUI();
    mPlaylistWindow->show();
    mPlaylistWindow->raise();
    mPlaylistWindow->activateWindow();
    mPlaylistController->tableView()->setFocus();
}

void AppController::hidePlaylistWindow()
{
    if (playlistWindowVisible())
        mPlaylistWindow->close();
}

void AppController::playlistAction()
{
    if (playlistWindowVisible())
        hidePlaylistWindow();
    else
        showPlaylistWindow();
}

void AppController::setRepeatMode(unsigned mode)
{
    // The remainder keeps the mode within 0 to 2, so a caller can pass the current mode plus one
    // to step through them: 2 + 1 wraps to 0. The title is then taken from the mode the list
    // reports back.
    mDisplayPlaylist->setRepeatMode(mode % 3);
    setMessage(PlaylistController::repeatModeTitle(mDisplayPlaylist->repeatMode()));
    updateRepeatUI();
}

void AppController::updateRepeatUI()
{
    if (mPlaylistController)
        mPlaylistController->updateRepeatUI();
}
