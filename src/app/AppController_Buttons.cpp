/*
 * Brings the window's buttons, tooltips and menu titles in line with the controller's state.
 * Handlers that switch the view store the new state first and then call refreshUIItem, which
 * passes it on to the widgets. mCurrFileURL ties the rest together: it is taken from the
 * playlist's current item, and the folder label and both panels work from it. Each panel is
 * created when first asked for and then reused.
 */
#include "app/AppController.h"
#include "app/AppLog.h"

#include "dashcam/DivisionLog.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistItem.h"
#include "prefs/QVLanguageManager.h"
#include "settings/SetupPanel.h"
#include "settings/SetupPanelOpening.h"
#include "ui/Artwork.h"
#include "ui/FileDivisionPanel.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QDebug>
#include <QDir>
#include <QMenu>
#include <QSlider>
#include <QToolButton>

namespace {
void setImage(QToolButton* button, bool flag, const char* whenTrue, const char* whenFalse)
{
    setArtworkIcon(button, QLatin1String(flag ? whenTrue : whenFalse));
}
} // namespace

void AppController::refreshUIItem()
{
    setViewItem();
    setButtonItem();
    setTableViewItem();
    updateControlPanel();
}

void AppController::setViewItem()
{
    mMainWindow->setMapMode(mIsMapMode);
}

void AppController::setButtonItem()
{
    MainWindow& w = *mMainWindow;
    // One flag drives both pictures in opposite senses, so exactly one of the two is shown as on.
    // The file list and map buttons share mIsMapMode in the same way.
    setImage(w.mBtn1Ch, mIs1ChMode, "1ch_on.png", "1ch_off.png");
    setImage(w.mBtn2Ch, mIs1ChMode, "2ch_off.png", "2ch_on.png");
    setImage(w.mBtnFileList, mIsMapMode, "file_off.png", "file_on.png");
    setImage(w.mBtnMap, mIsMapMode, "map_on.png", "map_off.png");
    setImage(w.mBtnFileTypeN, mRecordingFilter.isFileTypeN(), "type_n_on.png", "type_n_off.png");
    setImage(w.mBtnFileTypeE, mRecordingFilter.isFileTypeE(), "type_e_on.png", "type_e_off.png");
    setImage(w.mBtnFileTypeP, mRecordingFilter.isFileTypeP(), "type_p_on.png", "type_p_off.png");
    // The names cross here: mBtnVertical follows mIsRightLeftTurn, and its tooltip key in
    // setButtonToolTipItem is "horizontal"; mBtnHorizontal is the reverse. Change both places
    // together or flag and tooltip will disagree.
    setImage(w.mBtnVertical, mIsRightLeftTurn, "ver_btn_on.png", "ver_btn_off.png");
    setImage(w.mBtnHorizontal, mIsTopBottomTurn, "hor_btn_on.png", "hor_btn_off.png");
    if (mCurrFileURL.isEmpty())
        return;
    // The folder the user chose: the recording's path without its last component.
    const QString folder = QDir::toNativeSeparators(mCurrFileURL.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash).path());
    qCDebug(lcApp) << "---> URL :" << folder;
    // For /media/card/a.avi, RemoveFilename leaves /media/card/ and StripTrailingSlash makes it
    // /media/card.
    w.mBtnFileOpen->setText(folder);
    w.mBtnFileOpen->setToolTip(folder);
}

// Call this once the playlist has its new current item. Without one the URL becomes empty, and
// setButtonItem then leaves the open button with the folder it showed last.
void AppController::refreshAfterFileOpenUIItem()
{
    const std::shared_ptr<PlaylistItem> current = _playlist->currentItem();
    mCurrFileURL = current ? current->movieURL() : QUrl();
    setButtonItem();
}

// The texts are looked up now and handed to the widgets, so a change of language shows only after
// another call. mBtnFileOpen is not in the table: its tooltip is the folder set by setButtonItem.
void AppController::setButtonToolTipItem()
{
    MainWindow& w = *mMainWindow;
    const std::pair<QWidget*, const char*> toolTips[] = {
        {w.mBtn1Ch, "setup_front_camera"}, {w.mBtn2Ch, "setup_rear_camera"}, {w.mBtnViewer, "viewer_conf"},
        {w.mBtnSetup, "cam_conf"}, {w.mBtnPrint, "print"}, {w.mBtnCapture, "capture"},
        {w.mBtnFileDivision, "divide_file"}, {w.mBtnFileList, "file_list"}, {w.mBtnMap, "map"},
        {w.mBtnFileTypeN, "manually_file"}, {w.mBtnFileTypeE, "event_file"}, {w.mBtnFileTypeP, "parking_file"},
        {w.mBtnFullScreen, "full_screen"}, {w.mBtnVertical, "horizontal"}, {w.mBtnHorizontal, "vertical"},
        {w.mBtnVolume, "setup_volume"}, {w.mBtnColorReset, "reset"}, {w.mBtnPlayPre, "play_prev"},
        {w.mBtnBack5Sec, "back_sec"}, {w.mBtnPlay, "play"}, {w.mBtnStop, "stop_playback"},
        {w.mBtnForward5Sec, "forward_sec"}, {w.mBtnPlayNext, "play_next"},
    };
    for (const auto& [widget, key] : toolTips)
        widget->setToolTip(languageText(QLatin1String(key)));

    // A submenu's title is the text of its menuAction(), which lets menus and plain actions share
    // one table.
    const std::pair<QAction*, const char*> menuTitles[] = {
        {w.mActAbout, "menu_about_app"}, {w.mActQuit, "menu_file_quit"},
        {w.mMenuFile->menuAction(), "menu_file"}, {w.mActOpen, "menu_file_open"}, {w.mActFileDivision, "divide_file"},
        {w.mMenuVideo->menuAction(), "menu_video"}, {w.mActFullScreen, "menu_video_fullscreen"},
        {w.mActCaptureImage, "menu_video_captureimage"}, {w.mMenuWindow->menuAction(), "menu_window"},
        {w.mActAlwaysOnTop, "menu_window_alwaystop"}, {w.mActHideWindow, "menu_window_hide"},
        {w.mActSetting, "menu_window_setting"}, {w.mMenuHelp->menuAction(), "menu_help"},
        {w.mActHelp, "menu_help_zrhelp"},
    };
    for (const auto& [action, key] : menuTitles)
        action->setText(languageText(QLatin1String(key)));
    w.mActFullScreen->setVisible(false);
    // Hiding its action takes a menu out of the bar but keeps its items, so initAudioUIItem can
    // still find the volume items in mMenuControl.
    w.mMenuControl->menuAction()->setVisible(false);
    w.mMenuSubtitle->menuAction()->setVisible(false);
}

void AppController::touchBtnFileList()
{
    qCDebug(lcApp) << "touchBtnFileList..";
    // Set rather than toggled, so a second press changes nothing. It must precede refreshUIItem,
    // which draws from this flag.
    mIsMapMode = false;
    refreshUIItem();
}

void AppController::touchBtnMap()
{
    qCDebug(lcApp) << "touchBtnMap..";
    mIsMapMode = true;
    refreshUIItem();
}

void AppController::touchBtnVelocity()
{
    mDashboard.touchBtnVelocity();
    refreshUIItem();
    showDashboard();
}

void AppController::disableControlButton()
{
    setControlButtonsEnabled(false);
}

void AppController::enableControlButton()
{
    setControlButtonsEnabled(true);
}

// mBtnStop and the volume button are not in this list and keep whatever state they have.
void AppController::setControlButtonsEnabled(bool enabled)
{
    MainWindow& w = *mMainWindow;
    for (QToolButton* button : {w.mBtnFullScreen, w.mBtn1Ch, w.mBtn2Ch, w.mBtnVertical, w.mBtnHorizontal, w.mBtnPlayPre,
                                w.mBtnBack5Sec, w.mBtnPlay, w.mBtnForward5Sec, w.mBtnPlayNext})
        button->setEnabled(enabled);
    mIsEnableControlButton = enabled;
}

void AppController::touchBtnSetup()
{
    qCDebug(lcApp) << "touchBtnSetup..";
    if (!mSetupPanel)
        mSetupPanel = std::make_unique<SetupPanel>(mMainWindow.get());
    // Placed only while hidden, so a panel that is already open is not moved by another press.
    if (!mSetupPanel->isVisible())
        mMainWindow->placePanelOverWindow(mSetupPanel.get());
    // The folder the user chose is that of any of its recordings, playing or not.
    openSetupPanelForRecording(*mSetupPanel, mSettingDic, mCurrFileURL, mMainWindow.get());
}

void AppController::touchBtnFileDivision()
{
    qCDebug(lcDivision) << "touchBtnFileDivision..";
    if (!mFDivisionPanel)
        mFDivisionPanel = std::make_unique<FileDivisionPanel>(mMainWindow.get());
    // The button works as a toggle. Each opening passes the path of the recording current at that
    // moment, which is empty when there is none.
    if (mFDivisionPanel->isVisible()) {
        mFDivisionPanel->hidePanel();
        return;
    }
    mFDivisionPanel->showPanel();
    mFDivisionPanel->setDataWithMoviePath(mCurrFileURL.toLocalFile());
    mFDivisionPanel->setLanguageUIItem();
    mFDivisionPanel->refreshUIItem();
}
