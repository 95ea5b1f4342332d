#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>

// A program of the build: DASHVIEW_BINARY_DIR/`relative`.
QString buildPath(const QString& relative);

// Runs a tool quietly; a failure is reported to the running test with its output.
bool runTool(const QString& program, const QStringList& arguments);

// Makes a sample recording with the build's make-recording tool (parents made as needed);
// a failure is reported to the running test.
bool makeRecording(const std::filesystem::path& file, const QStringList& options);
