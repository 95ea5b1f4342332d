#pragma once

#include "movie/MTrackImpl.h"

#include <atomic>

// A stream of a movie that Qt Multimedia plays: the player picks what it plays itself, so
// the flag is all there is to it.
class QtMultimediaTrack final : public MTrackImpl {
public:
    bool isEnabled() const override { return mEnabled; }
    void setEnabled(bool enabled) override { mEnabled = enabled; }

private:
    std::atomic<bool> mEnabled = false;
};
