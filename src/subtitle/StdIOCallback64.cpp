/*
 * Gives libebml raw POSIX reads and seeks over one descriptor; with _fd at -1, after a failed open
 * or a close, reads return 0 bytes and sizes and positions are 0.
 */
#include "subtitle/StdIOCallback64.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

StdIOCallback64::StdIOCallback64(const std::filesystem::path& path) : _fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}

StdIOCallback64::~StdIOCallback64()
{
    close();
}

uint64_t StdIOCallback64::size() const
{
    struct stat info {};
    return _fd >= 0 && ::fstat(_fd, &info) == 0 ? uint64_t(info.st_size) : 0;
}

uint32_t StdIOCallback64::read(void* buffer, size_t size)
{
    auto* bytes = static_cast<char*>(buffer);
    size_t done = 0;
    while (_fd >= 0 && done < size) {
        const ssize_t got = ::read(_fd, bytes + done, size - done);
        // A read broken off by a signal is tried again; end of file or an error returns what came
        // so far.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += size_t(got);
    }
    return uint32_t(done);
}

void StdIOCallback64::setFilePointer(int64_t offset, libebml::seek_mode mode)
{
    const int whence = mode == libebml::seek_current ? SEEK_CUR : mode == libebml::seek_end ? SEEK_END : SEEK_SET;
    if (_fd >= 0)
        ::lseek(_fd, off_t(offset), whence);
}

size_t StdIOCallback64::write(const void*, size_t)
{
    return 0;
}

uint64_t StdIOCallback64::getFilePointer()
{
    const off_t position = _fd >= 0 ? ::lseek(_fd, 0, SEEK_CUR) : -1;
    return position < 0 ? 0 : uint64_t(position);
}

void StdIOCallback64::close()
{
    if (_fd >= 0)
        ::close(_fd);
    // Without this the destructor would close the descriptor number again after an explicit close.
    _fd = -1;
}
