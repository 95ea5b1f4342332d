/*
 * Wraps the POSIX calls for replacing a file by way of a temporary one: create it beside the
 * target, write, sync, close, rename it over the target and sync the folder. Nothing here enforces
 * that order. The caller owns the descriptor from createTempBeside() until it hands it to close().
 */
#include "settings/RecordFileWriter.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes its descriptor at the end of the scope, on early returns too. It cannot be copied, as two
// owners would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : mFd(fd) {}
    ~Descriptor()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return mFd; }

private:
    int mFd;
};

} // namespace

bool RecordFileWriter::readFile(const QString& path, QByteArray& bytes)
{
    Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    // A failed open leaves bytes untouched, but a later read error leaves the part read so far.
    bytes.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(buffer, n);
    }
}

int RecordFileWriter::createTempBeside(const QString& target, QString& tempPath)
{
    const QFileInfo info(target);
    // rename() cannot cross file systems, so the file goes in the target's own folder. For
    // "a.conf" the pattern is ".a.conf.XXXXXX", and mkostemp() writes the final name into it.
    QByteArray pattern = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                           + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    tempPath = QFile::decodeName(pattern);
    struct stat targetStat {};
    // Without a target the file keeps mkostemp()'s mode 0600. The mode is set after the owner
    // because a change of owner can clear the set-id bits.
    if (::stat(QFile::encodeName(target).constData(), &targetStat) == 0) {
        // Only root may give a file away; for anyone else the new file stays theirs.
        [[maybe_unused]] const int owned = ::fchown(fd, targetStat.st_uid, targetStat.st_gid);
        ::fchmod(fd, targetStat.st_mode & 07777);
    }
    return fd;
}

bool RecordFileWriter::writeAll(int fd, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // write() may take less than asked: if 4096 of 10000 bytes go out, the next pass starts at
        // 4096 with 5904 left.
        const ssize_t n = ::write(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        done += n;
    }
    return true;
}

bool RecordFileWriter::sync(int fd)
{
    return ::fsync(fd) == 0;
}

bool RecordFileWriter::close(int fd)
{
    return ::close(fd) == 0;
}

bool RecordFileWriter::rename(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool RecordFileWriter::remove(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

bool RecordFileWriter::syncFolder(const QString& folder)
{
    Descriptor fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    return ::fsync(fd.get()) == 0;
}
