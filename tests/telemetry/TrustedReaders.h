#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <vector>

// One GPS reading as a trusted tool prints it.
struct TrustedFix {
    QDateTime time; // UTC, to the second
    double latitude = 0;
    double longitude = 0;
    std::optional<double> speedKmh;
};

// The GPS readings `exiftool -ee -n -j` extracts from a movie, in the order it prints them.
std::vector<TrustedFix> exiftoolFixes(const std::filesystem::path& movie);

// The track points gpsbabel reads from a file of the given format ("nmea", "gpx").
std::vector<TrustedFix> gpsbabelFixes(const QString& format, const std::filesystem::path& file);
