#pragma once

#include <QDBusConnection>

// The desktop's session bus when one is running, else a connection that is not connected.
// Never starts a bus of its own: libdbus would otherwise autolaunch one on a machine without
// a desktop session, and leave it running after the program ends.
QDBusConnection sessionBusIfRunning();
