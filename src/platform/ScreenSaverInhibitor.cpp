/*
 * Asks the desktop's screen saver service to stay off, using asynchronous D-Bus calls whose
 * replies arrive through the event loop. keepAwake(true) requests an inhibition if none is held or
 * under way, and reports user activity each time. The service answers with a cookie, which is kept
 * until release() hands it back. mWanted records the latest wish, so that a late reply can be
 * matched against it.
 */
#include "platform/ScreenSaverInhibitor.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcKeepAwake, "dashview.keepawake")
} // namespace

const QString ScreenSaverInhibitor::kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString ScreenSaverInhibitor::kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString ScreenSaverInhibitor::kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

ScreenSaverInhibitor::ScreenSaverInhibitor(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , mBus(bus)
{
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    release();
}

void ScreenSaverInhibitor::keepAwake(bool wanted)
{
    if (!wanted) {
        release();
        return;
    }
    mWanted = true;
    if (!mBus.isConnected()) {
        // NoBus is a name made up here; it lets the missing bus share the once-per-name logging.
        callFailed(QStringLiteral("NoBus"), mBus.lastError().message());
        return;
    }
    // Calls come every second, perhaps faster than the reply. Without the pending flag a second
    // Inhibit would go out, and its cookie would overwrite the first, which could then not be
    // returned.
    if (!mCookie && !mInhibitPending)
        inhibit();
    simulateUserActivity();
}

void ScreenSaverInhibitor::release()
{
    // Cleared even when there is no cookie yet: a reply still on its way then finds the wish
    // withdrawn and returns its cookie at once.
    mWanted = false;
    if (!mCookie)
        return;
    // The member is emptied first, so a repeated release() does not return the same cookie twice.
    const uint cookie = *mCookie;
    mCookie.reset();
    unInhibit(cookie);
}

void ScreenSaverInhibitor::inhibit()
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
    call << QStringLiteral("dashview") << tr("Playing a recording");
    mInhibitPending = true;
    auto* watcher = new QDBusPendingCallWatcher(mBus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        // Deleted later because the watcher is still emitting its signal at this point.
        finished->deleteLater();
        // Reset on failure too, so the next keepAwake(true) tries again.
        mInhibitPending = false;
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError()) {
            callFailed(reply.error().name(), reply.error().message());
            return;
        }
        // Playback may have stopped while the call was on its way.
        if (mWanted)
            mCookie = reply.value();
        else
            unInhibit(reply.value());
    });
}

void ScreenSaverInhibitor::simulateUserActivity()
{
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("SimulateUserActivity"));
    auto* watcher = new QDBusPendingCallWatcher(mBus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        if (finished->isError())
            callFailed(finished->error().name(), finished->error().message());
    });
}

void ScreenSaverInhibitor::unInhibit(uint cookie)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
    call << cookie;
    // A service that is no longer running has no inhibition left to lift, so it is not started
    // just for this call.
    call.setAutoStartService(false);
    mBus.send(call);
}

void ScreenSaverInhibitor::callFailed(const QString& errorName, const QString& message)
{
    // Keyed by error name alone: a later failure with the same name but another message stays
    // silent, which keeps calls made every second from filling the log.
    if (mLoggedErrors.contains(errorName))
        return;
    mLoggedErrors.insert(errorName);
    qCWarning(lcKeepAwake).noquote() << "The display cannot be kept awake:" << errorName << message;
}
