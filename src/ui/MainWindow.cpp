/*
 * Builds the main window from widgets placed at absolute coordinates on a fixed-size central
 * widget, plus a menu bar. The constructor first lays everything out for the full height;
 * fitToScreen then works out the height the screen allows, has setContentHeight shorten the layout
 * and places the window. The fitting adjusts only widgets that already exist, so the build steps
 * must come before it.
 */
#include "ui/MainWindow.h"

#include "platform/WindowLevel.h"
#include "ui/Artwork.h"
#include "ui/DashboardView.h"
#include "ui/MainWindowGeometry.h"
#include "ui/MenuAction.h"
#include "ui/QVSlider.h"
#include "ui/RecordingListModel.h"
#include "ui/RecordingRowDelegate.h"
#include "ui/SeekSlider.h"
#include "view/MMovieView.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QScreen>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Positions for the full-height layout; setContentHeight may move what is placed by them. The side
// area, from y 93 and 420 high, ends at 513, 6 above the transport row, whose 36 high buttons end
// at 555, 8 above the dashboard.
constexpr int kSideX = 766;
constexpr int kSideWidth = 250;
constexpr int kTransportY = 519;
constexpr int kDashboardY = 563;
constexpr int kAssumedTitleBarHeight = 32;

// The # selectors match object names set in the code, such as central, folder and time; renaming
// one there silently drops its rules.
const char* kStyleSheet = R"(
QWidget#central { background: #1b1f24; }
QToolButton { background: transparent; border: 1px solid transparent; border-radius: 4px; color: #e6e6e6; }
QToolButton:hover { border-color: #3b8fd9; }
QToolButton:disabled { color: #6a6f75; }
QToolButton#folder { background: #262c33; border-color: #39414a; padding-left: 6px; text-align: left; }
QListView { background: #14171b; border: 1px solid #2d333a; color: #e6e6e6; }
QLabel { color: #e6e6e6; }
QLabel#time { font-family: "DejaVu Sans Mono"; font-size: 12px; }
QSlider::groove:horizontal { height: 4px; background: #39414a; border-radius: 2px; }
QSlider::sub-page:horizontal { background: #f2b233; border-radius: 2px; }
QSlider::handle:horizontal { width: 12px; margin: -5px 0; border-radius: 6px; background: #e6e6e6; }
QSlider::handle:horizontal:disabled { background: #6a6f75; }
)";
} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    auto* central = new QWidget(this);
    central->setObjectName("central");
    central->setFixedSize(int(MainWindowGeometry::kFrameWidth), int(MainWindowGeometry::kContentHeight));
    setCentralWidget(central);
    // On the central widget, not the window: dialogs and message boxes of the window keep
    // the desktop's look and stay readable.
    central->setStyleSheet(kStyleSheet);

    mMovieView = new MMovieView(central);
    mMovieView->setGeometry(MainWindowGeometry::movieViewRectTopLeft().toRect());

    // The helpers place their widgets on centralWidget(), so it must be set before them;
    // addMenuShortcutsToWindow needs the menus that buildMenus creates.
    buildToolbar();
    buildSideArea();
    buildTransport();
    buildMenus();
    buildAudioMenu();
    buildReadouts();
    addMenuShortcutsToWindow(mMenuControl);
    addMenuShortcutsToWindow(mMenuSubtitle);

    mDashboardView = new DashboardView(central);
    mDashboardView->setGeometry(8, kDashboardY, DashboardView::kWidth, DashboardView::kHeight);

    // The window takes its size from its layout, so it follows the central widget's fixed size and
    // the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        fitToScreen(screen->availableGeometry(), screen->geometry().height());
}

// A frame of 800 by 632 round a window of 800 by 600 gives 0 by 32. A frame that adds no height
// counts as unknown.
QSize MainWindow::chromeSize(const QWidget* window)
{
    // Before the window manager frames a window its frame is unknown; assume a title bar.
    const QSize frame = window->frameGeometry().size() - window->size();
    return frame.height() > 0 ? frame : QSize(0, kAssumedTitleBarHeight);
}

void MainWindow::fitToScreen(const QRect& available, int screenHeight)
{
    using namespace MainWindowGeometry;
    // Title bar and menu bar both count: 32 and 24 give 56. The size hint is used because the menu
    // bar may not be laid out yet.
    const int chrome = chromeSize(this).height() + menuBar()->sizeHint().height();
    const int content = int(contentHeightForScreen(available.height(), chrome));
    setContentHeight(content);
    // The conversion between the two origins is its own inverse.
    const QRectF visible = toTopLeft(available, screenHeight);
    move(toTopLeft(initialFrame(visible, content + chrome), screenHeight).topLeft().toPoint());
}

void MainWindow::setContentHeight(int height)
{
    // Measured from the present height, so repeated calls work and a negative value grows the
    // layout again. From 700 to 640, shrink is 60: a row below the picture at y 519 goes to 459,
    // and a side area 420 high becomes 360.
    const int shrink = centralWidget()->height() - height;
    if (shrink == 0)
        return;
    // The picture and the side area beside it give up the height; what lies below moves up.
    const int movieBottom = mMovieView->geometry().bottom() + 1;
    // Direct children only, as their coordinates are those of the central widget; deeper widgets
    // move with their parents. movieBottom is read before the loop because the loop resizes the
    // movie view itself.
    for (QWidget* child : centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QRect rect = child->geometry();
        if (rect.top() >= movieBottom)
            rect.translate(0, -shrink);
        else if (rect.bottom() + 1 >= movieBottom)
            rect.setHeight(rect.height() - shrink);
        else
            continue;
        child->setGeometry(rect);
    }
    centralWidget()->setFixedSize(centralWidget()->width(), height);
}

void MainWindow::placePanelOverWindow(QWidget* panel) const
{
    // Qt sets WA_Resized once a widget has been given a size explicitly; such a panel keeps its
    // size, others take their size hint.
    if (!panel->testAttribute(Qt::WA_Resized))
        panel->adjustSize();
    const QSize frame = panel->size() + chromeSize(panel);
    const QScreen* shown = screen();
    const QRect visible = shown ? shown->availableGeometry() : frameGeometry();
    // move() positions a top-level window by its frame, so the frame's corner is passed as it is.
    panel->move(MainWindowGeometry::panelFrameOverWindow(frame, frameGeometry(), visible).topLeft());
}

QToolButton* MainWindow::makeButton(const QString& image, int x, int y, int size)
{
    auto* button = new QToolButton(centralWidget());
    button->setGeometry(x, y, size, size);
    button->setIcon(artworkIcon(image));
    button->setIconSize(QSize(size - 6, size - 6));
    button->setAutoRaise(true);
    return button;
}

QSlider* MainWindow::makeColorSlider(const QString& image, int x, int y, int minimum, int maximum, int value)
{
    auto* icon = new QLabel(centralWidget());
    icon->setGeometry(x, y, 24, 24);
    icon->setPixmap(artworkPixmap(image, QSize(22, 22)));
    auto* slider = new QVSlider(centralWidget());
    slider->setImages(QStringLiteral("bar_icon"), QStringLiteral("bar_off5"), QStringLiteral("bar_on6"),
                      QStringLiteral("bar_left_age"), QStringLiteral("bar_right_age"));
    // Icon 24, gap 4 and slider 150 make 178 in all; the callers' step of 192 leaves 14 between
    // groups.
    slider->setGeometry(x + 28, y, 150, 24);
    // Range before value: QSlider's default range is 0 to 99, so setting 100 first would cut it to
    // 99.
    slider->setRange(minimum, maximum);
    slider->setValue(value);
    return slider;
}

void MainWindow::buildToolbar()
{
    mBtnFileOpen = makeButton("folder", 8, 8);
    mBtnFileOpen->setObjectName("folder");
    mBtnFileOpen->setGeometry(8, 8, 264, 40);
    mBtnFileOpen->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    mBtnFileOpen->setIconSize(QSize(28, 28));

    mBtn1Ch = makeButton("1ch_on", 284, 8);
    mBtn2Ch = makeButton("2ch_off", 328, 8);
    mBtnVertical = makeButton("ver_btn_off", 384, 8);
    mBtnHorizontal = makeButton("hor_btn_off", 428, 8);
    mBtnFullScreen = makeButton("fullscreen", 484, 8);
    mBtnViewer = makeButton("viewer", 540, 8);
    mBtnSetup = makeButton("setup", 584, 8);
    mBtnPrint = makeButton("print", 628, 8);
    mBtnCapture = makeButton("capture", 672, 8);
    mBtnFileDivision = makeButton("divide", 716, 8);

    mBtnFileList = makeButton("file_on", kSideX, 8);
    mBtnMap = makeButton("map_off", kSideX + 44, 8);
    mBtnFileTypeN = makeButton("type_n_on", kSideX + 122, 8);
    mBtnFileTypeE = makeButton("type_e_on", kSideX + 166, 8);
    mBtnFileTypeP = makeButton("type_p_on", kSideX + 210, 8);

    // Colour values run in hundredths so that the 0.05 rounding has room.
    mSldBrightness = makeColorSlider("brightness", 8, 58, -100, 100, 0);
    mSldContrast = makeColorSlider("contrast", 200, 58, 0, 200, 100);
    mSldChroma = makeColorSlider("chroma", 392, 58, 0, 200, 100);
    mBtnColorReset = makeButton("reset", 584, 52, 34);
}

void MainWindow::buildSideArea()
{
    mSideArea = new QStackedWidget(centralWidget());
    mSideArea->setGeometry(kSideX, 93, kSideWidth, 420);

    // Made without a parent; addWidget hands each page to the stack, which then owns it. The first
    // page added becomes the current one, so the file list shows until setMapMode changes it.
    mViewFileArea = new QWidget;
    auto* fileLayout = new QVBoxLayout(mViewFileArea);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    mTlvFileList = new QListView;
    // Neither setModel nor setItemDelegate takes ownership, so the model and the delegate are
    // given parents that delete them.
    mFileListModel = new RecordingListModel(this);
    mTlvFileList->setModel(mFileListModel);
    mTlvFileList->setItemDelegate(new RecordingRowDelegate(mTlvFileList));
    mTlvFileList->setUniformItemSizes(true);
    mTlvFileList->setSelectionMode(QAbstractItemView::SingleSelection);
    mTlvFileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fileLayout->addWidget(mTlvFileList);
    mSideArea->addWidget(mViewFileArea);

    mViewMapArea = new QWidget;
    auto* mapLayout = new QVBoxLayout(mViewMapArea);
    mapLayout->setContentsMargins(0, 0, 0, 0);
    mSideArea->addWidget(mViewMapArea);
}

void MainWindow::buildTransport()
{
    mBtnPlayPre = makeButton("play_prev", 8, kTransportY, 36);
    mBtnBack5Sec = makeButton("back_sec", 48, kTransportY, 36);
    mBtnPlay = makeButton("play", 88, kTransportY, 36);
    mBtnStop = makeButton("stop", 128, kTransportY, 36);
    mBtnForward5Sec = makeButton("forward_sec", 168, kTransportY, 36);
    mBtnPlayNext = makeButton("play_next", 208, kTransportY, 36);

    _lTimeTextField = new QLabel("--:--:--", centralWidget());
    _lTimeTextField->setObjectName("time");
    // Items are centred on the 36 high buttons: labels of 20 start (36 - 20) / 2 = 8 down, sliders
    // of 24 start 6 down.
    _lTimeTextField->setGeometry(256, kTransportY + 8, 68, 20);
    _seekSlider = new SeekSlider(centralWidget());
    _seekSlider->setGeometry(328, kTransportY + 6, 470, 24);
    _seekSlider->setEnabled(false);
    _rTimeTextField = new QLabel("--:--:--", centralWidget());
    _rTimeTextField->setObjectName("time");
    _rTimeTextField->setGeometry(806, kTransportY + 8, 68, 20);

    mBtnVolume = makeButton("volume", 884, kTransportY, 36);
    _volumeSlider = new QSlider(Qt::Horizontal, centralWidget());
    _volumeSlider->setGeometry(924, kTransportY + 6, 92, 24);
    _volumeSlider->setRange(0, 400);
    _volumeSlider->setValue(100);
}

void MainWindow::buildMenus()
{
    mMenuFile = menuBar()->addMenu(QString());
    mActOpen = mMenuFile->addAction(QString());
    mActOpen->setShortcut(QKeySequence::Open);
    setMenuAction(mActOpen, MenuAction::openFileAction);
    mActOpenFile = mMenuFile->addAction(tr("Open File…"));
    // Kept apart from the standard open keys above: two active actions sharing one shortcut are
    // ambiguous and neither is triggered.
    mActOpenFile->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    mActReopenWith = mMenuFile->addAction(tr("Reopen With %1").arg(QStringLiteral("...")));
    setMenuAction(mActReopenWith, MenuAction::reopenMovieAction);
    mActFileDivision = mMenuFile->addAction(QString());
    mMenuFile->addSeparator();
    mActQuit = mMenuFile->addAction(QString());
    mActQuit->setShortcut(QKeySequence::Quit);
    // Set explicitly because the text is still empty: on macOS Qt otherwise guesses from the text
    // which items belong in the application menu.
    mActQuit->setMenuRole(QAction::QuitRole);

    mMenuVideo = menuBar()->addMenu(QString());
    mActFullScreen = mMenuVideo->addAction(QString());
    setMenuAction(mActFullScreen, MenuAction::fullScreenAction);
    mActCaptureImage = mMenuVideo->addAction(QString());
    setMenuAction(mActCaptureImage, MenuAction::saveCurrentImage);
    buildCaptureMenu();
    buildVideoMenu();

    mMenuControl = menuBar()->addMenu(tr("Control"));
    buildControlMenu();
    mMenuSubtitle = menuBar()->addMenu(tr("Subtitle"));

    mMenuWindow = menuBar()->addMenu(QString());
    mActAlwaysOnTop = mMenuWindow->addAction(QString());
    mActAlwaysOnTop->setCheckable(true);
    setMenuAction(mActAlwaysOnTop, MenuAction::alwaysOnTopAction);
    mActHideWindow = mMenuWindow->addAction(QString());
    mActHideWindow->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    mActSetting = mMenuWindow->addAction(QString());

    mMenuHelp = menuBar()->addMenu(QString());
    mActHelp = mMenuHelp->addAction(QString());
    mActHelp->setShortcut(QKeySequence::HelpContents);
    mActAbout = mMenuHelp->addAction(QString());
    mActAbout->setMenuRole(QAction::AboutRole);
}

void MainWindow::setMapMode(bool mapMode)
{
    mSideArea->setCurrentWidget(mapMode ? mViewMapArea : mViewFileArea);
}

// The layout makes the map page the widget's parent, which then owns it. A further call with
// another widget adds it below the first instead of replacing it.
void MainWindow::setMapView(QWidget* mapView)
{
    mViewMapArea->layout()->addWidget(mapView);
}

void MainWindow::setAlwaysOnTop(bool onTop)
{
    mAlwaysOnTop = onTop;
    setWindowStaysOnTop(this, onTop);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Emitted first, so directly connected slots run while the window is still open; the accept
    // that follows means they cannot stop the close.
    emit closeRequested();
    event->accept();
}
