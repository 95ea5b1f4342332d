#pragma once

// The engine object behind an MTrack: what enabling and the volume reach.
class MTrackImpl {
public:
    virtual ~MTrackImpl() = default;

    virtual bool isEnabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual float volume() const { return 1.0f; }
    virtual void setVolume(float) {}
};
