/*
 * Finds a recording's start from its file name or from its GPS track; the two are independent, and
 * each gives nothing when no valid time can be read.
 */
#include "dashcam/RecordingTime.h"

#include "dashcam/RecordingName.h"

std::optional<QDateTime> recordingNameTime(const QString& fileName)
{
    const QStringList tokens = recordingNameTokens(fileName);
    if (tokens.size() < 3)
        return std::nullopt;
    const QDate date = QDate::fromString(tokens.at(1), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(tokens.at(2), QStringLiteral("HHmmss"));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

std::optional<QDateTime> gpsStartTime(const std::vector<GpsTrackPoint>& track)
{
    for (const GpsTrackPoint& point : track) {
        // Counts back from the point's second: a first usable fix at second 3 with 08:15:05 gives
        // 08:15:02.
        if (point.hasFix && point.time.isValid())
            return point.time.addSecs(-point.second);
    }
    return std::nullopt;
}
