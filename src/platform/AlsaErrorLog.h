#pragma once

// alsa-lib prints its own errors on standard error (a machine without a sound card gets a
// dozen lines per mixer open). Routes them to the "dashview.alsa" category, off by default;
// the callers report what failed in their own words. Safe to call from any thread, any number
// of times.
void routeAlsaErrorsToLog();
