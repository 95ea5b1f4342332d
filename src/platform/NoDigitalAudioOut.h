#pragma once

#include "platform/DigitalAudioOut.h"

// Every sound is decoded and played through the analog output.
class NoDigitalAudioOut final : public DigitalAudioOut {
public:
    bool audioDeviceSupportsDigital() const override { return false; }
    bool isCurrentlyDigitalAudioOut(const MMovie*) const override { return false; }
};
