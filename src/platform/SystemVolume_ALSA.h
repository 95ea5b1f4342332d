#pragma once

#include "platform/SystemVolume.h"

#include <string>

// The playback master of an ALSA mixer ("default" reaches PulseAudio and PipeWire through
// their ALSA plug-ins). The mixer is opened for each call, so a device that comes or goes
// between calls is followed.
class SystemVolume_ALSA final : public SystemVolume {
public:
    explicit SystemVolume_ALSA(std::string mixerName = "default");

    float volume() override;
    bool setVolume(float volume) override;

    // The level 0..1 of a raw mixer value in [minimum, maximum], and back.
    static float levelFromRaw(long raw, long minimum, long maximum);
    static long rawFromLevel(float level, long minimum, long maximum);

private:
    std::string mMixerName;
};
