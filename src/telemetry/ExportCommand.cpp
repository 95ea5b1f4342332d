/*
 * Runs the export in stages: parse the words, read the recordings, sort the tracks, build the
 * document in memory, write it and report. Nothing is written until all the inputs have been read,
 * so one bad input leaves the output untouched. Each stage prints its own message on `err` when it
 * fails and returns an empty result, which the command turns into an exit status.
 */
#include "telemetry/ExportCommand.h"

#include "dashcam/ExportOutput.h"
#include "dashcam/TrackExport.h"
#include "dashcam/TrackOrder.h"
#include "telemetry/TelemetryProbe.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace {
enum class Format { Gpx, Kml, Csv };

struct Request {
    Format format = Format::Gpx;
    QString output;
    QStringList inputs;
};

constexpr int kNothingExported = 3;
constexpr auto kUsage = "usage: dashview export --gpx|--kml|--csv -o OUT RECORDING...";

// Exactly one format option must be given, so "--gpx --csv" is a usage error. A repeated -o
// replaces the earlier output. The word after -o is taken as it is, even with a leading dash,
// while a final -o with nothing after it is reported as unknown.
std::optional<Request> parse(const QStringList& args, QTextStream& err)
{
    Request request;
    int formats = 0;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--gpx") || arg == QLatin1String("--kml") || arg == QLatin1String("--csv")) {
            request.format = arg == QLatin1String("--gpx") ? Format::Gpx : arg == QLatin1String("--kml") ? Format::Kml : Format::Csv;
            ++formats;
        } else if (arg == QLatin1String("-o") && i + 1 < args.size()) {
            request.output = args.at(++i);
        } else if (arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("-")) {
            err << "dashview export: unknown option " << arg << "\n" << kUsage << "\n";
            return std::nullopt;
        } else {
            request.inputs << arg;
        }
    }
    if (formats != 1 || request.output.isEmpty() || request.inputs.isEmpty()) {
        err << kUsage << "\n";
        return std::nullopt;
    }
    return request;
}

// Why the input cannot be read as a recording file, or nothing when it can be tried.
std::optional<QString> inputProblem(const QString& path)
{
    const QFileInfo info(path);
    // The order matters: a missing path is neither a folder nor a regular file, so testing for it
    // later would give the wrong reason.
    if (!info.exists())
        return QStringLiteral("no such file");
    if (info.isDir())
        return QStringLiteral("is a folder; name the recordings in it");
    if (!info.isFile())
        return QStringLiteral("is not a regular file (a pipe or a device cannot be read as a recording)");
    // errno holds the reason only until another call changes it, so it is turned into text at
    // once.
    if (::access(QFile::encodeName(path).constData(), R_OK) != 0)
        return QStringLiteral("cannot be read: ") + QString::fromLocal8Bit(std::strerror(errno));
    return std::nullopt;
}

// Returns nothing when the input must stop the export. Problems alone do not: a damaged recording
// whose family was recognised is exported with what could be read, after its problems are printed.
std::optional<RecordingTrack> readTrack(const QString& path, QTextStream& err)
{
    if (const std::optional<QString> problem = inputProblem(path)) {
        err << "dashview export: " << path << ": " << *problem << "\n";
        return std::nullopt;
    }
    const TelemetryTrack telemetry = readTelemetryTrack(QFile::encodeName(path).toStdString());
    for (const std::string& problem : telemetry.problems)
        err << "dashview export: " << path << ": " << QString::fromStdString(problem) << "\n";
    if (telemetry.family.empty()) {
        // The general message is printed only when no problem has already explained the failure.
        if (telemetry.problems.empty())
            err << "dashview export: " << path << ": not a dash-camera recording\n";
        return std::nullopt;
    }
    return RecordingTrack { QFileInfo(path).fileName(), telemetry.fixes, telemetry.gSensorX, telemetry.gSensorY, telemetry.gSensorZ,
                            telemetry.durationSeconds };
}

// The return after the switch is reached only by a value outside the enumeration.
QByteArray document(Format format, const std::vector<RecordingTrack>& tracks)
{
    switch (format) {
    case Format::Gpx:
        return TrackExport::gpx(tracks);
    case Format::Kml:
        return TrackExport::kml(tracks);
    case Format::Csv:
        return TrackExport::csv(tracks);
    }
    return {};
}
// What the output holds, on stderr; the status tells whether it holds anything.
int reportWritten(Format format, const QString& output, const std::vector<RecordingTrack>& tracks, QTextStream& err)
{
    qint64 fixed = 0;
    qint64 seconds = 0;
    qint64 gpsSeconds = 0;
    qint64 samples = 0;
    for (const RecordingTrack& track : tracks) {
        fixed += std::count_if(track.points.begin(), track.points.end(), [](const GpsTrackPoint& p) { return p.hasFix; });
        gpsSeconds += static_cast<qint64>(track.points.size());
        // A walk too short for a whole second of video still has its GPS seconds.
        seconds += std::max(static_cast<qint64>(track.durationSeconds), static_cast<qint64>(track.points.size()));
        samples += static_cast<qint64>(track.gSensorX.size());
    }
    err << "dashview export: wrote " << output << ": " << fixed << " fixed seconds of " << seconds << " s";
    if (format == Format::Csv)
        err << ", " << samples << " G-sensor samples";
    err << "\n";
    // CSV counts points without a fix as content, the other formats do not: 60 points with no fix
    // and no G-sensor samples give 0 for CSV but 3 for GPX.
    const bool exported = format == Format::Csv ? gpsSeconds + samples > 0 : fixed > 0;
    return exported ? 0 : kNothingExported;
}
} // namespace

int runExportCommand(const QStringList& args, QTextStream& err)
{
    const std::optional<Request> request = parse(args, err);
    if (!request)
        return 2;
    const QFileInfo output(request->output);
    std::vector<RecordingTrack> tracks;
    // The canonical paths see through links and relative names. They are empty for a file that
    // does not exist, so both existence tests are needed, or two missing files would compare as
    // the same one.
    for (const QString& input : request->inputs) {
        // Writing over a recording would lose it.
        if (QFileInfo(input).exists() && output.exists() && QFileInfo(input).canonicalFilePath() == output.canonicalFilePath()) {
            err << "dashview export: " << request->output << " is one of the recordings; choose another output\n";
            return 1;
        }
        std::optional<RecordingTrack> track = readTrack(input, err);
        if (!track)
            return 1;
        tracks.push_back(std::move(*track));
    }
    // The document takes the tracks in the order of this vector, so sorting has to come before it
    // is built.
    sortByStartTime(tracks);
    QString error;
    if (!writeExportOutput(request->output, document(request->format, tracks), error)) {
        err << "dashview export: cannot write " << request->output << ": " << error << "\n";
        return 1;
    }
    return reportWritten(request->format, request->output, tracks, err);
}
