/*
 * Starts a dbus-daemon as a child process, learns its address from the line it prints, and opens
 * named connections to that address. The destructor drops those connections by name before it
 * stops the daemon they depend on.
 */
#include "PrivateSessionBus.h"

PrivateSessionBus::PrivateSessionBus()
{
    // Descriptor 1 is the daemon's standard output, which QProcess collects for the constructor to
    // read.
    mDaemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!mDaemon.waitForStarted(5000))
        return;
    // The address may arrive in pieces, so this waits until a whole line is there; a wait that
    // fails ends the loop.
    while (!mDaemon.canReadLine() && mDaemon.waitForReadyRead(5000)) {
    }
    mAddress = QString::fromUtf8(mDaemon.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus()
{
    for (const QString& name : mConnectionNames)
        QDBusConnection::disconnectFromBus(name);
    mDaemon.terminate();
    if (!mDaemon.waitForFinished(3000))
        mDaemon.kill();
}

QDBusConnection PrivateSessionBus::connect(const QString& name)
{
    mConnectionNames << name;
    return QDBusConnection::connectToBus(mAddress, name);
}
