#pragma once

#include <QByteArray>
#include <QString>

// Captured pictures as files named after the movie: "<movie name> <n>.<extension>" in a
// folder, with the first counter from 1 whose name is free. A file already there is never
// replaced.
class CaptureFile {
public:
    // The folder with a leading "~" taken as the home folder.
    static QString expandedDirectory(const QString& directory);
    // The first free name; movieName is the movie's file name without its extension.
    static QString capturePathAtDirectory(const QString& directory, const QString& movieName, const QString& extension);
    // Writes the data under the first free name, made when the name is taken, so that a file
    // that appears meanwhile is skipped rather than replaced. Returns the path written, or an
    // empty text with the reason in error; a failed write leaves no partial file.
    static QString writeNew(const QString& directory, const QString& movieName, const QString& extension,
                            const QByteArray& data, QString& error);
};
