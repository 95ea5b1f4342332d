#pragma once

#include "platform/SessionBus.h"

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

// Keeps the display awake through the desktop's org.freedesktop.ScreenSaver service: while
// wanted it holds an inhibition (released when no longer wanted or on destruction) and
// reports the user as active at every call, for desktops that only honour one of the two.
// Calls never block; without the service it does nothing and says so once in the log.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT
public:
    static const QString kService;
    static const QString kPath;
    static const QString kInterface;

    explicit ScreenSaverInhibitor(const QDBusConnection& bus = sessionBusIfRunning(), QObject* parent = nullptr);
    ~ScreenSaverInhibitor() override;

    // Called every second while a movie is open, and when playback starts or stops.
    void keepAwake(bool wanted);
    void release();
    bool isInhibiting() const { return mCookie.has_value(); }

private:
    void inhibit();
    void simulateUserActivity();
    void unInhibit(uint cookie);
    // Logs a failed call once per kind of failure.
    void callFailed(const QString& errorName, const QString& message);

    QDBusConnection mBus;
    bool mWanted = false;
    bool mInhibitPending = false;
    std::optional<uint> mCookie;
    QSet<QString> mLoggedErrors;
};
