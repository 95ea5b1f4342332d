#pragma once

#include <QString>
#include <QStringList>

// What the camera's file names say. A recording's base name (the text before the first
// ".") is split at "_"; token 0 is the kind of recording, token 2 is shown in the list.

// The text after the last "." of a file name; empty when there is none or when the only
// "." starts the name.
QString pathExtension(const QString& fileName);

// The file name without its last extension ("a.b.avi" -> "a.b").
QString deletingPathExtension(const QString& fileName);

// The text before the first ".".
QString recordingBaseName(const QString& fileName);

// The base name split at "_", empty tokens kept.
QStringList recordingNameTokens(const QString& fileName);

// "E" (event), "N" (normal), "P" (parking) or "-" for a name of fewer than five tokens.
QString getFileTypeWithFileName(const QString& fileName);

// The file table's row text: token 2, three spaces, the base name.
QString recordingRowText(const QString& fileName);

// "e_img", "n_img", "p_img" for the three types, "window_bg" for anything else.
QString rowImageNameForFileType(const QString& type);

// The folder scan's rule: a movie extension, at least six characters, and a name that starts
// with exactly "evt", "man", "inf" or "moe".
bool isRecordingFileName(const QString& fileName);
