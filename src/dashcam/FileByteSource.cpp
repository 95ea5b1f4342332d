/*
 * Serves positioned reads from a regular file through one descriptor held for the object's
 * lifetime.
 */
#include "dashcam/FileByteSource.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileByteSource::FileByteSource(const std::string& path)
{
    mFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (mFd < 0)
        return;
    // Checking the open descriptor, not the path, ensures that the file examined is the one read.
    struct stat info {};
    if (::fstat(mFd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(mFd);
        mFd = -1;
        return;
    }
    mLength = info.st_size;
}

FileByteSource::~FileByteSource()
{
    if (mFd >= 0)
        ::close(mFd);
}

bool FileByteSource::read(int64_t pos, void* out, int64_t count) const
{
    // Subtracting avoids the overflow that pos + count could cause; zero bytes at the very end are
    // allowed.
    if (mFd < 0 || pos < 0 || count < 0 || pos > mLength || count > mLength - pos)
        return false;
    auto* target = static_cast<char*>(out);
    while (count > 0) {
        const ssize_t got = ::pread(mFd, target, static_cast<size_t>(count), pos);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file has shrunk since it was opened.
        if (got <= 0)
            return false;
        target += got;
        pos += got;
        count -= got;
    }
    return true;
}
