/*
 * Writes finished bytes to a destination by a method chosen from what the path leads to. The
 * process's own descriptors are looked for first, then stat() sorts the rest: a missing or regular
 * file goes through a temporary file and a rename, while a character device or pipe is opened and
 * written in place. Each failing branch fills `error` from Qt, errno or a fixed text and returns
 * false.
 */
#include "dashcam/ExportOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Bounds the walk in ownDescriptor(), so links that point at each other end it.
constexpr int kMaxLinkHops = 40;

// Must run straight after the failing call, before another one overwrites errno.
QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// N when the path leads, through symbolic links such as /dev/stdout, to this process's open
// descriptor N. Writing to it as it is keeps what the shell chose (append, the offset).
std::optional<int> ownDescriptor(QString path)
{
    static const QRegularExpression descriptorPath(QStringLiteral("^/(?:proc/(self|thread-self|[0-9]+)|dev)/fd/([0-9]+)$"));
    // Links are followed one at a time because the descriptor path has to be seen on the way:
    // resolving /dev/stdout in one go would end at the file behind it and lose the descriptor.
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        const QFileInfo info(path);
        const QRegularExpressionMatch match = descriptorPath.match(QDir::cleanPath(info.absoluteFilePath()));
        if (match.hasMatch()) {
            const QString process = match.captured(1);
            // The first capture is empty for /dev/fd/N and a word for self or thread-self; a
            // number counts only when it is this process's id.
            const bool ours = process.isEmpty() || !process.front().isDigit() || process.toLongLong() == ::getpid();
            const int fd = match.captured(2).toInt();
            // F_GETFD fails on a descriptor that is not open; such a path is then handled by
            // stat() like any other.
            return ours && ::fcntl(fd, F_GETFD) != -1 ? std::optional<int>(fd) : std::nullopt;
        }
        if (!info.isSymLink())
            return std::nullopt;
        path = info.symLinkTarget();
    }
    return std::nullopt;
}

// A short write counts as a failure, though a device or pipe keeps the bytes it already took.
bool writeTo(QFile& file, const QByteArray& bytes, QString& error)
{
    if (file.write(bytes) != bytes.size()) {
        error = file.errorString();
        return false;
    }
    return true;
}

bool writeToDescriptor(int fd, const QByteArray& bytes, QString& error)
{
    QFile file;
    // Unbuffered makes a write error show in write() itself, and DontCloseHandle leaves the
    // descriptor open for the rest of the process.
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
        error = file.errorString();
        return false;
    }
    return writeTo(file, bytes, error);
}

bool writeToDevice(const QString& path, const QByteArray& bytes, QString& error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = systemReason();
        return false;
    }
    QFile file;
    // The descriptor passes to QFile only when this open succeeds, so the failing branch closes it
    // by hand.
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        error = file.errorString();
        ::close(fd);
        return false;
    }
    return writeTo(file, bytes, error);
}

// A new file, or a regular one replaced whole; through a link, the file it points at.
bool replaceFile(const QString& path, const QByteArray& bytes, QString& error)
{
    const QFileInfo info(path);
    // The rename would replace a link itself, so the file behind it is named instead: the
    // canonical path when it exists, the link's target when it dangles.
    QSaveFile file(info.exists() ? info.canonicalFilePath() : info.isSymLink() ? info.symLinkTarget() : path);
    // Without a successful commit() the old file stays as it was and QSaveFile drops its temporary
    // one.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
} // namespace

bool writeExportOutput(const QString& path, const QByteArray& bytes, QString& error)
{
    if (const std::optional<int> fd = ownDescriptor(path))
        return writeToDescriptor(*fd, bytes, error);
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        // stat() follows links, so a dangling link also lands here and its target gets created.
        if (errno == ENOENT)
            return replaceFile(path, bytes, error);
        error = systemReason();
        return false;
    }
    if (S_ISREG(info.st_mode))
        return replaceFile(path, bytes, error);
    if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))
        return writeToDevice(path, bytes, error);
    error = S_ISDIR(info.st_mode) ? QStringLiteral("it is a folder; name a file in it")
                                  : QStringLiteral("it is not a file, a character device or a pipe");
    return false;
}
