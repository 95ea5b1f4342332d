/*
 * Turns recordings into GPX, KML or CSV, returned as UTF-8 bytes. gpx() and kml() build their
 * elements through QXmlStreamWriter, which does the escaping, and keep only points with a fix.
 * csv() joins its rows by hand, so it escapes the recording name itself, and it keeps points
 * without a fix with their position left blank. The three share one coordinate format, so a
 * position reads the same in each, and nothing is kept between calls.
 */
#include "dashcam/TrackExport.h"

#include <QStringList>
#include <QXmlStreamWriter>

namespace TrackExport {

namespace {
// A knot is 1852 metres an hour: 10 knots are written as 5.144 m/s in GPX and 18.5 km/h in CSV.
constexpr double kKnotsToMetresPerSecond = 1852.0 / 3600.0;
constexpr double kKnotsToKmh = 1.852;

QString coordinate(double value)
{
    // Fixed notation keeps tiny values out of exponent form, and QString::number uses a decimal
    // point in any locale, so the comma stays free as a separator. Seven decimals of latitude are
    // about a centimetre.
    return QString::number(value, 'f', 7);
}

QString isoTime(const QDateTime& time)
{
    // A time held in UTC gets a closing Z in this format, which marks it as such for readers.
    return time.toString(Qt::ISODate);
}

void writeGpxPoint(QXmlStreamWriter& xml, const GpsTrackPoint& point)
{
    xml.writeStartElement(QStringLiteral("trkpt"));
    xml.writeAttribute(QStringLiteral("lat"), coordinate(point.position.latitude));
    xml.writeAttribute(QStringLiteral("lon"), coordinate(point.position.longitude));
    // GPX fixes the order of child elements, so time must come before extensions.
    if (point.time.isValid())
        xml.writeTextElement(QStringLiteral("time"), isoTime(point.time));
    if (point.speedKnots) {
        xml.writeStartElement(QStringLiteral("extensions"));
        xml.writeStartElement(QStringLiteral("gpxtpx:TrackPointExtension"));
        xml.writeTextElement(QStringLiteral("gpxtpx:speed"), QString::number(*point.speedKnots * kKnotsToMetresPerSecond, 'f', 3));
        if (point.courseDegrees)
            xml.writeTextElement(QStringLiteral("gpxtpx:course"), QString::number(*point.courseDegrees, 'f', 1));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// Spreadsheets run text that starts like a formula; a leading apostrophe keeps it text.
QString csvText(const QString& text)
{
    QString value = text;
    if (!value.isEmpty() && QStringLiteral("=+-@\t\r").contains(value.front()))
        value.prepend(QLatin1Char('\''));
    // Runs after the apostrophe is added, so that it ends up inside the quotes: `=a,b` becomes
    // `"'=a,b"`. Inner quotes are doubled, so `a"b` becomes `"a""b"`.
    if (value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"')) || value.contains(QLatin1Char('\n'))
        || value.contains(QLatin1Char('\r')))
        value = QLatin1Char('"') + value.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return value;
}

QString optionalNumber(const std::optional<double>& value, double factor, int decimals)
{
    // A missing value gives an empty field, which stays distinct from a measured 0.
    return value ? QString::number(*value * factor, 'f', decimals) : QString();
}

// Joins the fields as they are, so text that may hold a comma, a quote or a line break must go
// through csvText() first.
void appendRow(QByteArray& out, const QStringList& fields)
{
    out += fields.join(QLatin1Char(',')).toUtf8();
    out += "\r\n";
}
} // namespace

QByteArray gpx(const std::vector<RecordingTrack>& tracks)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("gpx"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.topografix.com/GPX/1/1"));
    // Declares the prefix that writeGpxPoint() spells out in its element names; without it the
    // document would use an undeclared prefix.
    xml.writeNamespace(QStringLiteral("http://www.garmin.com/xmlschemas/TrackPointExtension/v2"), QStringLiteral("gpxtpx"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("creator"), QStringLiteral("dashview"));
    for (const RecordingTrack& track : tracks) {
        xml.writeStartElement(QStringLiteral("trk"));
        xml.writeTextElement(QStringLiteral("name"), track.name);
        xml.writeStartElement(QStringLiteral("trkseg"));
        // A recording without a fix still gets its track, with an empty segment.
        for (const GpsTrackPoint& point : track.points) {
            if (point.hasFix)
                writeGpxPoint(xml, point);
        }
        xml.writeEndElement();
        xml.writeEndElement();
    }
    // Closes the gpx element too, which has no writeEndElement() of its own.
    xml.writeEndDocument();
    return out;
}

QByteArray kml(const std::vector<RecordingTrack>& tracks)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("kml"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.opengis.net/kml/2.2"));
    xml.writeStartElement(QStringLiteral("Document"));
    for (const RecordingTrack& track : tracks) {
        xml.writeStartElement(QStringLiteral("Placemark"));
        xml.writeTextElement(QStringLiteral("name"), track.name);
        xml.writeStartElement(QStringLiteral("LineString"));
        xml.writeTextElement(QStringLiteral("tessellate"), QStringLiteral("1"));
        QStringList coordinates;
        for (const GpsTrackPoint& point : track.points) {
            // KML wants longitude first, the reverse of the GPX attributes above, then height:
            // latitude 47.2 and longitude 8.5 give `8.5000000,47.2000000,0`.
            if (point.hasFix)
                coordinates << coordinate(point.position.longitude) + QLatin1Char(',') + coordinate(point.position.latitude) + QStringLiteral(",0");
        }
        xml.writeTextElement(QStringLiteral("coordinates"), coordinates.join(QLatin1Char(' ')));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    // Also closes Document and kml, still open here.
    xml.writeEndDocument();
    return out;
}

QByteArray csv(const std::vector<RecordingTrack>& tracks)
{
    QByteArray out;
    // Both kinds of row below must fill these 14 columns in this order, with empty fields where a
    // column does not apply.
    appendRow(out, { "recording", "type", "index", "second", "utc_time", "fix", "latitude", "longitude", "speed_knots",
                     "speed_kmh", "course", "x", "y", "z" });
    for (const RecordingTrack& track : tracks) {
        const QString name = csvText(track.name);
        for (const GpsTrackPoint& p : track.points) {
            const bool fix = p.hasFix;
            // The second serves as the index too. Speed and course depend on their own values and
            // not on the fix, so a "V" row can still carry them.
            appendRow(out, { name, "gps", QString::number(p.second), QString::number(p.second),
                             p.time.isValid() ? isoTime(p.time) : QString(), fix ? "A" : "V",
                             fix ? coordinate(p.position.latitude) : QString(), fix ? coordinate(p.position.longitude) : QString(),
                             optionalNumber(p.speedKnots, 1, 1), optionalNumber(p.speedKnots, kKnotsToKmh, 1),
                             optionalNumber(p.courseDegrees, 1, 1), {}, {}, {} });
        }
        // The X array sets the number of rows, so Y and Z must be at least as long.
        const size_t samples = track.gSensorX.size();
        for (size_t i = 0; i < samples; ++i) {
            // Samples spread evenly over the recording's seconds.
            const auto second = static_cast<long long>(static_cast<double>(i) * track.durationSeconds / static_cast<double>(samples));
            // With 600 samples over 60 seconds, sample 15 works out at 1.5 and is put in second 1,
            // and the last one, 599, in second 59.
            appendRow(out, { name, "gsensor", QString::number(i), QString::number(second), {}, {}, {}, {}, {}, {}, {},
                             QString::number(track.gSensorX[i], 'g', 7), QString::number(track.gSensorY[i], 'g', 7),
                             QString::number(track.gSensorZ[i], 'g', 7) });
        }
    }
    return out;
}

} // namespace TrackExport
