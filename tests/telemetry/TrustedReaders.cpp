/*
 * Runs exiftool and gpsbabel as outside programs and turns their printed output into TrustedFix
 * lists that the telemetry tests use as a yardstick. Both readers go through runTool, then parse:
 * exiftool's JSON is regrouped into one object per embedded reading, gpsbabel's CSV is read by its
 * column names. Each brings times to UTC and speeds to km/h, so the lists can be compared
 * directly.
 */
#include "TrustedReaders.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <QTimeZone>

#include <cmath>
#include <map>

namespace {
// The expectations are not fatal. When the program fails to start or exits with an error, the test
// is marked failed, but whatever was printed is still returned and parsed.
QByteArray runTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString() << " is in the test dependencies";
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

} // namespace

std::vector<TrustedFix> exiftoolFixes(const std::filesystem::path& movie)
{
    // Times in the movie's header are UTC; -G3 keeps each embedded reading apart.
    const QByteArray json = runTool(QStringLiteral("exiftool"), { "-ee", "-n", "-j", "-G3", "-api", "QuickTimeUTC=1",
                                                                  QString::fromStdString(movie.string()) });
    // With empty or broken output, at(0) on the empty array gives an undefined value and this
    // becomes an empty object, so the caller gets no fixes.
    const QJsonObject all = QJsonDocument::fromJson(json).array().at(0).toObject();
    static const QRegularExpression docKey(QStringLiteral("^Doc(\\d+):(\\w+)$"));
    // Keyed by number so that the readings come out in order; as text, Doc10 would sort before
    // Doc2. The key "Doc3:GPSLatitude" is filed under 3 as "GPSLatitude".
    std::map<int, QJsonObject> docs;
    for (auto it = all.begin(); it != all.end(); ++it) {
        const QRegularExpressionMatch m = docKey.match(it.key());
        if (m.hasMatch())
            docs[m.captured(1).toInt()].insert(m.captured(2), it.value());
    }
    std::vector<TrustedFix> fixes;
    // A reading that has no GPSMeasureMode at all is kept, since an undefined value does not equal
    // 0.
    for (const auto& [number, doc] : docs) {
        // A timed-metadata reading with "no measurement" is printed at 0, 0; it is no fix.
        if (!doc.contains(QStringLiteral("GPSLatitude")) || doc.value(QStringLiteral("GPSMeasureMode")) == QJsonValue(0))
            continue;
        TrustedFix fix;
        // The first 19 characters are the date and time to the second; a fraction or zone suffix
        // would make the parse fail.
        fix.time = QDateTime::fromString(doc.value(QStringLiteral("GPSDateTime")).toString().left(19), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
        // fromString yields local time. setTimeZone keeps the clock reading and only changes the
        // zone it is in, so nothing is shifted.
        fix.time.setTimeZone(QTimeZone::utc());
        fix.latitude = doc.value(QStringLiteral("GPSLatitude")).toDouble();
        fix.longitude = doc.value(QStringLiteral("GPSLongitude")).toDouble();
        // Without a speed of its own, a reading gets one from its east and north velocities in
        // m/s: 3 and 4 give 5 m/s, which is 18 km/h.
        if (doc.contains(QStringLiteral("GPSSpeed")))
            fix.speedKmh = doc.value(QStringLiteral("GPSSpeed")).toDouble();
        else if (doc.contains(QStringLiteral("GPSVelocityEast")))
            fix.speedKmh = std::hypot(doc.value(QStringLiteral("GPSVelocityEast")).toDouble(), doc.value(QStringLiteral("GPSVelocityNorth")).toDouble()) * 3.6;
        fixes.push_back(fix);
    }
    return fixes;
}

std::vector<TrustedFix> gpsbabelFixes(const QString& format, const std::filesystem::path& file)
{
    const QByteArray csv = runTool(QStringLiteral("gpsbabel"), { "-t", "-i", format, "-f", QString::fromStdString(file.string()), "-o",
                                                                 "unicsv,utc=0", "-F", "-" });
    std::vector<TrustedFix> fixes;
    QStringList header;
    for (const QByteArray& line : csv.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList row = QString::fromUtf8(line.trimmed()).split(QLatin1Char(','));
        if (header.isEmpty()) {
            header = row;
            continue;
        }
        // Looked up by header name, so the column order may change. A column that is absent gives
        // index -1, and value() then returns an empty string.
        const auto field = [&](const char* name) { return row.value(header.indexOf(QString::fromLatin1(name))); };
        TrustedFix fix;
        fix.time = QDateTime::fromString(field("Date") + " " + field("Time").left(8), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        fix.time.setTimeZone(QTimeZone::utc());
        fix.latitude = field("Latitude").toDouble();
        fix.longitude = field("Longitude").toDouble();
        // The column holds m/s. Testing for it first leaves the speed unset where there is none,
        // as an empty field would convert to 0.
        if (header.contains(QStringLiteral("Speed")))
            fix.speedKmh = field("Speed").toDouble() * 3.6;
        fixes.push_back(fix);
    }
    return fixes;
}
