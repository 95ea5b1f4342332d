#pragma once

#include <QStringList>
#include <QTextStream>

// `dashview export --gpx|--kml|--csv -o OUT RECORDING...`: `args` are the words after
// "export". Writes the tracks of the recordings in the order they were driven to OUT (a file
// whole or not at all; a device or a pipe directly) and says on `err` what it holds. Returns
// the exit status: 0 done, 1 an input or the output failed, 2 a usage error, 3 written but
// empty (no second with a fix; for CSV, no GPS second and no G-sensor sample).
int runExportCommand(const QStringList& args, QTextStream& err);
