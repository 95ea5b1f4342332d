#pragma once

#include <atomic>

// Play starts with the picture clock held at the picture on screen until the main track's
// decoder is ahead of it. Started at once, the clock runs ahead of a decoder whose threads
// are still filling: the next pictures come late or are passed over, and the sound, which
// follows the clock, runs ahead of them.
class ClockStartGate {
public:
    // Decoded pictures waiting that let the clock start: the next one and one to spare.
    static constexpr unsigned kPicturesAhead = 2;
    // The longest hold: a decoder this slow to get ahead would not keep up anyway, or the
    // stream has few pictures, and the sound waits no longer.
    static constexpr double kMaxHold = 0.5;

    // The clock waits from the next hand-out on.
    void hold()
    {
        mHeldSince = -1;
        mHeld = true;
    }
    bool isHeld() const { return mHeld; }
    // The hand-out, while held: true, and no longer held, once `queued` pictures wait, the
    // decoder can give no more (`decoderDone`) or the hold has lasted kMaxHold since the
    // first look.
    bool mayStart(double hostTime, unsigned queued, bool decoderDone);

private:
    std::atomic<bool> mHeld = false;
    std::atomic<double> mHeldSince = -1;
};
