#pragma once

#include "movie/FFContext.h"
#include "movie/MTrackImpl.h"

#include <atomic>

class MMovie_FFmpeg;

// What video and audio tracks of the engine share: the movie, the enabled flag, whether
// the decoder is open.
class FFTrack : public FFContext, public MTrackImpl {
public:
    using FFContext::FFContext;

    void setMovie(MMovie_FFmpeg* movie) { _movie = movie; }
    MMovie_FFmpeg* movie() const { return _movie; }
    bool isOpen() const { return _codecContext != nullptr; }

    bool isEnabled() const override { return _enabled; }
    // A track whose decoder is not open stays disabled.
    void setEnabled(bool enabled) override { _enabled = enabled && isOpen(); }

protected:
    MMovie_FFmpeg* _movie = nullptr;
    std::atomic<bool> _enabled = false;
};
