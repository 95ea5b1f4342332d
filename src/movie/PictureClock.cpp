/*
 * Tells whether a picture is due; one over half a second early or late resets the clock.
 */
#include "movie/PictureClock.h"

bool PictureClock::isDue(double pictureTime, double hostTime)
{
    const double now = movieTime(hostTime);
    if (pictureTime > now + kJumpThreshold || now > pictureTime + kJumpThreshold) {
        rebase(hostTime, pictureTime);
        return true;
    }
    return pictureTime <= now;
}
