#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QSet>

// The org.freedesktop.ScreenSaver service as a desktop offers it, counting what it is asked.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    // Registers itself on the connection under the service's well-known name.
    explicit FakeScreenSaver(QDBusConnection bus);
    ~FakeScreenSaver() override;

    bool isRegistered() const { return mRegistered; }

    int inhibitCalls = 0;
    int unInhibitCalls = 0;
    int activityCalls = 0;
    QSet<uint> activeCookies;

public slots:
    uint Inhibit(const QString& applicationName, const QString& reason);
    void UnInhibit(uint cookie);
    void SimulateUserActivity();

private:
    QDBusConnection mBus;
    bool mRegistered = false;
    uint mNextCookie = 1;
};
