/*
 * Ends a hold on the first of three conditions.
 */
#include "movie/ClockStartGate.h"

bool ClockStartGate::mayStart(double hostTime, unsigned queued, bool decoderDone)
{
    // A negative value means that no look has happened since hold().
    if (mHeldSince < 0)
        mHeldSince = hostTime;
    if (queued < kPicturesAhead && !decoderDone && hostTime - mHeldSince < kMaxHold)
        return false;
    mHeld = false;
    return true;
}
