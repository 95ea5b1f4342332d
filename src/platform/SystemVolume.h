#pragma once

// The volume of the system's default sound output, 0..1 in hundredths. Reading it may fail
// (no device, no volume control); that is an answer, not an error for the user.
class SystemVolume {
public:
    static constexpr float kUnknown = -1.0f;

    virtual ~SystemVolume() = default;
    // kUnknown when it cannot be read.
    virtual float volume() = 0;
    // Clamps to 0..1 and rounds to hundredths; false, with nothing changed, when the device
    // cannot be set.
    virtual bool setVolume(float volume) = 0;
};
