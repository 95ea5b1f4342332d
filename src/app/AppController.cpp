/*
 * Takes the controller from construction through start-up to shutdown and wires the main window to
 * it. The constructor makes just the lists and audio devices; awakeFromNib() builds the window,
 * and the launch steps that follow apply the user defaults to it and may reopen the last
 * recording. Control signals lead to the controller's methods, and updateUI() and showDashboard()
 * carry the resulting state back to the window. The launch methods rely on being called in their
 * declared order, since the later ones use the window without testing for it.
 */
#include "app/AppController.h"
#include "app/AppLog.h"

#include "app/ControlPanelBridge.h"
#include "app/HelpWindows.h"
#include "app/MovieFactory.h"
#include "app/MovieNotificationBridge.h"
#include "app/MprisBridge.h"
#include "app/PreferenceBridge.h"
#include "app/PlaybackText.h"
#include "app/SubtitleCommands.h"
#include "app/SubtitleLoadingBridge.h"
#include "movie/MMovie.h"
#include "platform/MapView.h"
#include "platform/MediaKeys.h"
#include "platform/RemoteControl.h"
#include "platform/SessionBus.h"
#include "platform/DigitalAudioOut_ALSA.h"
#include "platform/ScreenSaverInhibitor.h"
#include "platform/SystemVolume_ALSA.h"
#include "playlist/Playlist.h"
#include "prefs/PreferenceController.h"
#include "prefs/PreferenceEditor.h"
#include "prefs/QVLanguageManager.h"
#include "prefs/UpdateChecker.h"
#include "prefs/UserDefaults.h"
#include "settings/SetupPanel.h"
#include "ui/ControlPanel.h"
#include "ui/HUDPanel.h"
#include "ui/DashboardView.h"
#include "ui/FileDivisionPanel.h"
#include "ui/MainWindow.h"
#include "ui/RecordingListModel.h"
#include "app/FullNavBridge.h"
#include "platform/WindowPlacement.h"
#include "ui/FullScreener.h"
#include "ui/PlayPanel.h"
#include "ui/SeekSlider.h"
#include "view/MMovieView.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QDebug>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QSlider>
#include <QToolButton>

AppController::AppController(UserDefaults& defaults, MovieFactory& movieFactory, QObject* parent)
    : QObject(parent)
    , _defaults(defaults)
    , mMovieFactory(movieFactory)
    , _playlist(std::make_unique<Playlist>())
    , mDisplayPlaylist(std::make_unique<Playlist>())
    , mSystemVolume(std::make_unique<SystemVolume_ALSA>())
    , mDigitalAudioOut(std::make_unique<DigitalAudioOut_ALSA>(defaults))
{
    qCDebug(lcApp) << "[AppController] init..";
    initTarvoxData();
}

// The movie is closed in the body, while the window and the other members still exist; they are
// destroyed after it returns.
AppController::~AppController()
{
    cleanupRemoteControl();
    mMprisBridge.reset();
    closeMovie();
}

// Runs from the constructor, before there is a window, so it may set plain state but touch no
// widget. Setting mIsFirstStart here is what lets awakeFromNib() do its work.
void AppController::initTarvoxData()
{
    QVLanguageManager::sharedInstance().initLanguageFromDefaults(_defaults);
    mIs1ChMode = true;
    mIsMapMode = false;
    mRecordingFilter = RecordingFilter();
    mIsTopBottomTurn = false;
    mIsRightLeftTurn = false;
    mTelemetry.clear();
    mCurrPlayFileCnt = 0;
    mIsRunning = false;
    mIsFirstStart = true;
}

void AppController::awakeFromNib()
{
    // A second call would replace the window under the objects that point to it, so everything
    // below runs once. The flag is cleared as the last step.
    if (!mIsFirstStart)
        return;
    qCDebug(lcApp) << "[AppController] awakeFromNib..";
    mMainWindow = std::make_unique<MainWindow>();
    mHelpWindows = std::make_unique<HelpWindows>(mMainWindow.get());
    // The table gets the displayed list, which the filters narrow, and not the full one in
    // _playlist.
    mMainWindow->fileListModel()->setPlaylist(mDisplayPlaylist.get());
    mMpvDriveMap = new MapView;
    mMpvDriveMap->setTileUrlTemplate(_defaults.stringForKey(QStringLiteral("MapTileURLTemplate")));
    mMainWindow->setMapView(mMpvDriveMap);
    _playRate = 1.0f;
    _lastPlayedMovieURL.clear();
    _lastPlayedMovieTime = 0;
    _lastPlayedMovieRepeatRange.clear();
    _viewDuration = _defaults.boolForKey(QStringLiteral("ViewDuration"));
    // Needs the window made above, because connecting dereferences its buttons and actions.
    connectControls();
    initAudioUIItem();
    initSubtitles();
    initUIItem();
    refreshUIItem();
    showDashboard();
    initRemoteControl();
    publishOnBus(sessionBusIfRunning());
    mIsFirstStart = false;
}

void AppController::initUIItem()
{
    mMainWindow->mBtnFileDivision->hide();
    setButtonToolTipItem();
    disableControlButton();
}

// Meant to run once per window: Qt keeps duplicate connections, so after a second run one click on
// Play would call playAction() twice.
void AppController::connectControls()
{
    MainWindow& w = *mMainWindow;
    connect(w.mBtnFileOpen, &QToolButton::clicked, this, &AppController::openFileAction);
    connect(w.mActOpen, &QAction::triggered, this, &AppController::openFileAction);
    connect(w.mActOpenFile, &QAction::triggered, this, &AppController::openFileDialogAction);
    connect(w.mActReopenWith, &QAction::triggered, this, &AppController::reopenMovieAction);
    connect(w._decoderButton, &QToolButton::clicked, this, &AppController::reopenMovieAction);
    connect(w.mBtn1Ch, &QToolButton::clicked, this, &AppController::touchBtn1ch);
    connect(w.mBtn2Ch, &QToolButton::clicked, this, &AppController::touchBtn2ch);
    connect(w.mBtnVertical, &QToolButton::clicked, this, &AppController::touchBtnRightLeftTurn);
    connect(w.mBtnHorizontal, &QToolButton::clicked, this, &AppController::touchBtnTopBottomTurn);
    connect(w.mBtnPrint, &QToolButton::clicked, this, &AppController::touchBtnPrint);
    connect(w.mBtnColorReset, &QToolButton::clicked, this, &AppController::resetColorSliderItem);
    // The slider's new value is dropped and just a tag is passed, telling which of the three
    // sliders moved.
    connect(w.mSldBrightness, &QSlider::valueChanged, this, [this] { tarvoxVideoColorControlsAction(0); });
    connect(w.mSldContrast, &QSlider::valueChanged, this, [this] { tarvoxVideoColorControlsAction(1); });
    connect(w.mSldChroma, &QSlider::valueChanged, this, [this] { tarvoxVideoColorControlsAction(2); });
    connect(w.mBtnSetup, &QToolButton::clicked, this, &AppController::touchBtnSetup);
    connect(w.mBtnFileDivision, &QToolButton::clicked, this, &AppController::touchBtnFileDivision);
    connect(w.mActFileDivision, &QAction::triggered, this, &AppController::touchBtnFileDivision);
    connect(w.mBtnFileList, &QToolButton::clicked, this, &AppController::touchBtnFileList);
    connect(w.mBtnMap, &QToolButton::clicked, this, &AppController::touchBtnMap);
    connect(w.mBtnFileTypeN, &QToolButton::clicked, this, &AppController::touchBtnFileTypeN);
    connect(w.mBtnFileTypeE, &QToolButton::clicked, this, &AppController::touchBtnFileTypeE);
    connect(w.mBtnFileTypeP, &QToolButton::clicked, this, &AppController::touchBtnFileTypeP);
    connect(w.dashboardView(), &DashboardView::touchBtnVelocity, this, &AppController::touchBtnVelocity);
    connect(w.mBtnPlayPre, &QToolButton::clicked, this, [this] { prevNextMovieAction(-1); });
    connect(w.mBtnPlay, &QToolButton::clicked, this, &AppController::playAction);
    connect(w.mBtnStop, &QToolButton::clicked, this, &AppController::touchBtnStop);
    // The clicked signal carries no modifiers, so they are read from the keyboard when the click
    // is handled.
    connect(w.mBtnBack5Sec, &QToolButton::clicked, this, [this] { seekAction(-10, QGuiApplication::keyboardModifiers()); });
    connect(w.mBtnForward5Sec, &QToolButton::clicked, this, [this] { seekAction(10, QGuiApplication::keyboardModifiers()); });
    connect(w._seekSlider, &SeekSlider::seekRequested, this, &AppController::gotoTime);
    w._seekSlider->setTimeFormatter(PlaybackText::timeString);
    connect(w.mBtnPlayNext, &QToolButton::clicked, this, [this] { prevNextMovieAction(1); });
    connect(w.mTlvFileList, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { doubleClickTableViewRow(index.row()); });
    // Quit ends the program even where closing the window would not (QuitWhenWindowClose).
    connect(w.mActQuit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    // The screen modes' covering window is the active one there.
    w.mActQuit->setShortcutContext(Qt::ApplicationShortcut);
    connect(w.mActHideWindow, &QAction::triggered, &w, &MainWindow::showMinimized);
    connect(w.mActHelp, &QAction::triggered, this, [this] { mHelpWindows->showHelp(); });
    connect(w.mActAbout, &QAction::triggered, this, [this] { mHelpWindows->showAbout(); });
    connect(w.mActSetting, &QAction::triggered, this, &AppController::preferencePanelAction);
    connectMenuItems();
    initPanelItems();
    connectCaptureControls();
    initWindowCommands();
    // The screen modes are left first, which puts the movie view back into this window before its
    // movie is closed.
    connect(&w, &MainWindow::closeRequested, this, [this] {
        leaveScreenModes();
        closeMovie();
    });
}

// Uses the window and the subtitle commands directly, so awakeFromNib() has to come before it.
void AppController::applicationWillFinishLaunching()
{
    _defaults.checkLegacyPreferences();
    // Reads SeekInterval0 to SeekInterval2, one for each of the three elements of _seekInterval.
    for (int index = 0; index < 3; ++index)
        setSeekInterval(_defaults.floatForKey(QStringLiteral("SeekInterval%1").arg(index)), index);
    applyCaptureDefaults();
    mSubtitleCommands->applyDefaultAttributes();
    mSubtitleCommands->applyDefaultLetterBox();
    mMainWindow->movieView()->setVideoOutput(_defaults.stringForKey(QStringLiteral("VideoOutput")));
    setAlwaysOnTopEnabled(false);
    updateUI();
    // Comes before applicationDidFinishLaunching(), which decides by _lastPlayedMovieURL whether
    // there is something to reopen.
    loadLastPlayedMovieInfo();
    checkForUpdatesOnStartup();
}

void AppController::applicationDidFinishLaunching()
{
    // Both defaults must be on. The folder browser then takes the place of reopening the last
    // recording, hence the early return.
    if (_defaults.boolForKey(QStringLiteral("FullNavUse")) && _defaults.boolForKey(QStringLiteral("FullNavOnStartup"))) {
        beginFullNavigation();
        return;
    }
    // A movie opened in the meantime is kept rather than replaced by the last one played.
    if (_movie || _lastPlayedMovieURL.isEmpty())
        return;
    // The last recording comes back paused.
    const float rate = _playRate;
    _playRate = 0;
    openCurrentPlaylistItem();
    // The zero lasts for this one open: a rate of 1.0 is 1.0 again afterwards, even if the open
    // failed, as its result is not looked at.
    _playRate = rate;
}

void AppController::applicationWillTerminate()
{
    cleanupRemoteControl();
    closeMovie();
    saveLastPlayedMovieInfo();
    // Comes last so that it also covers defaults written while the movie was closed and its
    // details were saved.
    _defaults.synchronize();
}

// Refreshes the whole window from the current state. It also runs with no movie open, when the URL
// is empty and the title falls back to the program's name; otherwise the title is the last part of
// the path, such as "a.avi" for "/rec/a.avi".
void AppController::updateUI()
{
    mMainWindow->setWindowTitle(movieURL().isEmpty() ? QStringLiteral("dashview") : movieURL().fileName());
    updateAudioTrackMenuItems();
    updateVolumeMenuItems();
    updateVolumeUI();
    updateTimeUI();
    updatePlayUI();
    updateDecoderUI();
    updateDataSizeBpsUI();
    updateAudioOutUI();
    updateControlPanel();
    updateAspectRatioMenu();
    updateFullScreenFillMenu();
    // Stays null until a screen mode has needed it.
    if (_fullScreener)
        _fullScreener->setMovieURL(movieURL());
    validateMenuItems();
}

// Shows what mDashboard holds now and computes nothing, so a change to the dashboard state becomes
// visible only after a call like this.
void AppController::showDashboard()
{
    mMainWindow->dashboardView()->showReadout(mDashboard.readout());
    mMpvDriveMap->showMapState(mDashboard.map());
}

QString AppController::languageText(const QString& key) const
{
    return QVLanguageManager::sharedInstance().userLanguageStringForStringTableWithKey(key);
}

// Takes a key of the language table, not the text itself. It returns while the alert is still up,
// so callers can't count on the user having seen or closed it.
void AppController::showSheetAlert(const QString& languageKey)
{
    const QString text = languageText(languageKey);
    qCDebug(lcApp).noquote() << "alert:" << text;
    // Made without standard buttons, so that the one added below can carry the user's language.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("dashview"), text, QMessageBox::NoButton, mMainWindow.get());
    box->addButton(languageText(QStringLiteral("ok")), QMessageBox::AcceptRole);
    // The box deletes itself once closed; no member keeps a pointer to it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // Called before the box opens, so that a main window kept on top is already lowered and can't
    // cover it.
    keepWindowBelowWhileShown(box);
    box->open();
    // Sent right after opening, without waiting for an answer, and with the translated text rather
    // than the key.
    emit alertShown(text);
}
