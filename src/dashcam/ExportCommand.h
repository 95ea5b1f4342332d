#pragma once

#include <QStringList>
#include <QTextStream>

// `dashview export --gpx|--kml|--csv -o OUT RECORDING...`: `args` are the words after
// "export". Writes the track of the recordings to OUT, whole or not at all. Returns the exit
// status (0 done, 1 an input or the output failed, 2 a usage error); messages go to `err`.
int runExportCommand(const QStringList& args, QTextStream& err);
