#pragma once

#include <functional>

class MMovie;

// The digital pass-through output as the audio commands see it: whether the device can take
// undecoded surround sound, and whether a movie's sound goes out that way now. While it
// does, the volume is fixed.
class DigitalAudioOut {
public:
    virtual ~DigitalAudioOut() = default;
    virtual bool audioDeviceSupportsDigital() const = 0;
    virtual bool isCurrentlyDigitalAudioOut(const MMovie* movie) const = 0;
    // Tests the device again (the devices changed); audioDeviceSupportsDigital() answers
    // from it on.
    virtual bool retestDevice() { return audioDeviceSupportsDigital(); }
    // `changed` runs on the GUI thread whenever the sound devices may have changed.
    virtual void watchDeviceChanges(std::function<void()> changed) { (void)changed; }
};
