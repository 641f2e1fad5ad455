// Memory for the timing analysis's result arrays (chart values, sendings) that is kept when an array
// is freed: a later run, whose arrays are mostly of the same sizes, takes them back instead of new
// pages from the system.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace editor {

/// Freed arrays by size. An array is taken back only for a request of its own size; never more than
/// kMaxKeptBytes are kept, past that a freed array goes back to the system.
class VKeptArrays
{
public:
    static constexpr std::size_t kMaxKeptBytes = std::size_t { 64 } << 20;

    /// The one the analysis's arrays use.
    static VKeptArrays& Shared();

    VKeptArrays() = default;
    VKeptArrays(const VKeptArrays&) = delete;
    VKeptArrays& operator=(const VKeptArrays&) = delete;
    ~VKeptArrays() { Release(); }

    void* Allocate(std::size_t bytes);
    void Deallocate(void* p, std::size_t bytes);
    /// Frees every kept array.
    void Release();
    std::size_t KeptBytes() const;
    std::size_t KeptCount() const;

private:
    mutable std::mutex mMutex;
    std::multimap<std::size_t, void*> mKept;
    std::size_t mKeptBytes = 0;
};

/// Arrays from VKeptArrays::Shared(); every copy of a container uses it too.
template <typename T> struct VKeptArrayAllocator
{
    using value_type = T;
    VKeptArrayAllocator() = default;
    template <typename U> VKeptArrayAllocator(const VKeptArrayAllocator<U>&) { }
    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(VKeptArrays::Shared().Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) { VKeptArrays::Shared().Deallocate(p, n * sizeof(T)); }
    template <typename U> bool operator==(const VKeptArrayAllocator<U>&) const { return true; }
};

template <typename T> using VKeptVector = std::vector<T, VKeptArrayAllocator<T>>;

} // namespace editor
