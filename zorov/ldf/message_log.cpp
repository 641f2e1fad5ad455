#include "zorov/ldf/message_log.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorov_ldf {

MessageLog::~MessageLog()
{
    if (mFd >= 0)
        ::close(mFd);
}

bool MessageLog::openFile(const std::string& path)
{
    if (mFd >= 0) {
        ::close(mFd);
        mFd = -1;
    }
    // Not truncated before it is known to be our own regular file: a link, a pipe or another
    // user's file at that name is left alone.
    const int fd
        = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0)
        return false;
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()
        || ::fchmod(fd, 0600) != 0 || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    mFd = fd;
    return true;
}

void MessageLog::flush()
{
    if (mFd < 0)
        return;
    const char* data = mText.data();
    std::size_t left = mText.size();
    while (left > 0) {
        const ssize_t count = ::write(mFd, data, left);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        data += count;
        left -= static_cast<std::size_t>(count);
    }
    ::close(mFd);
    mFd = -1;
}

std::string userTemporaryFolder()
{
    const char* folder = std::getenv("TMPDIR");
    std::string path = folder && *folder ? folder : "/tmp";
    if (path.back() != '/')
        path += '/';
    return path;
}

} // namespace zorov_ldf
