// Named mutexes as lock files: every hold keeps a shared flock on the file of the name; a probe that
// can take an exclusive lock knows that nobody holds the name and removes the leftover file. A hold
// whose file was removed meanwhile notices by comparing inodes and starts again.
#include "platform/mutex/mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace platform::mutex {

namespace {

// Lock file name of a mutex name: bytes outside [A-Za-z0-9._-] as %XX; false when unusable.
bool lockFileName(std::string_view name, std::string& out)
{
    static const char digits[] = "0123456789ABCDEF";
    if (name.empty())
        return false;
    out.clear();
    for (char ch : name) {
        auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
            || c == '-') {
            out += char(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    if (out == "." || out == "..")
        out = "%2E" + out.substr(1);
    out += ".lock";
    return out.size() <= 255;
}

bool sameFile(int fd, const fs::path& path)
{
    struct stat a, b;
    return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino;
}

int lockWait(int fd, int operation)
{
    int r;
    while ((r = ::flock(fd, operation)) != 0 && errno == EINTR) { }
    return r;
}

std::uint32_t prepare(std::string_view name, fs::path& path)
{
    std::string file;
    if (!lockFileName(name, file))
        return ERROR_INVALID_NAME;
    fs::path folder = mutexFolder();
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return ERROR_ACCESS_DENIED;
    path = folder / file;
    return ERROR_SUCCESS;
}

} // namespace

fs::path mutexFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/')
        return fs::path(runtime) / "qor-mutex";
    return fs::path("/tmp") / ("qor-mutex-" + std::to_string(::getuid()));
}

NamedMutex::NamedMutex(NamedMutex&& other) noexcept
    : fd_(std::exchange(other.fd_, -1))
    , path_(std::move(other.path_))
{
}

NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

std::uint32_t NamedMutex::create(std::string_view name, bool* alreadyExisted)
{
    close();
    fs::path path;
    if (std::uint32_t e = prepare(name, path))
        return e;
    for (;;) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return ERROR_ACCESS_DENIED;
        // Alone when nobody else holds (or probes) the file; the exclusive lock then turns shared.
        bool alone = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (lockWait(fd, LOCK_SH) != 0) {
            ::close(fd);
            return ERROR_ACCESS_DENIED;
        }
        if (!sameFile(fd, path)) { // a probe removed the file meanwhile
            ::close(fd);
            continue;
        }
        fd_ = fd;
        path_ = path;
        if (alreadyExisted)
            *alreadyExisted = !alone;
        return ERROR_SUCCESS;
    }
}

std::uint32_t NamedMutex::open(std::string_view name)
{
    close();
    fs::path path;
    if (std::uint32_t e = prepare(name, path))
        return e;
    for (;;) {
        int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Nobody holds it: a leftover of a dead process.
            if (sameFile(fd, path))
                ::unlink(path.c_str());
            ::close(fd);
            return ERROR_FILE_NOT_FOUND;
        }
        if (lockWait(fd, LOCK_SH) != 0) {
            ::close(fd);
            return ERROR_ACCESS_DENIED;
        }
        if (!sameFile(fd, path)) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        path_ = path;
        return ERROR_SUCCESS;
    }
}

void NamedMutex::close()
{
    if (fd_ >= 0) {
        // The last hold removes the file; any other hold keeps it.
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0 && sameFile(fd_, path_))
            ::unlink(path_.c_str());
        ::close(fd_);
        fd_ = -1;
        path_.clear();
    }
}

} // namespace platform::mutex
