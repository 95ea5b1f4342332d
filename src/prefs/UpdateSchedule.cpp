#include "prefs/UpdateSchedule.h"

qint64 UpdateSchedule::periodForInterval(int interval)
{
    switch (interval) {
    case 0: return 0;
    case 1: return 86400;
    case 2: return 604800;
    default: return 2592000;
    }
}

bool UpdateSchedule::isCheckDue(int interval, const QDateTime& lastCheck, const QDateTime& now)
{
    const qint64 period = periodForInterval(interval);
    if (period == 0)
        return false;
    // A last check in the future (a clock set back) must not hold checks off for good.
    if (!lastCheck.isValid() || lastCheck > now)
        return true;
    return lastCheck.secsTo(now) >= period;
}
