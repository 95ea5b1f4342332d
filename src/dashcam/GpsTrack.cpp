/*
 * Builds a track from the recording's GPS sentences and extracts the route from it. Each sentence
 * passes through pointOf, which reads the time on its own, cuts the fields with a GpsState and
 * accepts the position only if status, coordinates and checksum all hold. routeOf then keeps just
 * the points with a fix.
 */
#include "dashcam/GpsTrack.h"

#include "dashcam/CoordinateFormat.h"
#include "dashcam/GpsState.h"
#include "dashcam/GprmcSentence.h"
#include "dashcam/RecordingTelemetry.h"

#include <QStringList>

namespace {
// A sentence that carries "*hh" must match it; one without a checksum is taken as it is.
bool checksumHolds(const std::string& sentence)
{
    const size_t star = sentence.find('*');
    if (star == std::string::npos)
        return true;
    // Two characters must follow the star. The leading "$" also puts the star at index 1 or later,
    // so star - 1 below cannot wrap around.
    if (sentence.empty() || sentence[0] != '$' || star + 3 > sentence.size())
        return false;
    const std::string digits = sentence.substr(star + 1, 2);
    char* end = nullptr;
    const unsigned long given = std::strtoul(digits.c_str(), &end, 16);
    // Both characters must be consumed: "4G" stops after the first and is refused.
    return end == digits.c_str() + 2 && given == nmeaChecksum(std::string_view(sentence).substr(1, star - 1));
}

std::optional<double> number(const QStringList& fields, int index)
{
    if (index >= fields.size())
        return std::nullopt;
    bool ok = false;
    const double value = fields.at(index).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Needs field 9, the date as ddmmyy; left(6) drops the fraction of the seconds.
QDateTime timeOf(const QStringList& fields)
{
    if (fields.size() < 10)
        return {};
    const QTime time = QTime::fromString(fields.at(1).left(6), QStringLiteral("HHmmss"));
    const QString date = fields.at(9);
    if (!time.isValid() || date.size() != 6)
        return {};
    // The century is fixed: "151226" gives 15 December 2026. A day or month that is not a number
    // becomes 0, which QDate treats as invalid.
    const QDate day(2000 + date.mid(4, 2).toInt(), date.mid(2, 2).toInt(), date.left(2).toInt());
    if (!day.isValid())
        return {};
    return QDateTime(day, time, Qt::UTC);
}

GpsTrackPoint pointOf(int second, const std::string& sentence)
{
    GpsTrackPoint point;
    point.second = second;
    // The explicit length 3 makes the NUL one of the terminators; without it the string would end
    // before the NUL.
    const QString text = QString::fromStdString(sentence.substr(0, sentence.find_first_of(std::string("\r\n\0", 3))));
    const QStringList fields = text.split(QLatin1Char(','));
    point.time = timeOf(fields);
    // A new GpsState for each sentence keeps a short one from inheriting the fields of the second
    // before.
    GpsState gps;
    gps.parsingGPRMC(text);
    const std::optional<double> latitude = decimalDegreesValue(gps.mCurrLatitude, gps.mCurrLatiHemi, CoordinateAxis::Latitude);
    const std::optional<double> longitude = decimalDegreesValue(gps.mCurrLongitude, gps.mCurrLongHemi, CoordinateAxis::Longitude);
    // The checksum is tested on the uncut sentence. The time is already set, so a point without a
    // fix can still carry one.
    point.hasFix = gps.hasFix() && latitude && longitude && checksumHolds(sentence);
    if (!point.hasFix)
        return point;
    point.position = { *latitude, *longitude };
    point.speedKnots = number(fields, 7);
    point.courseDegrees = number(fields, 8);
    return point;
}
} // namespace

std::vector<GpsTrackPoint> gpsTrack(const RecordingTelemetry& telemetry)
{
    std::vector<GpsTrackPoint> track;
    track.reserve(telemetry.mData03stNmeaDataArr.size());
    int second = 0;
    // Empty sentences also yield a point, which keeps `second` equal to the sentence's index.
    for (const std::string& sentence : telemetry.mData03stNmeaDataArr)
        track.push_back(pointOf(second++, sentence));
    return track;
}

std::vector<GeoPoint> routeOf(const std::vector<GpsTrackPoint>& track)
{
    std::vector<GeoPoint> route;
    for (const GpsTrackPoint& point : track) {
        if (point.hasFix)
            route.push_back(point.position);
    }
    return route;
}
