// Memory for many rows: large blocks taken straight from the system (with huge pages advised, so that
// filling them costs few page faults) and kept for reuse, and a pool of equal-sized blocks for the
// nodes of the session's row lists.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace provider {

/// Blocks of at least this size come from AllocateRowBlock's system path.
inline constexpr std::size_t kLargeRowBlock = std::size_t(2) << 20;

/// A block of size bytes (its contents undefined), or null. Free it with FreeRowBlock and the same
/// size; large blocks given back are kept, up to a limit, for later requests of the same size.
void* AllocateRowBlock(std::size_t size);
void FreeRowBlock(void* block, std::size_t size);
/// The block of oldSize bytes grown to newSize (newSize >= oldSize), its first oldSize bytes kept; the
/// old block is gone. Large blocks are remapped, not copied. Null (the old block unchanged) when no
/// memory is left.
void* ResizeRowBlock(void* block, std::size_t oldSize, std::size_t newSize);

/// Equal-sized blocks carved from large chunks; freed blocks are reused and the chunks go back to
/// the system when the pool ends.
class VSigbaseRowPool
{
public:
    explicit VSigbaseRowPool(std::size_t blockSize);
    ~VSigbaseRowPool();
    VSigbaseRowPool(const VSigbaseRowPool&) = delete;
    VSigbaseRowPool& operator=(const VSigbaseRowPool&) = delete;

    std::size_t BlockSize() const { return mBlockSize; }
    /// Throws std::bad_alloc when no memory is left.
    void* Allocate();
    void Deallocate(void* block);

private:
    struct Chunk
    {
        void* memory;
        std::size_t size;
    };
    std::size_t mBlockSize;
    std::vector<Chunk> mChunks;
    void* mFree = nullptr; ///< freed blocks, each holding the next
    char* mNext = nullptr;
    char* mEnd = nullptr;
};

/// The pool behind the allocators of one list; made for the first size asked for.
class VSigbaseRowPoolHolder
{
public:
    void* Allocate(std::size_t size);
    void Deallocate(void* block, std::size_t size);
    /// Blocks now held that came from the heap rather than the pool.
    std::size_t HeapBlocks() const { return mHeapBlocks; }

private:
    std::unique_ptr<VSigbaseRowPool> mPool;
    std::size_t mSize = 0;
    std::size_t mHeapBlocks = 0;
};

/// A list allocator: single nodes of the pool's size come from the pool, anything else from the heap.
template <class T> class VSigbaseRowAllocator
{
public:
    using value_type = T;

    explicit VSigbaseRowAllocator(VSigbaseRowPoolHolder* holder)
        : mHolder(holder)
    {
    }
    template <class U>
    VSigbaseRowAllocator(const VSigbaseRowAllocator<U>& other)
        : mHolder(other.Holder())
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(mHolder->Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { mHolder->Deallocate(p, n * sizeof(T)); }
    VSigbaseRowPoolHolder* Holder() const { return mHolder; }

    template <class U> bool operator==(const VSigbaseRowAllocator<U>& other) const
    {
        return mHolder == other.Holder();
    }

private:
    VSigbaseRowPoolHolder* mHolder;
};

} // namespace provider
