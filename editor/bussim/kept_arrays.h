// Memory for the timing analysis's large arrays (the simulation's instance records, the results'
// sendings and chart values) that is kept when an array is freed: a later run, whose arrays are mostly
// of the same sizes, takes them back instead of new pages from the system, and within a run the
// records a result has read make room for its sendings.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace editor {

/// Freed arrays by size. A request takes the smallest kept array of at least its size and at most a
/// quarter more; never more than kMaxKeptBytes are kept, past that a freed array goes back to the
/// system.
class VKeptArrays
{
public:
    static constexpr std::size_t kMaxKeptBytes = std::size_t { 64 } << 20;

    /// The one the analysis's arrays use.
    static VKeptArrays& Shared()
    {
        // Never destroyed: arrays held by other static objects may be freed after it would be.
        static VKeptArrays* const shared = new VKeptArrays;
        return *shared;
    }

    VKeptArrays() = default;
    VKeptArrays(const VKeptArrays&) = delete;
    VKeptArrays& operator=(const VKeptArrays&) = delete;
    ~VKeptArrays() { Release(); }

    void* Allocate(std::size_t bytes)
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            const auto found = mKept.lower_bound(bytes);
            if (found != mKept.end() && found->first - bytes <= bytes / 4) {
                void* p = found->second;
                if (found->first != bytes)
                    mLarger.emplace(p, found->first);
                mKeptBytes -= found->first;
                mKept.erase(found);
                return p;
            }
        }
        void* p = ::operator new(bytes);
        const std::lock_guard<std::mutex> lock(mMutex);
        mFreshBytes += bytes;
        return p;
    }
    /// bytes: as requested.
    void Deallocate(void* p, std::size_t bytes)
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            if (const auto larger = mLarger.find(p); larger != mLarger.end()) {
                bytes = larger->second;
                mLarger.erase(larger);
            }
            if (mKeptBytes + bytes <= kMaxKeptBytes) {
                mKept.emplace(bytes, p);
                mKeptBytes += bytes;
                return;
            }
        }
        ::operator delete(p);
    }
    /// Gives an array back to the system, never keeping it: for arrays that are taken from the kept
    /// ones when there are some but whose memory others should take back through the system.
    void Free(void* p, std::size_t /*bytes*/)
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mLarger.erase(p);
        }
        ::operator delete(p);
    }
    /// Frees every kept array.
    void Release()
    {
        std::multimap<std::size_t, void*> kept;
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            kept.swap(mKept);
            mKeptBytes = 0;
        }
        for (const auto& [bytes, p] : kept)
            ::operator delete(p);
    }
    std::size_t KeptBytes() const
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mKeptBytes;
    }
    std::size_t KeptCount() const
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mKept.size();
    }
    /// All the bytes taken from the system so far.
    std::size_t FreshBytes() const
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mFreshBytes;
    }

private:
    mutable std::mutex mMutex;
    std::multimap<std::size_t, void*> mKept;
    std::size_t mKeptBytes = 0;
    std::size_t mFreshBytes = 0;
    /// Arrays in use that are larger than their request: their real size.
    std::unordered_map<void*, std::size_t> mLarger;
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

/// Arrays that take kept ones when they can and go back to the system when freed: a run's working
/// arrays, which the results built from them take back through the system.
template <typename T> struct VTakingAllocator
{
    using value_type = T;
    VTakingAllocator() = default;
    template <typename U> VTakingAllocator(const VTakingAllocator<U>&) { }
    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(VKeptArrays::Shared().Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) { VKeptArrays::Shared().Free(p, n * sizeof(T)); }
    template <typename U> bool operator==(const VTakingAllocator<U>&) const { return true; }
};

template <typename T> using VTakingVector = std::vector<T, VTakingAllocator<T>>;

} // namespace editor
