/*
 * Puts the player on the bus and keeps clients informed of it. Construction creates the two
 * adaptors, exports them at one object path and then claims a bus name; a non-empty mServiceName
 * marks success and decides whether signals are sent and what the destructor undoes. Afterwards
 * publish() replaces the stored state, which the adaptors read, and announces the differences.
 */
#include "platform/MprisService.h"

#include "platform/MprisPlayerAdaptor.h"
#include "platform/MprisRootAdaptor.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLoggingCategory>

#include <cmath>

namespace {
Q_LOGGING_CATEGORY(lcMpris, "dashview.mpris", QtWarningMsg)
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
} // namespace

const QString MprisService::kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString MprisService::kServiceName = QStringLiteral("org.mpris.MediaPlayer2.dashview");

MprisService::MprisService(MprisPlayerDelegate& delegate, const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , mDelegate(delegate)
    , mBus(bus)
{
    // Both adaptors become children of this object, which deletes them and through which
    // ExportAdaptors finds them. They are created before the registration so that the object is
    // complete when clients can first reach it.
    new MprisRootAdaptor(this);
    mPlayer = new MprisPlayerAdaptor(this);
    registerOnBus();
}

MprisService::~MprisService()
{
    if (!isRegistered())
        return;
    mBus.unregisterObject(kObjectPath);
    mBus.unregisterService(mServiceName);
}

void MprisService::registerOnBus()
{
    if (!mBus.isConnected())
        return;
    // The object comes before the name: a client that sees the name appear can then call it at
    // once.
    if (!mBus.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors)) {
        qCWarning(lcMpris) << "The media-player interface could not be published:" << mBus.lastError().message();
        return;
    }
    // A second running instance takes a name of its own, as the interface provides.
    for (const QString& name : {kServiceName, kServiceName + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid())}) {
        if (mBus.registerService(name)) {
            mServiceName = name;
            return;
        }
    }
    qCWarning(lcMpris) << "The media-player interface has no bus name:" << mBus.lastError().message();
    // Without a name the object is withdrawn again, since the destructor skips cleanup while
    // mServiceName is empty.
    mBus.unregisterObject(kObjectPath);
}

void MprisService::publish(const MprisState& state)
{
    // The comparison has to precede the assignment, or nothing would ever differ. The state is
    // stored even without a bus.
    const QVariantMap changed = MprisState::changedPlayerProperties(mState, state);
    mState = state;
    if (!isRegistered() || changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The last argument lists properties invalidated without a value; it is empty because the new
    // values are sent along.
    signal << kPlayerInterface << changed << QStringList();
    mBus.send(signal);
}

void MprisService::seeked(double seconds)
{
    emit mPlayer->Seeked(qlonglong(std::llround(seconds * 1e6)));
}
