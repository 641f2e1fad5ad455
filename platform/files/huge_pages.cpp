// Anonymous memory on huge-page boundaries.
#include "platform/files/huge_pages.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace platform::files {

void* mapHugePageAligned(std::size_t bytes)
{
    // Map one huge page more than asked and cut off what lies before the first boundary and after
    // the end.
    void* raw = ::mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t(kHugePage) - 1);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    if (const std::uintptr_t tail = start + bytes + kHugePage - (aligned + bytes))
        ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    void* p = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(p, bytes, MADV_HUGEPAGE);
#endif
    return p;
}

} // namespace platform::files
