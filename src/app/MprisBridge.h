#pragma once

#include "platform/MprisPlayerDelegate.h"
#include "platform/MprisState.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>

#include <memory>

class AppController;
class MprisService;
class UserDefaults;

// The application controller as a media player on the session bus: commands from the bus
// run the controller's own commands, and what the controller shows is published back.
class MprisBridge : public QObject, public MprisPlayerDelegate {
    Q_OBJECT
public:
    MprisBridge(AppController& controller, UserDefaults& defaults, const QDBusConnection& bus, QObject* parent = nullptr);
    ~MprisBridge() override;

    MprisService& service() const { return *mService; }

    void raise() override;
    void quit() override;
    void play() override;
    void pause() override;
    void playPause() override;
    void stop() override;
    void next() override;
    void previous() override;
    void seekBy(double seconds) override;
    void setPosition(double seconds) override;
    void setVolume(double volume) override;
    void setRate(double rate) override;
    void openFile(const QString& path) override;
    double position() const override;

private:
    void publishState();
    // Seeked is signalled when the clock lands elsewhere than playing would have taken it.
    void movieTimeChanged(double seconds);
    MprisState currentState();

    AppController& mController;
    UserDefaults& mDefaults;
    std::unique_ptr<MprisService> mService;
    const void* mLastMovie = nullptr;
    quint64 mTrackNumber = 0;
    double mLastTime = 0;
    QElapsedTimer mSinceLastTime;
};
