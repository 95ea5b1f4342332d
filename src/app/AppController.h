#pragma once

#include "app/AfterFirstPicture.h"
#include "app/MovieFactory.h"

#include "dashcam/DashboardState.h"
#include "telemetry/TelemetryTrack.h"
#include "playlist/RecordingFilter.h"
#include "settings/SettingDictionary.h"
#include "ui/AudioRoute.h"
#include "view/MMovieViewDelegate.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

class ControlPanel;
class ControlPanelBridge;
class HUDPanel;
class MainWindow;
class MediaKeys;
class MprisBridge;
class QDBusConnection;
class RemoteControl;
class PlaylistController;
class PreferenceBridge;
class PreferenceController;
class PreferenceEditor;
class PlayPanel;
class FullScreener;
class FullNavBridge;
class WindowPlacement;
class QAction;
class QDialog;
class QMenu;
class ScreenSaverInhibitor;
struct MenuState;
class MapView;
class MMovie;
class MMovieView;
class MovieNotificationBridge;
class Playlist;
class PlaylistItem;
class DigitalAudioOut;
class HelpWindows;
class FileDivisionPanel;
class SystemVolume;
class SetupPanel;
class SubtitleCommands;
class SubtitleLoadingBridge;
class UpdateChecker;
struct UpdateReply;
class UserDefaults;

// The one central object: owns the open movie, the full and displayed recording lists, the
// telemetry of the open recording and the main window, and gives the window's controls their
// behaviour. Its operations are spread over one source file per concern.
class AppController : public QObject, public MMovieViewDelegate {
    Q_OBJECT
public:
    AppController(UserDefaults& defaults, MovieFactory& movieFactory, QObject* parent = nullptr);
    ~AppController() override;

    // Start-up and shutdown, in the order the application calls them.
    void awakeFromNib();
    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    void applicationWillTerminate();

    MainWindow* mainWindow() const { return mMainWindow.get(); }
    HelpWindows& helpWindows() const { return *mHelpWindows; }
    MMovie* movie() const { return _movie.get(); }
    Playlist& playlist() const { return *_playlist; }
    Playlist& displayPlaylist() const { return *mDisplayPlaylist; }
    const TelemetryTrack& telemetry() const { return mTelemetry; }
    const DashboardState& dashboard() const { return mDashboard; }
    bool isRunning() const { return mIsRunning; }
    qint64 currentPlayFileCnt() const { return mCurrPlayFileCnt; }

    // Opening and closing.
    void openFileAction();
    bool openFile(const QString& path);
    bool openFiles(const QStringList& paths);
    bool openFiles(const QStringList& paths, int option);
    // Opens a folder or a file named on the command line or by the desktop, as an open-file
    // request: a folder fills the list; a single recording is also opened.
    bool openPathsFromSystem(const QStringList& paths);
    // File > Open File…: movies and recordings chosen by name.
    void openFileDialogAction();
    bool openCurrentPlaylistItem();
    bool openMovie(const QUrl& movieURL, const QList<QUrl>& subtitleURLs);
    // Closes the movie and opens the current item again with that class.
    void reopenMovieWithMovieClass(MovieClass movieClass);
    // The other class than the open movie's (the menu item and the decoder button).
    void reopenMovieAction();
    void closeMovie();
    QUrl movieURL() const;

    // Playlist and navigation.
    void openPrevPlaylistItem();
    void openNextPlaylistItem();
    void playlistEnded();
    void prevNextMovieAction(int tag);
    void playlistAction();
    // Repeat mode of the displayed list: 0 off, 1 all, 2 one.
    void setRepeatMode(unsigned mode);
    void updateRepeatUI();

    // The control panel (created on first use): shown over the main window or hidden; its
    // controls follow every change of what they show.
    void controlPanelAction();
    void updateControlPanel();
    ControlPanel* controlPanel() const { return mControlPanel.get(); }
    HUDPanel* playlistWindow() const { return mPlaylistWindow.get(); }
    PlaylistController* playlistController() const { return mPlaylistController; }
    void loadLastPlayedMovieInfo();
    void saveLastPlayedMovieInfo();

    // The file table and its filters.
    void setTableViewItem();
    void doubleClickTableViewRow(int row);
    void touchBtnFileTypeN();
    void touchBtnFileTypeE();
    void touchBtnFileTypeP();

    // Toolbar state.
    void refreshUIItem();
    void setViewItem();
    void setButtonItem();
    void setButtonToolTipItem();
    void refreshAfterFileOpenUIItem();
    void touchBtnFileList();
    void touchBtnMap();
    void touchBtnVelocity();
    void disableControlButton();
    void enableControlButton();
    void updateUI();

    // Transport commands; each reports itself on the movie view.
    void play();
    void pause();
    void playAction();
    void gotoBeginning();
    void gotoEnd();
    void gotoTime(double time);
    void seekBackward(int index);
    void seekForward(int index);
    void seekMicroForward();
    void stepBackward();
    void stepForward();
    void setSeekInterval(double interval, int index);
    void setPlayRate(float rate);
    void changePlayRate(int tag);
    void seekAction(int tag, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void rangeRepeatAction(int tag);
    void setRangeRepeatRange(double location, double length);
    void touchBtnStop();
    void touchBtnSetup();
    // Shows the split panel, or hides it when it is shown.
    void touchBtnFileDivision();
    // Front (1ch) and rear (2ch) camera.
    void touchBtn1ch();
    void touchBtn2ch();
    void setVideoTrackAtIndex(int index, bool enabled);
    bool isFrontCameraShown() const { return mIs1ChMode; }
    // Mirror and flip of the picture; one replaces the other.
    void touchBtnRightLeftTurn();
    void touchBtnTopBottomTurn();
    bool isRightLeftTurn() const { return mIsRightLeftTurn; }
    bool isTopBottomTurn() const { return mIsTopBottomTurn; }
    // A colour slider moved (tag 0 brightness, 1 contrast, 2 saturation), or all reset.
    void tarvoxVideoColorControlsAction(int tag);
    void resetColorSliderItem();
    void touchBtnPrint();
    void updateTimeUI();
    void updatePlayUI();
    // The dashboard for the playback time: GPS read-outs of that second and the graph marker.
    void checkCurrTimeAction(double seconds);

    // Audio: volume, mute and the audio track. The volume commands change the movie's gain
    // (0..4, the default "Volume") or the system's output volume (0..1); the default
    // "UpdateSystemVolume" chooses, and Alt among the modifiers of the command's event
    // chooses the other one.
    void useAudioDevices(std::unique_ptr<SystemVolume> volumeDevice, std::unique_ptr<DigitalAudioOut> digitalOut);
    bool isUpdateSystemVolume(Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    // The system's output volume, 0..1, or -1 when it cannot be read.
    float systemVolume();
    // False when the device could not be set.
    bool setSystemVolume(float volume);
    void volumeUp(Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void volumeDown(Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void setVolume(float volume, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void setMuted(bool muted);
    bool isMuted() const;
    // Tag > 0 up, < 0 down; 0 takes the volume slider's value.
    void volumeAction(int tag, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void muteAction();
    // A wheel turned over the movie (angle in eighths of a degree, as QWheelEvent gives it):
    // a notch up raises the volume by a step, a notch down lowers it.
    void scrollWheelAction(int angleDeltaY, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void updateVolumeUI();
    void updateVolumeMenuItems();
    // The audio device and audio output read-outs (audioRoutesChanged).
    void updateAudioOutUI();
    void autoenableAudioTracks();
    void enableAudioTracksInIndexSet(const std::set<int>& indexSet);
    // An audio track by index, or -1 for the one after the enabled one.
    void changeAudioTrack(int index);
    void audioTrackAction(int tag);
    void updateAudioTrackMenuItems();

    // Menus, window level, keep-awake and status read-outs.
    MenuState menuState() const;
    // Enables every marked item of the menus for the current state, so that a disabled
    // item's shortcut does nothing either.
    void validateMenuItems();
    void alwaysOnTopAction();
    void setAlwaysOnTopEnabled(bool enabled);
    bool alwaysOnTopEnabled() const { return _alwaysOnTopEnabled; }
    void updateAlwaysOnTop();
    // The keep-awake tick, every second while a movie is open.
    void updateSystemActivity();
    bool isSystemActivityTimerActive() const { return _updateSystemActivityTimer.isActive(); }
    // Replaces the desktop's screen saver service (the session bus's by default).
    void setScreenSaverInhibitor(std::unique_ptr<ScreenSaverInhibitor> inhibitor);
    void updateDecoderUI();
    void updateDataSizeBpsUI();
    void viewDurationAction();
    // Validates the menus right before a key of the main window is matched to a shortcut.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Capture of the picture to the clipboard and the desktop folder; a non-zero tag takes the
    // alternate area. The letter-box preference also titles the alternate menu items.
    void setIncludeLetterBoxOnCapture(bool include);
    void copy(int tag);
    void saveCurrentImage(int tag);
    void touchBtnCapture();

    // What the movie view asks for files dropped on it, its keys and its wheel.
    void openFiles(const QList<QUrl>& files) override;
    void addFiles(const QList<QUrl>& files) override;
    // Subtitle files are kept with the movie's playlist item (for the next open too) and
    // loaded at once.
    void openSubtitleFiles(const QList<QUrl>& files) override;
    void addSubtitleFiles(const QList<QUrl>& files) override;
    bool playlistWindowVisible() const override;

    // Subtitles of the open movie, loaded off the GUI thread; the Subtitle menu and its
    // commands.
    SubtitleCommands& subtitleCommands() const { return *mSubtitleCommands; }
    void reopenSubtitles(int encoding = -1);
    // True while subtitle files of the open movie are still being read.
    bool subtitlesLoading() const { return mSubtitleLoadsRunning > 0; }
    // The tracks still filled in the background (a Matroska movie's clusters).
    const SubtitleLoadingBridge& subtitleLoading() const { return *mSubtitleLoading; }
    void showPlaylistWindow() override;
    void hidePlaylistWindow() override;
    void fullScreenAction() override;
    bool isFullScreen() const override;
    bool isDesktopBackground() const override;
    void desktopBackgroundAction() override;
    void scrollWheelAction(QWheelEvent* event) override;

    // Remote control: media keys while the application is active and the preference is on,
    // and the media-player interface on the given bus (the session bus at start-up).
    void publishOnBus(const QDBusConnection& bus);
    MprisBridge* mprisBridge() const { return mMprisBridge.get(); }
    void remoteButton(int button, bool pressedDown);
    void startRemoteControl();
    void stopRemoteControl();
    bool isRemoteControlListening() const;
    void applicationWillBecomeActive();
    void applicationWillResignActive();

    // The preferences window, made on first use.
    void preferencePanelAction();
    PreferenceController* preferenceController() const { return mPreferenceController.get(); }
    MapView* mapView() const { return mMpvDriveMap; }

    // Update check: at start-up when the interval has passed, or when the user asks; only
    // with an endpoint set in the user defaults.
    bool canCheckForUpdates() const;
    void checkForUpdatesOnStartup();
    void checkForUpdates(bool askedFor);
    UpdateChecker& updateChecker();

    // Window sizes and the screen-filling modes (full screen, desktop background). A begin or
    // end asked for while another runs is dropped.
    void resizeWithMagnification(float magnification);
    void resizeToScreen();
    void beginFullScreen(Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void endFullScreen();
    void beginDesktopBackground();
    void endDesktopBackground();
    void leaveScreenModes();
    // The full-screen folder browser (when the user default FullNavUse allows it).
    bool isFullNavigation() const;
    void beginFullNavigation();
    void endFullNavigation();
    void fullNavigationAction();
    // Muting the user chose, whatever a preview does to the movie.
    bool mutingChosen() const { return mIsMuted; }
    FullScreener* fullScreener() const { return _fullScreener.get(); }
    PlayPanel* playPanelIfMade() const { return _playPanel.get(); }
    // Replaces the window-manager requests (Qt's by default), for tests.
    void setWindowPlacement(std::unique_ptr<WindowPlacement> placement);
    // Fill of full screen (0 keeps the aspect ratio), for wide or standard movies, and the
    // underscan in percent.
    void setFullScreenFill(int fill, bool forWideMovie);
    void setFullScreenFill(int fill);
    void setFullScreenUnderScan(float percent);
    void updateFullScreenFillMenu();
    int aspectRatio() const;
    void setAspectRatio(int code);
    void updateAspectRatioMenu();
    void movieSizeAction(int tag);
    void fullScreenFillAction(int tag);
    void fullScreenUnderScanAction(bool wasOn);
    void aspectRatioAction(int tag);
    void autoHidePlayPanel();

signals:
    void lastUpdateCheckTimeChanged();
    // What a media player publishes changed: playback, volume or the movie.
    void playerStateChanged();
    void movieTimeChanged(double seconds);
    // Emitted with the text of every alert the controller shows (for the log and for tests).
    void alertShown(const QString& text);
    // What the sound device can take, and how the open movie's sound goes out (None without one).
    void audioRoutesChanged(AudioRoute device, AudioRoute output);

private:
    void initSubtitles();
    void initWindowCommands();
    WindowPlacement& windowPlacement();
    PlayPanel& playPanel();
    void createFullScreener();
    void lowerForScreenMode();
    // The last screen-filling mode ended: the view is back in the main window.
    void leaveScreenMode();
    void placeMainWindow(int align);
    void applyOpeningView();
    void loadSubtitles(const QUrl& movieURL, const QList<QUrl>& subtitleURLs, int encoding, bool sameSeries);
    void closeSubtitles();
    void performSubtitleMenuItem(QAction* item);
    // Movie notifications, on the GUI thread; the serial tells which movie posted them.
    void movieIndexDurationChanged(quint64 serial);
    void movieRateChanged(quint64 serial);
    void movieCurrentTimeChanged(quint64 serial);
    void movieEnded(quint64 serial);
    void watchMovie();
    void unwatchMovie();
    bool isCurrentMovie(quint64 serial) const;
    void setMessage(const QString& message);
    void switchCamera(bool front);
    // A new movie shows the camera chosen for the one before.
    void showChosenCamera();
    // The dashboard, graph and route show nothing of a closed movie.
    void clearReadouts();
    // Steps through the displayed list (previous or next) to the first recording that opens;
    // those that do not are skipped, each named in the open alert.
    void openNeighbourPlaylistItem(const std::function<bool(Playlist&)>& step);
    // At the end of a recording, by the repeat mode.
    void openItemAfterEnd();

    void initTarvoxData();
    void initUIItem();
    void connectControls();
    void touchBtnFileType(const QString& type);
    void setControlButtonsEnabled(bool enabled);
    void finishDoubleClick(int row);
    // Makes the item current in both lists and opens it, whether the file table shows it or not.
    void openChosenItem(const std::shared_ptr<PlaylistItem>& item);
    // A folder's movies that are not recordings are not listed; the user is told how many.
    void reportUnlistedMovies(const QStringList& paths);
    void showSheetAlert(const QString& languageKey);
    void showOpenAlert(const QString& errorText, const QUrl& url);
    // Says why paths the user named gave no recording.
    void showNothingToOpenAlert(const QStringList& paths);
    void readTelemetry(const std::filesystem::path& path);
    void showDashboard();
    QString languageText(const QString& key) const;
    void connectCaptureControls();
    // The capture and view-input preferences, given to the movie view at launch.
    void applyCaptureDefaults();
    void connectMenuItems();
    void initPanelItems();
    void createPlaylistWindow();
    void validateMenu(const QMenu* menu);
    void updatePlayMenuItem(bool playing);
    void updateSeekMenuItems();
    void rateChangedForMenus();
    // The main window leaves the top level while the dialog is up.
    void keepWindowBelowWhileShown(QDialog* dialog);
    void startSystemActivityTimer();
    void stopSystemActivityTimer();
    // Start-up: the volume controls get their behaviour and the devices are read.
    void initAudioUIItem();
    // Mirror or flip: applies `turn` to the view, clears the other one and toggles `turn`.
    void toggleVideoTurn(bool& turn, bool& otherTurn, void (MMovieView::*applyTurn)(bool));
    // What the audio devices can do and the system volume now, shown in the read-outs.
    void readAudioDevices();
    // Opening: the remembered tracks are kept only within one series; then the tracks,
    // volume and mute of the new movie.
    void startMovieAudio(bool sameSeries);
    // Closing: the enabled tracks are remembered for the next movie of the series.
    void rememberAudioTracks();
    bool isCurrentlyDigitalAudioOut() const;
    // The sound devices changed: a movie whose sound should now go the other way (digital or
    // analog) is opened again at the same place.
    void audioDeviceChanged();
    void stepVolume(int direction, Qt::KeyboardModifiers modifiers);
    void initRemoteControl();
    void cleanupRemoteControl();
    void remoteControlCommand(int button);
    void remoteControlPlusAction();
    void remoteControlMinusAction();
    void remoteControlPlayAction();
    void updateCheckFinished(const UpdateReply& reply);
    QMessageBox* makeUpdateAlert(const QString& title, const QString& message);
    void openUpdateAlert(QMessageBox* box);
    void showUpdateAlert(const QString& title, const QString& message);
    void showNewVersionAlert(const UpdateReply& reply);

    UserDefaults& _defaults;
    MovieFactory& mMovieFactory;
    // The class the next open uses; Automatic except while reopening.
    MovieClass mRequestedMovieClass = MovieClass::Automatic;
    std::unique_ptr<MainWindow> mMainWindow;
    MapView* mMpvDriveMap = nullptr;
    std::unique_ptr<MMovie> _movie;
    std::unique_ptr<Playlist> _playlist;
    std::unique_ptr<Playlist> mDisplayPlaylist;
    RecordingFilter mRecordingFilter;
    TelemetryTrack mTelemetry;
    SettingDictionary mSettingDic;
    std::unique_ptr<SetupPanel> mSetupPanel;
    std::unique_ptr<HelpWindows> mHelpWindows;
    std::unique_ptr<FileDivisionPanel> mFDivisionPanel;
    std::unique_ptr<SubtitleCommands> mSubtitleCommands;
    std::unique_ptr<SubtitleLoadingBridge> mSubtitleLoading;
    // Each open and close starts a new generation; a load of an older one is dropped.
    int mSubtitleGeneration = 0;
    int mSubtitleLoadsRunning = 0;
    // Reading subtitles, an embedded scan through the whole file, waits for the first picture.
    AfterFirstPicture mAfterFirstPicture{std::chrono::seconds(1)};
    DashboardState mDashboard;

    std::unique_ptr<MovieNotificationBridge> mNotificationBridge;
    quint64 mMovieSerial = 0;
    float _playRate = 1.0f;
    std::array<double, 3> _seekInterval = {5, 60, 300};
    double _prevMovieTime = 0;
    QUrl _lastPlayedMovieURL;
    float _lastPlayedMovieTime = 0;
    QString _lastPlayedMovieRepeatRange;

    bool mIs1ChMode = true;
    bool mIsMapMode = false;
    bool mIsTopBottomTurn = false;
    bool mIsRightLeftTurn = false;
    double mCurrBrightness = 0;
    double mCurrContrast = 1;
    double mCurrChroma = 1;
    QUrl mCurrFileURL;
    qint64 mCurrPlayFileCnt = 0;
    bool mIsRunning = false;
    bool mIsFirstStart = true;
    bool mIsEnableControlButton = false;
    bool mDoubleClickPending = false;
    QPointer<QMessageBox> mOpenAlert;

    bool _alwaysOnTopEnabled = false;
    bool _viewDuration = false;
    int mDialogsBelowCount = 0;
    QTimer _updateSystemActivityTimer;
    std::unique_ptr<ScreenSaverInhibitor> mScreenSaver;

    std::unique_ptr<SystemVolume> mSystemVolume;
    std::unique_ptr<DigitalAudioOut> mDigitalAudioOut;
    float _systemVolume = -1;
    bool _audioDeviceSupportsDigital = false;
    // Muting outlives the movie: the next one starts muted too.
    bool mIsMuted = false;
    std::set<int> _audioTrackIndexSet;
    int mWheelRemainder = 0;

    std::unique_ptr<RemoteControl> _remoteControl;
    std::unique_ptr<MediaKeys> mMediaKeys;
    std::unique_ptr<MprisBridge> mMprisBridge;
    std::unique_ptr<UpdateChecker> mUpdateChecker;
    bool mUpdateCheckAskedFor = false;

    // Panels last: they are destroyed before the main window they float over.
    std::unique_ptr<ControlPanelBridge> mControlPanelBridge;
    std::unique_ptr<ControlPanel> mControlPanel;
    std::unique_ptr<HUDPanel> mPlaylistWindow;
    std::unique_ptr<PreferenceBridge> mPreferenceBridge;
    std::unique_ptr<PreferenceEditor> mPreferenceEditor;
    std::unique_ptr<PreferenceController> mPreferenceController;
    PlaylistController* mPlaylistController = nullptr;

    // The screen modes last of all: leaving them puts the movie view back into the main window.
    std::unique_ptr<WindowPlacement> mWindowPlacement;
    std::unique_ptr<PlayPanel> _playPanel;
    std::unique_ptr<FullNavBridge> mFullNavBridge;
    std::unique_ptr<FullScreener> _fullScreener;
    bool _fullScreenLock = false;
};
