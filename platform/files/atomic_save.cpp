// Atomic whole-file saves on POSIX: temporary file, fsync, rename, folder sync.
#include "platform/files/atomic_save.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform::files {
namespace {

std::atomic<int> g_failAt{0};
std::atomic<int> g_steps{0};

// Counts one I/O step; true when the test hook wants it to fail.
bool injectFault()
{
    int step = ++g_steps;
    int target = g_failAt.load();
    return target > 0 && step == target;
}

[[noreturn]] void fail(int err, const std::string& what, const fs::path& path)
{
    throw std::system_error(err, std::generic_category(), what + " '" + path.string() + "'");
}

fs::path resolveTarget(const fs::path& target)
{
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            return resolved;
    }
    return target;
}

mode_t currentUmask()
{
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

} // namespace

AtomicSave::AtomicSave(fs::path target, std::string tempSuffix)
    : target_(resolveTarget(target))
{
    if (target_.empty() || !target_.has_filename())
        fail(EINVAL, "cannot save to", target_);
    if (tempSuffix.empty()) {
        std::string pattern = target_.string() + ".~tmp-XXXXXX";
        fd_ = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ < 0)
            fail(errno, "cannot create a temporary file beside", target_);
        temp_ = pattern;
    } else {
        temp_ = target_.string() + tempSuffix;
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0)
            fail(errno, "cannot create", temp_);
    }
    struct stat st {};
    mode_t mode = (::stat(target_.c_str(), &st) == 0) ? (st.st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(fd_, mode) != 0) {
        // Not fatal: the file is still written with the creation mode.
    }
}

AtomicSave::~AtomicSave()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_ && !temp_.empty())
        ::unlink(temp_.c_str());
}

void AtomicSave::write(const void* data, std::size_t size)
{
    if (fd_ < 0)
        fail(EBADF, "save already finished for", target_);
    if (injectFault())
        fail(ENOSPC, "cannot write", temp_);
    auto* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd_, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, "cannot write", temp_);
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
}

void AtomicSave::commit()
{
    if (fd_ < 0)
        fail(EBADF, "save already finished for", target_);
    if (injectFault())
        fail(ENOSPC, "cannot sync", temp_);
    if (::fsync(fd_) != 0)
        fail(errno, "cannot sync", temp_);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        fail(errno, "cannot close", temp_);
    if (injectFault())
        fail(EIO, "cannot replace", target_);
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        fail(errno, "cannot replace", target_);
    committed_ = true;
    // Make the rename itself durable; the new content is in place whatever this answers.
    fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void saveFileAtomically(const fs::path& target, std::string_view bytes)
{
    AtomicSave save(target);
    save.write(bytes);
    save.commit();
}

std::error_code trySaveFileAtomically(const fs::path& target, std::string_view bytes) noexcept
{
    try {
        saveFileAtomically(target, bytes);
        return {};
    } catch (const std::system_error& e) {
        return e.code();
    } catch (...) {
        return std::make_error_code(std::errc::io_error);
    }
}

namespace fault {
void failAt(int step)
{
    g_failAt = step;
}
int steps()
{
    return g_steps.load();
}
void reset()
{
    g_failAt = 0;
    g_steps = 0;
}
} // namespace fault

} // namespace platform::files
