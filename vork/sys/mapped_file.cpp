// Views with mmap over a duplicate descriptor; SIGBUS inside a guarded view jumps back to the guard.
#include "vork/sys/mapped_file.h"

#include "platform/error_text/error_text.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"

#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace vork {

namespace {

// Maps parts of a file into memory and turns an unreadable page into a false return.
// MemoryMappedFile keeps the open file, a duplicate descriptor in mapping_ that map() makes views
// from, and a record of those views for unmap() and unmapAll(). Independently of that class,
// guardMappedRead notes a range and a jump point in the thread's GuardState and runs the caller's
// work; busHandler checks a fault against that range and jumps back. Faults outside it go to the
// handler that was installed before.
struct GuardState
{
    const char* base = nullptr;
    std::size_t length = 0;
    volatile sig_atomic_t active = 0;
    sigjmp_buf jump;
};

// One per thread, because a SIGBUS raised by a memory access is delivered to the thread that made
// it.
thread_local GuardState guardState;
struct sigaction previousBusAction;

void busHandler(int sig, siginfo_t* info, void* context)
{
    GuardState& g = guardState;
    if (g.active && inPageErrorFilter(g.base, g.length, statusInPageError, info->si_addr)) {
        // Disarmed before the jump, so a later fault outside a guard is not sent to a dead stack
        // frame.
        g.active = 0;
        siglongjmp(g.jump, 1);
    }
    // Not ours: hand it on, or let the repeated fault end the process as it would have.
    if ((previousBusAction.sa_flags & SA_SIGINFO) && previousBusAction.sa_sigaction) {
        previousBusAction.sa_sigaction(sig, info, context);
    } else if (!(previousBusAction.sa_flags & SA_SIGINFO) && previousBusAction.sa_handler != SIG_DFL
        && previousBusAction.sa_handler != SIG_IGN) {
        previousBusAction.sa_handler(sig);
    } else {
        struct sigaction fallback
        {
        };
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(SIGBUS, &fallback, nullptr);
    }
}

// Must run only once: a second sigaction would store busHandler itself as the previous action, and
// a foreign fault would then make it call itself without end.
void installBusHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action
        {
        };
        action.sa_sigaction = busHandler;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &previousBusAction);
    });
}

std::uint32_t lastErrorCode()
{
    return platform::error_text::fromErrno(errno);
}

} // namespace

MemoryMappedFile::MemoryMappedFile(const String& path)
    : path_(path)
    , file_(path, openMode)
{
    init();
}

MemoryMappedFile::~MemoryMappedFile()
{
    close();
    if (mapping_ >= 0)
        ::close(mapping_);
}

void MemoryMappedFile::init()
{
    if (!file_.isOpen())
        throw InternalException("MemoryMappedFile::init: File is not open");
    size_ = std::uint64_t(file_.size());
    // An empty file stays open without a mapping, since mmap refuses length 0; map() reports that
    // case on its own.
    if (size_ == 0)
        return;
    if (mapping_ >= 0)
        throw InternalException("MemoryMappedFile::init: Mapping already open");
    writable_ = false;
    int duplicate = ::fcntl(file_.handle().descriptor(), F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0) {
        const std::uint32_t code = lastErrorCode(); // before the message text is made
        throw WinApiException("Could not duplicate file handle:", code);
    }
    struct stat info;
    // mapping_ is not set yet, so neither close() nor the destructor would release the duplicate;
    // it is closed here by hand.
    if (::fstat(duplicate, &info) != 0 || !S_ISREG(info.st_mode)) {
        std::uint32_t code = S_ISREG(info.st_mode) ? lastErrorCode() : 1; // ERROR_INVALID_FUNCTION
        ::close(duplicate);
        file_.close();
        size_ = 0;
        throw WinApiException("Could not create file mapping object:", code);
    }
    mapping_ = duplicate;
}

void* MemoryMappedFile::map(std::uint64_t offset, std::size_t length, unsigned flags)
{
    if (!file_.isOpen())
        throw InternalException("MemoryMappedFile::map: File is not open");
    if (size_ == 0)
        throw Exception("MemoryMappedFile::map: File is zero size");
    if (offset % granularity_ != 0)
        throw InternalException("MemoryMappedFile::map: Invalid offset alignment");
    // Subtracting avoids the overflow that offset + length could have. With size 100000 and offset
    // 65536, 34464 bytes remain: length 40000 gives null, and length 0 becomes 34464 below.
    if (offset >= size_ || length > size_ - offset)
        return nullptr;
    if (length == 0)
        length = std::size_t(size_ - offset);
    int protection = PROT_READ;
    int sharing = MAP_SHARED;
    // A private mapping may be written even though the file was opened for reading; the changes
    // stay in memory.
    if (flags & 1) {
        protection |= PROT_WRITE;
        sharing = MAP_PRIVATE;
    } else if (writable_) {
        protection |= PROT_WRITE;
    }
    void* address = ::mmap(nullptr, length, protection, sharing, mapping_, off_t(offset));
    if (address == MAP_FAILED)
        return nullptr;
    // A known address can come back if its view was released through unmapView directly; updating
    // the entry keeps one record per address.
    auto known
        = std::find_if(views_.begin(), views_.end(), [&](const View& v) { return v.address == address; });
    if (known == views_.end())
        views_.push_back({ address, length });
    else
        known->length = length;
    return address;
}

void MemoryMappedFile::unmap(void* address)
{
    auto it = std::find_if(views_.begin(), views_.end(), [&](const View& v) { return v.address == address; });
    if (it == views_.end())
        throw InternalException("Address is not mapped");
    // Copied because erasing invalidates the iterator.
    View view = *it;
    views_.erase(
        std::remove_if(views_.begin(), views_.end(), [&](const View& v) { return v.address == address; }),
        views_.end());
    unmapView(view.address, view.length);
}

void MemoryMappedFile::unmapAll()
{
    if (!file_.isOpen())
        return;
    for (const View& v : views_)
        unmapView(v.address, v.length);
    views_.clear();
    if (mapping_ >= 0) {
        ::close(mapping_);
        // With -1, map() returns null until init() makes a new duplicate.
        mapping_ = -1;
    }
}

void MemoryMappedFile::close()
{
    if (!file_.isOpen())
        return;
    // Must precede file_.close(), because unmapAll() does nothing once the file is closed.
    unmapAll();
    file_.close();
    size_ = 0;
    writable_ = false;
}

void unmapView(void* address, std::size_t length)
{
    ::munmap(address, length);
}

bool inPageErrorFilter(const void* base, std::size_t length, std::uint32_t code, const void* faultAddress)
{
    auto at = reinterpret_cast<std::uintptr_t>(faultAddress);
    auto start = reinterpret_cast<std::uintptr_t>(base);
    // The first comparison keeps the unsigned subtraction from wrapping. For base 0x1000 and
    // length 0x2000, 0x2FFF is inside and 0x3000 is not.
    return code == statusInPageError && at >= start && at - start < length;
}

bool guardMappedRead(const void* base, std::size_t length, void (*work)(void*), void* context)
{
    installBusHandler();
    GuardState& g = guardState;
    g.base = static_cast<const char*>(base);
    g.length = length;
    // The 1 saves the signal mask. SIGBUS is blocked while its handler runs, and the jump skips
    // the normal return, so without the saved mask it would stay blocked. A jump from busHandler
    // arrives here with a nonzero result and falls through to the false return.
    if (sigsetjmp(g.jump, 1) == 0) {
        g.active = 1;
        work(context);
        g.active = 0;
        return true;
    }
    g.active = 0;
    return false;
}

} // namespace vork
