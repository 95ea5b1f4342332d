#pragma once

// Keeps the default output's sound system up while it lives, so that outputs opened and
// closed meanwhile do not start it and shut it down each time: with ALSA the shutdown waits
// up to 100 ms for SDL's device watcher, at every movie switch and at every open that finds
// no device.
class AudioSystemHold {
public:
    AudioSystemHold();
    ~AudioSystemHold();
    AudioSystemHold(const AudioSystemHold&) = delete;
    AudioSystemHold& operator=(const AudioSystemHold&) = delete;

    // False when there is no sound system to hold; outputs then try on their own.
    bool isHeld() const { return _held; }

private:
    bool _held = false;
};
