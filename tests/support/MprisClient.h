#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

// A desktop shell's side of the media-player interface, for tests: calls wait for their
// reply while this thread's event loop runs, so a player on the same thread can answer.
class MprisClient {
public:
    explicit MprisClient(const QDBusConnection& bus)
        : mBus(bus)
    {
    }

    QDBusConnection& bus() { return mBus; }
    QDBusMessage call(const QString& interface, const QString& method, const QVariantList& arguments = {});
    QDBusMessage player(const QString& method, const QVariantList& arguments = {});
    QVariant property(const QString& name, const QString& interface = QStringLiteral("org.mpris.MediaPlayer2.Player"));
    QDBusMessage setProperty(const QString& name, const QVariant& value);
    QVariantMap metadata();

private:
    QDBusConnection mBus;
};
