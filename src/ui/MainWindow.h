#pragma once

#include <QMainWindow>

class QAction;
class QKeySequence;
class QLabel;
class QListView;
class QMenu;
class QSlider;
class QStackedWidget;
class QToolButton;
class DashboardView;
class MMovieView;
class RecordingListModel;
class SeekSlider;

// The fixed-size main window: toolbar, movie view, side area (file list or map), transport
// row and dashboard. It only lays out and exposes its controls; the application controller
// gives them their behaviour.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // The side area shows the file list (page 0) or the map (page 1).
    void setMapMode(bool mapMode);
    // The map widget is made by the platform module and placed here.
    void setMapView(QWidget* mapView);
    void setAlwaysOnTop(bool onTop);
    // Fits the window to a screen's free area (Qt coordinates) and places it there: a screen
    // too low for the full height gets a smaller picture; the top edge stays on the screen.
    void fitToScreen(const QRect& available, int screenHeight);
    // Places a floating panel over the window, wholly on the window's screen.
    void placePanelOverWindow(QWidget* panel) const;
    bool alwaysOnTop() const { return mAlwaysOnTop; }

    MMovieView* movieView() const { return mMovieView; }
    DashboardView* dashboardView() const { return mDashboardView; }
    RecordingListModel* fileListModel() const { return mFileListModel; }

    // Toolbar buttons, named as the controller knows them.
    QToolButton* mBtnFileOpen;
    QToolButton* mBtn1Ch;
    QToolButton* mBtn2Ch;
    QToolButton* mBtnVertical;
    QToolButton* mBtnHorizontal;
    QToolButton* mBtnFullScreen;
    QToolButton* mBtnViewer;
    QToolButton* mBtnSetup;
    QToolButton* mBtnPrint;
    QToolButton* mBtnCapture;
    QToolButton* mBtnFileDivision;
    QToolButton* mBtnFileList;
    QToolButton* mBtnMap;
    QToolButton* mBtnFileTypeN;
    QToolButton* mBtnFileTypeE;
    QToolButton* mBtnFileTypeP;
    QToolButton* mBtnColorReset;
    QSlider* mSldBrightness;
    QSlider* mSldContrast;
    QSlider* mSldChroma;
    // Transport row.
    QToolButton* mBtnPlayPre;
    QToolButton* mBtnBack5Sec;
    QToolButton* mBtnPlay;
    QToolButton* mBtnStop;
    QToolButton* mBtnForward5Sec;
    QToolButton* mBtnPlayNext;
    QToolButton* mBtnVolume;
    QSlider* _volumeSlider;
    SeekSlider* _seekSlider;
    QLabel* _lTimeTextField;
    QLabel* _rTimeTextField;
    // Side area.
    QListView* mTlvFileList;
    QWidget* mViewFileArea;
    QWidget* mViewMapArea;

    // Menus: titles come from the language tables; tags live in QAction::data().
    QMenu* mMenuFile;
    QMenu* mMenuVideo;
    QMenu* mMenuMovieSize = nullptr;
    QMenu* _fullScreenFillMenu = nullptr;
    QMenu* _aspectRatioMenu = nullptr;
    // The visible full-screen item (the dash-camera item stays hidden) and F's shortcut.
    QAction* mActFullScreenMode = nullptr;
    QAction* mActDesktopBackground = nullptr;
    QAction* mActFullNavigation = nullptr;
    QMenu* mMenuControl;
    QMenu* mMenuSubtitle;
    QMenu* mMenuWindow;
    QMenu* mMenuHelp;
    QAction* mActOpen;
    // Beside the folder open: movies and recordings by name.
    QAction* mActOpenFile;
    QAction* mActReopenWith;
    QAction* mActFileDivision;
    QAction* mActQuit;
    QAction* mActFullScreen;
    QAction* mActCaptureImage;
    // Copy of the picture (tag 0), and the alternates of copy and save (tag 1), which take
    // the other capture area; Alt in their shortcuts stands for the alternate.
    QAction* mActCopy;
    QAction* mActCopyAlternate;
    QAction* mActCaptureImageAlternate;
    QAction* mActAlwaysOnTop;
    QAction* mActHideWindow;
    QAction* mActSetting;
    QAction* mActHelp;
    QAction* mActAbout;
    // Read-outs of the open movie: its decoder and its size and bit rate.
    QToolButton* _decoderButton;
    QLabel* _dataSizeBpsTextField;
    // Control menu: four volume items (tags 1, -1, 2, -2) and mute.
    QAction* _muteMenuItem = nullptr;

    // The shortcut of the hidden audio-track item with the tag (-1: the next track); empty
    // when the tag has none.
    static QKeySequence audioTrackKey(int tag);

signals:
    void closeRequested();
    void rTimeTextFieldClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* makeButton(const QString& image, int x, int y, int size = 40);
    QSlider* makeColorSlider(const QString& image, int x, int y, int minimum, int maximum, int value);
    void buildToolbar();
    void buildSideArea();
    void buildTransport();
    void buildMenus();
    void buildCaptureMenu();
    void buildVideoMenu();
    void buildControlMenu();
    void buildReadouts();
    void addMenuShortcutsToWindow(const QMenu* menu);
    void setContentHeight(int height);
    // Title bar and borders a window's frame adds to it.
    static QSize chromeSize(const QWidget* window);
    void buildAudioMenu();

    MMovieView* mMovieView;
    RecordingListModel* mFileListModel;
    QStackedWidget* mSideArea;
    DashboardView* mDashboardView;
    bool mAlwaysOnTop = false;
};
