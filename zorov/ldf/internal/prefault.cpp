#include "zorov/ldf/internal/prefault.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace zorov_ldf {

namespace {

// Cleared for good once the system refuses the request as unknown.
std::atomic<bool> gAvailable { true };

} // namespace

void prefaultForWrite(void* start, std::size_t size) noexcept
{
#ifdef MADV_POPULATE_WRITE
    if (!start || !gAvailable.load(std::memory_order_relaxed))
        return;
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t begin = (first + page - 1) & ~(page - 1);
    const std::uintptr_t end = (first + size) & ~(page - 1);
    if (first + size < first || end <= begin)
        return;
    // Memory handed out again (the heap reusing what an earlier read freed) is present already:
    // asking for it again would only walk its pages. Fresh memory ends in a page not yet present.
    unsigned char lastPresent = 0;
    if (::mincore(reinterpret_cast<void*>(end - page), page, &lastPresent) == 0 && (lastPresent & 1))
        return;
    if (::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE) != 0 && errno == EINVAL)
        gAvailable.store(false, std::memory_order_relaxed);
#else
    (void)start;
    (void)size;
#endif
}

} // namespace zorov_ldf
