#pragma once

#include "platform/DigitalAudioOut.h"

#include <QObject>

#include <functional>

class AlsaCardWatcher;
class QFileSystemWatcher;
class UserDefaults;

// Pass-through to an HDMI sink that decodes AC-3 or DTS, as ALSA finds one; the user's
// "AutodetectDigitalAudioOut" lets movies use it. Cards coming and going are seen as changes
// of the sound device folder, sinks plugged into a card's display ports by its control events.
class DigitalAudioOut_ALSA final : public QObject, public DigitalAudioOut {
    Q_OBJECT
public:
    explicit DigitalAudioOut_ALSA(const UserDefaults& defaults, QObject* parent = nullptr);

    bool audioDeviceSupportsDigital() const override { return mSupportsDigital; }
    bool isCurrentlyDigitalAudioOut(const MMovie* movie) const override;
    bool retestDevice() override;
    void watchDeviceChanges(std::function<void()> changed) override;

private:
    const UserDefaults& mDefaults;
    bool mSupportsDigital = false;
    QFileSystemWatcher* mWatcher = nullptr;
    AlsaCardWatcher* mCards = nullptr;
    std::function<void()> mChanged;
};
