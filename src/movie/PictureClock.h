#pragma once

#include <atomic>

// The picture clock: movie time now = host time now - origin. Written by the hand-out on
// the drawing thread, read by audio outputs.
class PictureClock {
public:
    // A picture more than this far from the clock makes the clock jump to it.
    static constexpr double kJumpThreshold = 0.5;

    double origin() const { return mOrigin; }
    void setOrigin(double origin) { mOrigin = origin; }
    double movieTime(double hostTime) const { return hostTime - mOrigin; }
    // Makes the picture at pictureTime due now.
    void rebase(double hostTime, double pictureTime) { mOrigin = hostTime - pictureTime; }
    // True when the picture is due at hostTime; a picture far off the clock re-bases it.
    bool isDue(double pictureTime, double hostTime);

private:
    std::atomic<double> mOrigin = 0;
};
