/*
 * Streams through an XML document and collects its points, then gives each a time in seconds.
 * Track points are kept apart from route and way points, because the latter are used only when no
 * track point was found. Points gathered before an XML error are still returned, together with a
 * description of the error.
 */
#include "telemetry/GpxTrack.h"

#include <QXmlStreamReader>

#include <cmath>

namespace {
constexpr double kMetresPerSecondToKnots = 3600.0 / 1852.0;

// Text such as "nan" or "inf" can convert successfully, so the finite test is needed to keep it
// out of the results.
std::optional<double> number(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// 10 metres per second become about 19.44 knots; a missing speed stays missing.
std::optional<double> knots(std::optional<double> metresPerSecond)
{
    return metresPerSecond ? std::optional<double>(*metresPerSecond * kMetresPerSecondToKnots) : std::nullopt;
}

// The point whose start tag the reader is at, up to its end tag.
GpsTrackPoint readPoint(QXmlStreamReader& xml)
{
    GpsTrackPoint point;
    const std::optional<double> latitude = number(xml.attributes().value(QStringLiteral("lat")).toString());
    const std::optional<double> longitude = number(xml.attributes().value(QStringLiteral("lon")).toString());
    point.hasFix = latitude && longitude && std::fabs(*latitude) <= 90 && std::fabs(*longitude) <= 180;
    if (point.hasFix)
        point.position = { *latitude, *longitude };
    // Copied because the reader's name changes with each token read below.
    const QString element = xml.name().toString();
    // Start tags are matched at whatever depth they occur, so a speed inside an extensions element
    // is found too. An XML error also makes atEnd() true, which ends the loop in a cut document.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == element)
            break;
        if (!xml.isStartElement())
            continue;
        const QStringView name = xml.name();
        if (name == QLatin1String("ele"))
            point.altitudeMeters = number(xml.readElementText());
        else if (name == QLatin1String("time"))
            point.time = QDateTime::fromString(xml.readElementText().trimmed(), Qt::ISODateWithMs).toUTC();
        else if (name == QLatin1String("speed"))
            point.speedKnots = knots(number(xml.readElementText()));
        else if (name == QLatin1String("course"))
            point.courseDegrees = number(xml.readElementText());
    }
    return point;
}
} // namespace

GpxTrack parseGpxTrack(std::string_view document)
{
    // The bytes are not copied, so `document` must stay alive while the reader is in use.
    QXmlStreamReader xml(QByteArray::fromRawData(document.data(), static_cast<qsizetype>(document.size())));
    std::vector<GpsTrackPoint> points;
    std::vector<GpsTrackPoint> others;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("trkpt"))
            points.push_back(readPoint(xml));
        else if (xml.name() == QLatin1String("rtept") || xml.name() == QLatin1String("wpt"))
            others.push_back(readPoint(xml));
    }
    GpxTrack track;
    if (xml.hasError())
        track.problem = "the GPX file is damaged at line " + std::to_string(xml.lineNumber()) + ": " + xml.errorString().toStdString();
    const std::vector<GpsTrackPoint>& chosen = points.empty() ? others : points;
    QDateTime first;
    for (size_t i = 0; i < chosen.size(); ++i) {
        // The first valid time becomes zero, even if earlier points had none.
        if (!first.isValid())
            first = chosen[i].time;
        // Points at 10:00:00 and 10:00:05 get 0 and 5. A point without a valid time gets its index
        // instead, so a track with no times runs 0, 1, 2.
        const double seconds = first.isValid() && chosen[i].time.isValid() ? static_cast<double>(first.secsTo(chosen[i].time)) : static_cast<double>(i);
        track.fixes.push_back({ seconds, chosen[i] });
    }
    return track;
}
