// Memory for the many small objects an open setup is made of (its items, groups, channels and undo
// commands): size classes carved from large blocks that may use huge pages, kept for the process and
// reused by the next setup, so opening or growing a setup does not fault in fresh pages object by
// object.
#pragma once

#include <cstddef>

namespace nodememory {

/// Largest object size served from the pool; larger ones come from the heap.
constexpr std::size_t kLargest = 512;

/// At least n bytes, aligned for any object. Throws std::bad_alloc.
void* allocate(std::size_t n);
/// Gives back a block that allocate(n) returned, with the same n. Null is ignored.
void release(void* p, std::size_t n) noexcept;
/// False in a build whose memory checker must see every object: there every block comes from the heap.
bool pooled() noexcept;

/// An allocator over the pool, for objects made with std::allocate_shared.
template <class T> struct Allocator
{
    using value_type = T;
    Allocator() = default;
    template <class U> Allocator(const Allocator<U>&) noexcept { }
    T* allocate(std::size_t n) { return static_cast<T*>(nodememory::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { nodememory::release(p, n * sizeof(T)); }
    template <class U> bool operator==(const Allocator<U>&) const noexcept { return true; }
};

} // namespace nodememory

/// Declares a class's operator new and delete over the pool. The class's (virtual) destructor makes
/// delete receive the size of the object's own class.
#define NODE_MEMORY_OPERATORS                                                                                \
    static void* operator new(std::size_t n)                                                                 \
    {                                                                                                        \
        return nodememory::allocate(n);                                                                      \
    }                                                                                                        \
    static void operator delete(void* p, std::size_t n) noexcept                                             \
    {                                                                                                        \
        nodememory::release(p, n);                                                                           \
    }
