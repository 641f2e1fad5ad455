// Global operator new/delete that count calls, for allocation tests.
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Replaces the global operator new and delete so that successful allocations and non-null frees
// are counted in two atomics, shared by all threads; the live count is their difference.
std::atomic<std::int64_t> allocations { 0 };
std::atomic<std::int64_t> frees { 0 };
} // namespace

namespace vork::testing {
std::int64_t allocationCount()
{
    return allocations.load();
}
std::int64_t liveAllocations()
{
    return allocations.load() - frees.load();
}
} // namespace vork::testing

void* operator new(std::size_t size)
{
    // A zero size asks for one byte, since malloc(0) may return null and that would be thrown as
    // bad_alloc.
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    allocations.fetch_add(1);
    return p;
}

void operator delete(void* p) noexcept
{
    if (!p)
        return;
    frees.fetch_add(1);
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}
