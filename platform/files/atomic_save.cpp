// Atomic whole-file saves on POSIX. The data goes to an unnamed file in the target's folder (O_TMPFILE)
// that gets a name only when it is complete and synced, just before the rename over the target.
// Where the file system cannot make unnamed files, a named temporary ("<target>.~part-XXXXXX") takes
// the data and gets the name of a complete copy only once synced. Every named temporary is locked
// (flock) by its writer for as long as it exists. A crash between naming and rename leaves a complete
// copy ("<target>.~tmp-XXXXXX"), which no save removes: it may be the newest whole state of the file.
// Each save removes the unlocked unfinished temporaries of its target: those whose writer is gone.
#include "platform/files/atomic_save.h"

#include "platform/files/internal/temp_names.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <vector>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform::files {
namespace {

std::atomic<int> g_failAt { 0 };
std::atomic<int> g_steps { 0 };
std::atomic<bool> g_withoutUnnamed { false };
std::atomic<int> g_unnamedError { EOPNOTSUPP };

constexpr std::string_view kTempMark = ".~tmp-";
constexpr std::string_view kPartMark = ".~part-";
constexpr std::size_t kTempRandom = 6;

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

fs::path folderOf(const fs::path& target)
{
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

mode_t currentUmask()
{
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isTempRandom(std::string_view text)
{
    return text.size() == kTempRandom
        && std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// The regular files beside target named target + mark + six letters and digits that no living writer
// holds (a writer keeps its file locked), sorted by name; each is handed to `take` with an open
// descriptor that holds the lock until take returns.
template <class Take> void forEachUnheld(const fs::path& target, std::string_view mark, Take take)
{
    const std::string prefix = target.filename().string() + std::string(mark);
    const fs::path folder = folderOf(target);
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name.size() == prefix.size() + kTempRandom && name.substr(0, prefix.size()) == prefix
                && isTempRandom(name.substr(prefix.size())))
                names.emplace_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const fs::path path = folder / name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat open
        {
        }, named {};
        if (::fstat(fd, &open) == 0 && S_ISREG(open.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::lstat(path.c_str(), &named) == 0 && sameFile(open, named))
            take(path);
        ::close(fd); // also releases the lock
    }
}

// Removes the unfinished temporary files of target whose writer has gone.
void removeStaleTemporaries(const fs::path& target)
{
    forEachUnheld(target, kPartMark, [](const fs::path& path) { ::unlink(path.c_str()); });
}

// Creates and locks a named temporary file beside target. A file that a concurrent cleaner removed
// between creation and locking is given up for a fresh one.
int createLockedTemporary(const fs::path& target, fs::path& temp)
{
    for (;;) {
        std::string pattern = target.string() + std::string(kPartMark) + std::string(kTempRandom, 'X');
        int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            fail(errno, "cannot create a temporary file beside", target);
        while (::flock(fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                int err = errno;
                ::unlink(pattern.c_str());
                ::close(fd);
                fail(err, "cannot lock", fs::path(pattern));
            }
        }
        struct stat open
        {
        }, named {};
        if (::fstat(fd, &open) == 0 && ::lstat(pattern.c_str(), &named) == 0 && sameFile(open, named)) {
            temp = pattern;
            return fd;
        }
        ::close(fd);
    }
}

} // namespace

namespace detail {

std::string randomTempName(const fs::path& target)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 rng { std::random_device {}() };
    std::string name = target.string();
    name += kTempMark;
    for (std::size_t i = 0; i < kTempRandom; ++i)
        name += kAlphabet[rng() % (sizeof kAlphabet - 1)];
    return name;
}

} // namespace detail

namespace {

// A complete copy's name for the finished content of target, given by `name` (false with errno on
// failure); a name taken already is given up for another.
template <class Name> fs::path nameAsCompleteCopy(const fs::path& target, Name name)
{
    for (;;) {
        fs::path named = detail::randomTempName(target);
        if (name(named))
            return named;
        if (errno != EEXIST)
            fail(errno, "cannot name the new content of", target);
    }
}

} // namespace

AtomicSave::AtomicSave(fs::path target, std::string tempSuffix)
    : target_(resolveTarget(target))
    , throughLink_(target_ != target)
{
    if (target_.empty() || !target_.has_filename())
        fail(EINVAL, "cannot save to", target_);
    removeStaleTemporaries(target_);
    if (!tempSuffix.empty()) {
        temp_ = target_.string() + tempSuffix;
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0)
            fail(errno, "cannot create", temp_);
        // Lock before truncating, so that two saves through one fixed name take turns.
        while (::flock(fd_, LOCK_EX) != 0 || ::ftruncate(fd_, 0) != 0) {
            if (errno != EINTR) {
                int err = errno;
                ::close(fd_);
                fd_ = -1;
                fail(err, "cannot prepare", temp_);
            }
        }
    } else {
        if (g_withoutUnnamed) {
            fd_ = -1;
            errno = g_unnamedError;
        } else {
            fd_ = ::open(folderOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        }
        if (fd_ >= 0) {
            anonymous_ = true;
            temp_ = "/proc/self/fd/" + std::to_string(fd_);
            // Locked before it ever has a name, so no cleaner takes it for debris.
            ::flock(fd_, LOCK_EX);
        } else if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
            fd_ = createLockedTemporary(target_, temp_);
            unfinishedName_ = true;
        } else {
            fail(errno, "cannot create a temporary file beside", target_);
        }
    }
    struct stat st
    {
    };
    mode_t mode = (::stat(target_.c_str(), &st) == 0) ? (st.st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(fd_, mode) != 0) {
        // Not fatal: the file is still written with the creation mode.
    }
}

AtomicSave::~AtomicSave()
{
    if (!committed_ && !anonymous_ && !temp_.empty() && fd_ >= 0)
        ::unlink(temp_.c_str());
    if (fd_ >= 0)
        ::close(fd_);
}

void AtomicSave::write(const void* data, std::size_t size)
{
    if (fd_ < 0 || committed_)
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
    finish(true);
}

void AtomicSave::commitNew()
{
    finish(false);
}

// Gives the complete file the target's name without replacing anything; errno set on failure.
bool AtomicSave::nameNew() const
{
    if (anonymous_) {
        if (::linkat(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        return errno == ENOENT && ::linkat(fd_, "", AT_FDCWD, target_.c_str(), AT_EMPTY_PATH) == 0;
    }
    if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: a hard link fails as well on an existing name.
    if (::link(temp_.c_str(), target_.c_str()) != 0)
        return false;
    ::unlink(temp_.c_str());
    return true;
}

void AtomicSave::finish(bool replace)
{
    if (fd_ < 0 || committed_)
        fail(EBADF, "save already finished for", target_);
    if (injectFault())
        fail(ENOSPC, "cannot sync", temp_);
    if (::fsync(fd_) != 0)
        fail(errno, "cannot sync", temp_);
    if (injectFault())
        fail(EIO, "cannot replace", target_);
    if (!replace) {
        if (throughLink_)
            fail(EEXIST, "cannot create", target_);
        if (!nameNew())
            fail(errno, "cannot create", target_);
    } else {
        fs::path named = temp_;
        if (anonymous_) {
            // Give the finished file a name of its own; the rename below puts it in the target's place.
            named = nameAsCompleteCopy(target_, [this](const fs::path& name) {
                if (::linkat(AT_FDCWD, temp_.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                    return true;
                // no /proc: link the descriptor itself
                return errno == ENOENT && ::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
            });
        } else if (unfinishedName_) {
            // The unfinished name becomes a complete copy's, so that a crash from here on leaves the
            // whole new content under the name such copies have.
            named = nameAsCompleteCopy(target_, [this](const fs::path& name) {
                if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0)
                    return true;
                if (errno != EINVAL && errno != ENOSYS)
                    return false;
                // a file system without the no-replace rename
                if (::access(name.c_str(), F_OK) == 0) {
                    errno = EEXIST;
                    return false;
                }
                return ::rename(temp_.c_str(), name.c_str()) == 0;
            });
            temp_ = named;
        }
        if (::rename(named.c_str(), target_.c_str()) != 0) {
            int err = errno;
            if (anonymous_)
                ::unlink(named.c_str());
            fail(err, "cannot replace", target_);
        }
    }
    committed_ = true;
    ::close(fd_); // the content is synced; closing also drops the lock
    fd_ = -1;
    // Make the rename itself durable; the new content is in place whatever this answers.
    int dirFd = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

std::vector<fs::path> copiesOfUnfinishedSaves(const fs::path& target)
{
    std::vector<fs::path> copies;
    forEachUnheld(resolveTarget(target), kTempMark, [&copies](const fs::path& path) { copies.push_back(path); });
    return copies;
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

std::string saveRefusalText(const fs::path& target)
{
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    fs::path missing;
    for (fs::path at = folder; !at.empty() && fs::status(at, ec).type() == fs::file_type::not_found;
         at = at.parent_path()) {
        missing = at;
        if (at == at.parent_path())
            break;
    }
    if (!missing.empty())
        return "the folder " + missing.string() + " does not exist";
    const fs::file_status status = fs::status(folder, ec);
    if (ec)
        return "the folder " + folder.string() + " cannot be reached: " + ec.message();
    if (!fs::is_directory(status))
        return folder.string() + " is not a folder";
    // The system's own reason, as a save into that folder meets it.
    try {
        AtomicSave probe(target);
    } catch (const std::system_error& e) {
        const int code = e.code().value();
        if (code == EACCES || code == EPERM)
            return "the folder " + folder.string() + " may not be written to (" + e.code().message() + ")";
        if (code == EROFS)
            return "the folder " + folder.string() + " is on a read-only file system";
        return e.code().message();
    }
    return {};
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
    g_withoutUnnamed = false;
    g_unnamedError = EOPNOTSUPP;
}
void withoutUnnamedFiles(bool on, int error)
{
    g_withoutUnnamed = on;
    g_unnamedError = error;
}
} // namespace fault

} // namespace platform::files
