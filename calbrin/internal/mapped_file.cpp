#include "calbrin/internal/mapped_file.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace calbrin {

namespace {

// The mappings, read by the bus error handler without a lock.
struct Range
{
    std::atomic<uintptr_t> begin { 0 };
    std::atomic<uintptr_t> end { 0 };
    std::atomic<bool> cut { false };
};

constexpr int kRanges = 256;
Range gRanges[kRanges];
struct sigaction gPrevious
{
};
std::once_flag gInstalled;

uintptr_t pageSize()
{
    static const auto size = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

// A touch of a page that lies beyond the end of its file: the rest of that mapping becomes zero
// pages and the touch is made again. Any other bus error goes where it went before.
void onBusError(int signal, siginfo_t* info, void* context)
{
    const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
    for (Range& r : gRanges) {
        const uintptr_t begin = r.begin.load(std::memory_order_acquire);
        const uintptr_t end = r.end.load(std::memory_order_acquire);
        if (begin == 0 || address < begin || address >= end)
            continue;
        const uintptr_t page = address & ~(pageSize() - 1);
        if (::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ | PROT_WRITE,
                MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0)
            != MAP_FAILED) {
            r.cut.store(true, std::memory_order_release);
            return;
        }
    }
    if (gPrevious.sa_flags & SA_SIGINFO) {
        if (gPrevious.sa_sigaction) {
            gPrevious.sa_sigaction(signal, info, context);
            return;
        }
    } else if (gPrevious.sa_handler != SIG_DFL && gPrevious.sa_handler != SIG_IGN) {
        gPrevious.sa_handler(signal);
        return;
    }
    // The default action, once the touch is made again.
    ::signal(SIGBUS, SIG_DFL);
}

void install()
{
    struct sigaction action
    {
    };
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &gPrevious);
}

Range* rangeOf(const uint8_t* p)
{
    const auto address = reinterpret_cast<uintptr_t>(p);
    for (Range& r : gRanges) {
        if (r.begin.load(std::memory_order_acquire) == address)
            return &r;
    }
    return nullptr;
}

} // namespace

uint8_t* mapFile(int fd, uint64_t n)
{
    if (fd < 0 || n == 0)
        return nullptr;
    std::call_once(gInstalled, install);
    void* p = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED)
        return nullptr;
    const auto begin = reinterpret_cast<uintptr_t>(p);
    const uintptr_t end = (begin + n + pageSize() - 1) & ~(pageSize() - 1);
    for (Range& r : gRanges) {
        uintptr_t expected = 0;
        if (r.begin.load(std::memory_order_relaxed) == 0 && r.end.load(std::memory_order_relaxed) == 0
            && r.end.compare_exchange_strong(expected, end, std::memory_order_acq_rel)) {
            r.cut.store(false, std::memory_order_relaxed);
            r.begin.store(begin, std::memory_order_release);
#ifdef MADV_POPULATE_READ
            // Every page now, as reading the file into memory would, in one call instead of a fault
            // each.
            ::madvise(p, n, MADV_POPULATE_READ);
#endif
            return static_cast<uint8_t*>(p);
        }
    }
    // No room to watch the mapping: the caller reads the file instead.
    ::munmap(p, n);
    return nullptr;
}

void unmapFile(uint8_t* p, uint64_t n)
{
    if (Range* r = rangeOf(p)) {
        r->begin.store(0, std::memory_order_release);
        r->end.store(0, std::memory_order_release);
    }
    ::munmap(p, n);
}

bool mappingCut(const uint8_t* p)
{
    const Range* r = rangeOf(p);
    return r && r->cut.load(std::memory_order_acquire);
}

} // namespace calbrin
