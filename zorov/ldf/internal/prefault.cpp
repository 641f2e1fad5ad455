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

std::uintptr_t pageSize() noexcept
{
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

// The whole pages inside [start, start + size): false when there is none.
bool wholePages(const void* start, std::size_t size, std::uintptr_t& begin, std::uintptr_t& end) noexcept
{
    const std::uintptr_t page = pageSize();
    const auto first = reinterpret_cast<std::uintptr_t>(start);
    if (!start || first + size < first)
        return false;
    begin = (first + page - 1) & ~(page - 1);
    end = (first + size) & ~(page - 1);
    return end > begin;
}

} // namespace

void prefaultForWrite(void* start, std::size_t size) noexcept
{
#ifdef MADV_POPULATE_WRITE
    std::uintptr_t begin = 0, end = 0;
    if (!gAvailable.load(std::memory_order_relaxed) || !wholePages(start, size, begin, end))
        return;
    const std::uintptr_t page = pageSize();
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

void releaseForReuse(void* start, std::size_t size) noexcept
{
#ifdef MADV_FREE
    std::uintptr_t begin = 0, end = 0;
    if (wholePages(start, size, begin, end))
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_FREE);
#else
    (void)start;
    (void)size;
#endif
}

} // namespace zorov_ldf
