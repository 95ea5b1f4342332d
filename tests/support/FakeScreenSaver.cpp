/*
 * Answers inhibit requests on the given bus and records them in public counters and a cookie set,
 * where a test sees which inhibitions are still open.
 */
#include "FakeScreenSaver.h"

namespace {
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
} // namespace

FakeScreenSaver::FakeScreenSaver(QDBusConnection bus)
    : mBus(bus)
{
    // The object goes up first, so no caller finds the name without it.
    mRegistered = mBus.registerObject(kPath, this, QDBusConnection::ExportAllSlots) && mBus.registerService(kService);
}

FakeScreenSaver::~FakeScreenSaver()
{
    mBus.unregisterService(kService);
    mBus.unregisterObject(kPath);
}

uint FakeScreenSaver::Inhibit(const QString&, const QString&)
{
    ++inhibitCalls;
    activeCookies.insert(mNextCookie);
    return mNextCookie++;
}

void FakeScreenSaver::UnInhibit(uint cookie)
{
    ++unInhibitCalls;
    activeCookies.remove(cookie);
}

void FakeScreenSaver::SimulateUserActivity()
{
    ++activityCalls;
}
