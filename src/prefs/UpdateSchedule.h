#pragma once

#include <QDateTime>

// When the start-up update check runs: UpdateCheckInterval 0 never, 1 daily, 2 weekly, any
// other value every 30 days, counted from the last check.
namespace UpdateSchedule {

// Seconds between checks; 0 for never.
qint64 periodForInterval(int interval);
bool isCheckDue(int interval, const QDateTime& lastCheck, const QDateTime& now);

} // namespace UpdateSchedule
