#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

// A D-Bus session daemon of the test's own, so that fake desktop services never meet the
// real ones. Each connection made here is private to its caller.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool isRunning() const { return !mAddress.isEmpty(); }
    // A new connection to the daemon under the given connection name.
    QDBusConnection connect(const QString& name);

private:
    QProcess mDaemon;
    QString mAddress;
    QStringList mConnectionNames;
};
