/*
 * Sends method calls to the player's bus name and waits for the answers. The other helpers all end
 * in call(), metadata() by way of property(), so the five-second limit set there holds for each of
 * them.
 */
#include "MprisClient.h"

#include <QDBusArgument>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QTest>

namespace {
const QString kService = QStringLiteral("org.mpris.MediaPlayer2.dashview");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
} // namespace

QDBusMessage MprisClient::call(const QString& interface, const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, interface, method);
    message.setArguments(arguments);
    QDBusPendingCallWatcher watcher(mBus.asyncCall(message));
    const QDeadlineTimer deadline(5000);
    while (!watcher.isFinished() && !deadline.hasExpired())
        QTest::qWait(5);
    return watcher.reply();
}

QDBusMessage MprisClient::player(const QString& method, const QVariantList& arguments)
{
    return call(kPlayer, method, arguments);
}

QVariant MprisClient::property(const QString& name, const QString& interface)
{
    const QDBusMessage reply = call(kProperties, QStringLiteral("Get"), {interface, name});
    // An error reply holds no QDBusVariant, so the conversion gives an empty one and the caller
    // gets an invalid QVariant.
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

QDBusMessage MprisClient::setProperty(const QString& name, const QVariant& value)
{
    // Set expects its value as a D-Bus variant, hence the extra wrapping.
    return call(kProperties, QStringLiteral("Set"), {kPlayer, name, QVariant::fromValue(QDBusVariant(value))});
}

QVariantMap MprisClient::metadata()
{
    QVariantMap map;
    // A map inside a variant arrives still marshalled and has to be streamed out.
    property(QStringLiteral("Metadata")).value<QDBusArgument>() >> map;
    return map;
}
