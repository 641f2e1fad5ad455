#include "zorov/ldf/message_log.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace zorov_ldf {

MessageLog::~MessageLog() = default;

void MessageLog::flush()
{
    if (mFolder.empty() || mFlushed)
        return;
    mFlushed = true;
    // A name of its own for every run: mkstemps creates the file, so nothing that lies at a name
    // already (another run's log, a link) is opened.
    std::string path = mFolder + "linconvErrorLog-XXXXXX.txt";
    const int fd = ::mkostemps(path.data(), 4, O_CLOEXEC);
    if (fd < 0)
        return;
    const char* data = mText.data();
    std::size_t left = mText.size();
    while (left > 0) {
        const ssize_t count = ::write(fd, data, left);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        data += count;
        left -= static_cast<std::size_t>(count);
    }
    ::close(fd);
    mPath = path;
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
