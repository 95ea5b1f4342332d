#pragma once

#include "movie/FFTrack.h"

#include <atomic>

// An audio stream of the engine: its decoder, its volume and its output mode.
class FFAudioTrack : public FFTrack {
public:
    using FFTrack::FFTrack;

    // Opens the decoder (codes 11, 12); passThrough keeps AC-3/DTS frames undecoded.
    bool initTrack(int& errorCode, bool passThrough);
    void cleanupTrack() { cleanupContext(); }
    bool isAc3Dts() const;
    bool isPassThrough() const { return _passThrough; }

    float volume() const override { return _volume; }
    void setVolume(float volume) override { _volume = volume; }
    int speakerCount() const { return _speakerCount; }
    void setSpeakerCount(int count) { _speakerCount = count; }

private:
    std::atomic<float> _volume = 1.0f;
    int _speakerCount = 2;
    bool _passThrough = false;
};
