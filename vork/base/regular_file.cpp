// Regular-file checks on the open descriptor, so that no path can turn into a FIFO in between.
#include "vork/base/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vork {

// Opens a path without waiting, checks the type of what was opened with fstat, and only then lets
// anything be read. notRegularFileError gives the verdict, openRegularFile applies it, and
// readRegularFile builds on that descriptor.
int notRegularFileError(unsigned mode)
{
    if (S_ISREG(mode))
        return 0;
    return S_ISDIR(mode) ? EISDIR : EINVAL;
}

int openRegularFile(const std::string& nativePath)
{
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info;
    int error = ::fstat(fd, &info) != 0 ? errno : notRegularFileError(info.st_mode);
    if (error == 0) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            error = errno;
    }
    if (error != 0) {
        ::close(fd);
        // close may change errno, so the saved error is put back after it.
        errno = error;
        return -1;
    }
    return fd;
}

bool readRegularFile(const std::string& nativePath, std::string& bytes)
{
    bytes.clear();
    const int fd = openRegularFile(nativePath);
    if (fd < 0)
        return false;
    struct stat info;
    // The size is only a hint for reserving; the loop below reads until end of file, so a file
    // that grows is still read to its end.
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before it delivered data, so it is repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            bytes.clear();
            errno = error;
            return false;
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

} // namespace vork
