#pragma once

#include <cstdint>

class AudioRawDataQueue;

// Turns the burst queue into the digital device's byte stream in step with the picture
// clock: late bursts are dropped, early ones wait behind silence, the rest go out and their
// distance from the clock is reported as a correction of it. A burst once started goes out
// whole, and waiting is done in whole bursts of silence, so bursts keep their pitch.
class DigitalAudioFeed {
public:
    // Farther off than this, audio is dropped or held back instead of moving the clock.
    static constexpr double kSyncLimit = 0.2;
    // Closer than this, the clock is left alone.
    static constexpr double kCorrectionFloor = 0.01;

    enum class Action { Play, Hold, DropLate };
    struct Decision {
        Action action = Action::Play;
        double correction = 0;
    };
    // What to do with a burst that starts `diff` seconds after the clock.
    static Decision decide(double diff);

    explicit DigitalAudioFeed(double bytesPerSecond) : _bytesPerSecond(bytesPerSecond) {}

    // Fills `count` bytes; `now` is the picture clock's movie time when the first of them is
    // heard. Without `playing` only a started burst goes on, then silence. Muted bursts are
    // consumed as silence. Returns the correction of the clock (0 when none was measured).
    double fill(AudioRawDataQueue& queue, uint8_t* out, int count, double now, bool playing, bool muted);
    // Forgets the silence under way (the queue was cleared).
    void reset() { _silenceLeft = 0; }

private:
    double _bytesPerSecond;
    int _silenceLeft = 0;
};
