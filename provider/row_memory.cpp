#include "provider/internal/row_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

namespace provider {

namespace {

// Large blocks given back are kept for the next ones (the kernel may reclaim their pages meanwhile),
// so that opening one database after another does not fault in fresh memory each time.
class BlockCache
{
public:
    void* take(std::size_t size)
    {
        std::lock_guard lock(mMutex);
        for (auto it = mBlocks.begin(); it != mBlocks.end(); ++it) {
            if (it->second == size) {
                void* block = it->first;
                mKept -= size;
                mBlocks.erase(it);
                return block;
            }
        }
        return nullptr;
    }
    bool keep(void* block, std::size_t size)
    {
        std::lock_guard lock(mMutex);
        if (mKept + size > kLimit)
            return false;
        madvise(block, size, MADV_FREE);
        mBlocks.emplace_back(block, size);
        mKept += size;
        return true;
    }

private:
    static constexpr std::size_t kLimit = std::size_t(512) << 20;
    std::mutex mMutex;
    std::vector<std::pair<void*, std::size_t>> mBlocks;
    std::size_t mKept = 0;
};

BlockCache& blockCache()
{
    static BlockCache* cache = new BlockCache(); // lives as long as the process
    return *cache;
}

} // namespace

void* AllocateRowBlock(std::size_t size)
{
    if (size < kLargeRowBlock)
        return std::malloc(size);
    if (void* block = blockCache().take(size))
        return block;
    // Mapped with room to start on a huge-page boundary, the rest given back: huge pages make the
    // first touch of a large block cheap, and the kernel gives them only to aligned ranges.
    const std::size_t room = size + kLargeRowBlock;
    void* mapped = mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kLargeRowBlock - 1) & ~std::uintptr_t(kLargeRowBlock - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (start + room > aligned + size)
        munmap(reinterpret_cast<void*>(aligned + size), start + room - (aligned + size));
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, size, MADV_HUGEPAGE);
    return block;
}

void FreeRowBlock(void* block, std::size_t size)
{
    if (!block)
        return;
    if (size < kLargeRowBlock)
        std::free(block);
    else if (!blockCache().keep(block, size))
        munmap(block, size);
}

void* ResizeRowBlock(void* block, std::size_t oldSize, std::size_t newSize)
{
    if (!block || oldSize < kLargeRowBlock) {
        void* grown = AllocateRowBlock(newSize);
        if (grown && block) {
            std::memcpy(grown, block, oldSize);
            FreeRowBlock(block, oldSize);
        }
        return grown;
    }
    // The pages move to the larger mapping: nothing is copied and no old block is left behind.
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const auto roundUp = [page](std::size_t size) { return (size + page - 1) / page * page; };
    void* moved = mremap(block, roundUp(oldSize), roundUp(newSize), MREMAP_MAYMOVE);
    if (moved == MAP_FAILED)
        return nullptr;
    madvise(moved, newSize, MADV_HUGEPAGE);
    return moved;
}

VSigbaseRowPool::VSigbaseRowPool(std::size_t blockSize)
    : mBlockSize((std::max(blockSize, sizeof(void*)) + 15) & ~std::size_t(15))
{
}

VSigbaseRowPool::~VSigbaseRowPool()
{
    for (const Chunk& c : mChunks)
        FreeRowBlock(c.memory, c.size);
}

void* VSigbaseRowPool::Allocate()
{
    if (mFree) {
        void* block = mFree;
        mFree = *static_cast<void**>(block);
        return block;
    }
    if (mNext == mEnd) {
        // Chunks double from about 64 blocks up to 64 MB.
        const std::size_t previous = mChunks.empty() ? 0 : mChunks.back().size;
        std::size_t size
            = previous ? std::min<std::size_t>(previous * 2, std::size_t(64) << 20) : mBlockSize * 64;
        size = std::max(size, mBlockSize);
        void* memory = AllocateRowBlock(size);
        if (!memory)
            throw std::bad_alloc();
        mChunks.push_back({ memory, size });
        mNext = static_cast<char*>(memory);
        mEnd = mNext + size / mBlockSize * mBlockSize;
    }
    void* block = mNext;
    mNext += mBlockSize;
    return block;
}

void VSigbaseRowPool::Deallocate(void* block)
{
    *static_cast<void**>(block) = mFree;
    mFree = block;
}

void* VSigbaseRowPoolHolder::Allocate(std::size_t size)
{
    if (!mPool) {
        mPool = std::make_unique<VSigbaseRowPool>(size);
        mSize = size;
    }
    if (size == mSize)
        return mPool->Allocate();
    void* block = ::operator new(size);
    ++mHeapBlocks;
    return block;
}

void VSigbaseRowPoolHolder::Deallocate(void* block, std::size_t size)
{
    if (mPool && size == mSize) {
        mPool->Deallocate(block);
    } else {
        ::operator delete(block);
        --mHeapBlocks;
    }
}

} // namespace provider
