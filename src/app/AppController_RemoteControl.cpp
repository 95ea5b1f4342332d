/*
 * Connects outside controls, the desktop's media control bus and a remote control fed by media
 * keys, to the player's commands. Key presses pass from the application's event filter through
 * MediaKeys to RemoteControl, which turns them into button codes, and remoteControlCommand() maps
 * those to actions. Listening follows the application: it starts on activation if the preference
 * allows and stops on deactivation. Several buttons change meaning with the full-screen browser or
 * the open movie.
 */
#include "app/AppController.h"

#include "app/MprisBridge.h"
#include "movie/MMovie.h"
#include "platform/MediaKeys.h"
#include "platform/RemoteControl.h"
#include "prefs/UserDefaults.h"
#include "ui/FullScreener.h"
#include "ui/MainWindow.h"
#include "view/MMovieView.h"

#include <QApplication>

namespace {
const QString kSupportAppleRemoteKey = QStringLiteral("SupportAppleRemote");
} // namespace

void AppController::publishOnBus(const QDBusConnection& bus)
{
    // The old bridge goes first. Assigning alone would build the new one while the old still
    // existed, and two would be there at the same time.
    mMprisBridge.reset();
    mMprisBridge = std::make_unique<MprisBridge>(*this, _defaults, bus);
}

void AppController::initRemoteControl()
{
    _remoteControl = std::make_unique<RemoteControl>([this](int button) { remoteControlCommand(button); });
    // The callback uses _remoteControl without a check, so RemoteControl is made before MediaKeys
    // and cleanupRemoteControl() destroys them in the opposite order.
    mMediaKeys = std::make_unique<MediaKeys>([this](int button, bool down) { _remoteControl->remoteButton(button, down); });
    // The filter is on the application only while the remote listens, so at other times key events
    // don't pass through MediaKeys at all.
    connect(_remoteControl.get(), &RemoteControl::listeningChanged, this, [this](bool listening) {
        if (listening)
            qApp->installEventFilter(mMediaKeys.get());
        else
            qApp->removeEventFilter(mMediaKeys.get());
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            applicationWillBecomeActive();
        else
            applicationWillResignActive();
    });
    // The signal reports changes only; an application that is already active at this point would
    // otherwise not start listening until it lost and regained the focus.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive)
        applicationWillBecomeActive();
}

void AppController::cleanupRemoteControl()
{
    if (!_remoteControl)
        return;
    // Stopped while both objects still exist, since the listeningChanged handler passes mMediaKeys
    // to the application. After this method the start, stop and button calls find a null pointer
    // and do nothing.
    stopRemoteControl();
    mMediaKeys.reset();
    _remoteControl.reset();
}

void AppController::applicationWillBecomeActive()
{
    // Read at each activation, so a changed preference takes effect the next time the application
    // comes to the front.
    if (_defaults.boolForKey(kSupportAppleRemoteKey))
        startRemoteControl();
}

void AppController::applicationWillResignActive()
{
    // Stopping also ends a held button's repeat, whatever the preference says now.
    stopRemoteControl();
}

void AppController::startRemoteControl()
{
    if (_remoteControl)
        _remoteControl->startRemoteControl();
}

void AppController::stopRemoteControl()
{
    if (_remoteControl)
        _remoteControl->stopRemoteControl();
}

void AppController::remoteButton(int button, bool pressedDown)
{
    if (_remoteControl)
        _remoteControl->remoteButton(button, pressedDown);
}

bool AppController::isRemoteControlListening() const
{
    return _remoteControl && _remoteControl->isListening();
}

void AppController::remoteControlCommand(int button)
{
    switch (button) {
    case RemoteControl::Plus: remoteControlPlusAction(); break;
    case RemoteControl::Minus: remoteControlMinusAction(); break;
    case RemoteControl::Menu: fullScreenAction(); break;
    case RemoteControl::Play: remoteControlPlayAction(); break;
    case RemoteControl::Right:
    case RemoteControl::RightHold: seekForward(0); break;
    case RemoteControl::Left:
    case RemoteControl::LeftHold: seekBackward(0); break;
    case RemoteControl::MenuHold: fullNavigationAction(); break;
    // Queued, so that this command and the remote's callback return before the application begins
    // to quit.
    case RemoteControl::PlayHold: QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); break;
    default: break;
    }
}

// Up and down move through the browser's list while it is shown, else they are the volume.
void AppController::remoteControlPlusAction()
{
    if (isFullNavigation() && _fullScreener->isNavigating())
        _fullScreener->selectUpper();
    else
        volumeUp();
}

void AppController::remoteControlMinusAction()
{
    if (isFullNavigation() && _fullScreener->isNavigating())
        _fullScreener->selectLower();
    else
        volumeDown();
}

void AppController::remoteControlPlayAction()
{
    // With another window in front, such as the browser's, the button opens the selected entry or
    // toggles playback. With the main window in front it goes through stages: no movie opens the
    // browser, a running movie pauses, and a paused one is put in full screen and then played.
    if (QApplication::activeWindow() != mMainWindow.get()) {
        if (isFullNavigation() && _fullScreener->isNavigating())
            _fullScreener->openCurrent();
        else
            playAction();
        return;
    }
    if (!_movie) {
        beginFullNavigation();
        return;
    }
    if (_movie->rate() != 0) {
        pause();
        return;
    }
    if (!isFullScreen())
        fullScreenAction();
    play();
}
