#pragma once

#include <QByteArray>
#include <QString>

// Writes an export to where the user pointed it. A regular file or a new one is replaced
// whole (written beside it, then renamed over it; a symbolic link keeps pointing at it). A
// character device, a pipe or one of the process's open descriptors (/proc/self/fd/N,
// /dev/stdout) is written directly, as a shell redirection would be. Anything else is refused.
// False with `error` set when nothing or not all was written.
bool writeExportOutput(const QString& path, const QByteArray& bytes, QString& error);
