#include "platform/SessionBus.h"

#include <QFileInfo>

namespace {

bool sessionBusAddressKnown()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    // libdbus finds a user bus at this socket without the variable.
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeDir.isEmpty() && QFileInfo(runtimeDir + QStringLiteral("/bus")).exists();
}

} // namespace

QDBusConnection sessionBusIfRunning()
{
    if (sessionBusAddressKnown())
        return QDBusConnection::sessionBus();
    return QDBusConnection(QStringLiteral("dashview-no-session-bus"));
}
