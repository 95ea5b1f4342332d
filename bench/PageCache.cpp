#include "PageCache.h"

#include <fcntl.h>
#include <unistd.h>

void dropFromPageCache(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Dirty pages stay cached whatever the advice: a file just written is flushed first.
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}
