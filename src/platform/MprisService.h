#pragma once

#include "platform/MprisState.h"

#include <QDBusConnection>
#include <QObject>

class MprisPlayerAdaptor;
class MprisPlayerDelegate;

// The player on the session bus as desktop shells and media-key daemons expect it:
// org.mpris.MediaPlayer2 and its Player interface at /org/mpris/MediaPlayer2. Commands go to
// the delegate; the player publishes its state, and each change is signalled.
class MprisService : public QObject {
    Q_OBJECT
public:
    static const QString kObjectPath;
    static const QString kServiceName;

    MprisService(MprisPlayerDelegate& delegate, const QDBusConnection& bus, QObject* parent = nullptr);
    ~MprisService() override;

    // False without a bus, or when the name and the path could not be had.
    bool isRegistered() const { return !mServiceName.isEmpty(); }
    QString serviceName() const { return mServiceName; }
    MprisPlayerDelegate& delegate() const { return mDelegate; }
    const MprisState& state() const { return mState; }

    // Stores the new state and signals the properties that changed.
    void publish(const MprisState& state);
    // The position moved other than by playing.
    void seeked(double seconds);

private:
    void registerOnBus();

    MprisPlayerDelegate& mDelegate;
    QDBusConnection mBus;
    QString mServiceName;
    MprisState mState;
    MprisPlayerAdaptor* mPlayer = nullptr;
};
