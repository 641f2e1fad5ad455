// Counting replacements of the global operator new and delete. Every form without alignment is
// replaced, so that no block made by one allocator is ever given to another (the nothrow forms
// too: a library's new (std::nothrow) must meet this delete).
#include "testing/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::int64_t> g_allocations {0};
std::atomic<std::int64_t> g_frees {0};
std::atomic<std::size_t> g_largest {0};

void* allocate(std::size_t size) noexcept
{
    void* p = std::malloc(size ? size : 1);
    if (p) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        std::size_t seen = g_largest.load(std::memory_order_relaxed);
        while (size > seen && !g_largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
        }
    }
    return p;
}

void release(void* p) noexcept
{
    if (!p)
        return;
    g_frees.fetch_add(1, std::memory_order_relaxed);
    std::free(p);
}

} // namespace

namespace qor::testing {

std::int64_t allocationCount()
{
    return g_allocations.load();
}

std::int64_t liveAllocations()
{
    return g_allocations.load() - g_frees.load();
}

std::size_t largestAllocation()
{
    return g_largest.load();
}

void resetLargestAllocation()
{
    g_largest.store(0);
}

} // namespace qor::testing

void* operator new(std::size_t size)
{
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void operator delete(void* p) noexcept
{
    release(p);
}

void operator delete[](void* p) noexcept
{
    release(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    release(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
