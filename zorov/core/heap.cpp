#include "zorov/core/heap.h"

#include "zorov/core/check.h"
#include "zorov/core/internal/record_alloc.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include <vector>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define ZOROV_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define ZOROV_PLAIN_HEAP 1
#endif
#endif

namespace {

#ifndef ZOROV_PLAIN_HEAP

// Small blocks come from 64 KiB chunks, each holding blocks of one size (a multiple of 8 bytes),
// without a header per block: a table per region tells a chunk's block size on release. Chunks are
// cut from 2 MiB regions mapped at once, in small pages: a huge page can make its first touch wait
// for the kernel to compact memory, so that a read's time would follow the machine's memory state.
// Released blocks are kept for reuse. When the last small block is released, every chunk is free
// again and the next blocks are cut in order from the first region on, so that a database read
// after another one lies in memory as compactly as the first, and its lists are walked in address
// order; records kept for the library's life come from malloc, so that they never hold that back.
// Larger blocks come from malloc.
constexpr std::size_t kRegionSize = std::size_t(1) << 21;
constexpr std::size_t kChunkSize = std::size_t(1) << 16;
constexpr std::size_t kChunksPerRegion = kRegionSize / kChunkSize;
constexpr std::size_t kGranule = 8;
constexpr std::size_t kMaxSmall = 256;
constexpr std::size_t kClasses = kMaxSmall / kGranule + 1;

struct FreeBlock
{
    FreeBlock* next;
};

struct Region
{
    std::uint8_t classOf[kChunksPerRegion] = {};
};

// The heap is process-wide but nearly always used from one thread: a spin lock costs little when
// nobody else holds it, and gives the processor away while somebody does.
class SpinLock
{
public:
    void lock()
    {
        while (mLocked.exchange(true, std::memory_order_acquire)) {
            while (mLocked.load(std::memory_order_relaxed))
                std::this_thread::yield();
        }
    }
    void unlock() { mLocked.store(false, std::memory_order_release); }

private:
    std::atomic<bool> mLocked { false };
};

struct Heap
{
    SpinLock mutex;
    FreeBlock* freeList[kClasses] = {};
    char* next[kClasses] = {};
    char* end[kClasses] = {};
    char* region = nullptr; ///< the region chunks are cut from
    std::size_t regionChunks = 0; ///< chunks of it handed out
    std::vector<char*> regionOrder; ///< regions in the order they were mapped
    std::size_t regionIndex = 0; ///< place of region in regionOrder
    std::size_t classChunks[kClasses] = {}; ///< chunks the class cut since the last reset
    std::size_t chunkCount = 0; ///< chunks handed out since the last reset
    std::size_t usedChunks = 0; ///< chunks handed out at any time: beyond them the memory is zero
    std::size_t live = 0; ///< small blocks handed out and not released
    std::unordered_map<std::uintptr_t, Region> regions;
    std::uintptr_t lastBase = 0; ///< the region a block was released to last, and its table
    const Region* lastRegion = nullptr;
};

Heap& heap()
{
    // Never destroyed: records may be released by static destructors of client code.
    static Heap* instance = new Heap;
    return *instance;
}

// A region aligned to its size, or null.
char* mapRegion()
{
    void* mapped = mmap(nullptr, 2 * kRegionSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kRegionSize - 1) & ~(kRegionSize - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    const std::uintptr_t tail = aligned + kRegionSize;
    const std::uintptr_t mappedEnd = start + 2 * kRegionSize;
    if (mappedEnd > tail)
        munmap(reinterpret_cast<void*>(tail), mappedEnd - tail);
    return reinterpret_cast<char*>(aligned);
}

bool newChunk(Heap& h, std::size_t index)
{
    if (!h.region || h.regionChunks == kChunksPerRegion) {
        if (h.region && h.regionIndex + 1 < h.regionOrder.size()) {
            h.region = h.regionOrder[++h.regionIndex];
        } else {
            char* region = mapRegion();
            if (!region)
                return false;
            try {
                h.regionOrder.reserve(h.regionOrder.size() + 1);
                h.regions.emplace(reinterpret_cast<std::uintptr_t>(region), Region {});
            } catch (...) {
                munmap(region, kRegionSize);
                return false;
            }
            h.regionOrder.push_back(region);
            h.regionIndex = h.regionOrder.size() - 1;
            h.region = region;
        }
        h.regionChunks = 0;
    }
    const bool used = h.chunkCount < h.usedChunks;
    ++h.chunkCount;
    if (h.chunkCount > h.usedChunks)
        h.usedChunks = h.chunkCount;
    h.regions[reinterpret_cast<std::uintptr_t>(h.region)].classOf[h.regionChunks]
        = static_cast<std::uint8_t>(index);
    char* chunk = h.region + h.regionChunks * kChunkSize;
    ++h.regionChunks;
    // Every block of a chunk is zero-filled when it is handed out: a chunk used before is cleared
    // at once. A size past its first chunk is in demand: its next untouched chunk comes into memory
    // in one step instead of a fault per page (a kernel without the call leaves that to the first
    // touch).
    if (used)
        std::memset(chunk, 0, kChunkSize);
    else if (h.classChunks[index] > 0)
        madvise(chunk, kChunkSize, MADV_POPULATE_WRITE);
    ++h.classChunks[index];
    h.next[index] = chunk;
    h.end[index] = chunk + kChunkSize;
    return true;
}

// A small block (1 to kMaxSmall bytes) with the heap's lock held; fresh tells whether it is
// zero-filled (one cut from its chunk; a released one taken again is not).
void* allocateSmall(Heap& h, std::size_t size, bool& fresh)
{
    fresh = false;
    const std::size_t index = (size + kGranule - 1) / kGranule;
    const std::size_t blockSize = index * kGranule;
    if (FreeBlock* block = h.freeList[index]) {
        h.freeList[index] = block->next;
        ++h.live;
        return block;
    }
    if (!h.next[index] || h.next[index] + blockSize > h.end[index]) {
        if (!newChunk(h, index))
            return nullptr;
    }
    void* block = h.next[index];
    h.next[index] += blockSize;
    fresh = true;
    ++h.live;
    return block;
}

// A block of size bytes; fresh tells whether it is zero-filled.
void* allocate(std::size_t size, bool& fresh)
{
    fresh = false;
    if (size == 0)
        size = 1;
    if (size > kMaxSmall)
        return std::malloc(size);
    Heap& h = heap();
    std::lock_guard lock(h.mutex);
    return allocateSmall(h, size, fresh);
}

// Every small block is free: chunks are handed out again from the start of the first region.
void resetChunks(Heap& h)
{
    for (std::size_t i = 0; i < kClasses; ++i) {
        h.freeList[i] = nullptr;
        h.next[i] = h.end[i] = nullptr;
    }
    h.chunkCount = 0;
    for (std::size_t& chunks : h.classChunks)
        chunks = 0;
    h.regionIndex = 0;
    h.region = h.regionOrder.empty() ? nullptr : h.regionOrder.front();
    h.regionChunks = 0;
}

void release(void* block)
{
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t base = address & ~(kRegionSize - 1);
    Heap& h = heap();
    {
        std::lock_guard lock(h.mutex);
        if (base != h.lastBase || !h.lastRegion) {
            auto it = h.regions.find(base);
            if (it != h.regions.end()) {
                h.lastBase = base;
                h.lastRegion = &it->second;
            }
        }
        if (base == h.lastBase && h.lastRegion) {
            const std::size_t index = h.lastRegion->classOf[(address - base) / kChunkSize];
            auto* freed = static_cast<FreeBlock*>(block);
            freed->next = h.freeList[index];
            h.freeList[index] = freed;
            if (--h.live == 0)
                resetChunks(h);
            return;
        }
    }
    std::free(block);
}

// Several blocks with one taking of the lock; fresh[k] as for allocate. All or none.
bool allocateMany(const std::size_t* sizes, std::size_t count, void** blocks, bool* fresh)
{
    // Blocks before taken hold a small block, or null for a large one that malloc gives after.
    std::size_t taken = 0;
    {
        Heap& h = heap();
        std::lock_guard lock(h.mutex);
        for (; taken < count; ++taken) {
            const std::size_t size = sizes[taken] == 0 ? 1 : sizes[taken];
            fresh[taken] = false;
            blocks[taken] = size > kMaxSmall ? nullptr : allocateSmall(h, size, fresh[taken]);
            if (size <= kMaxSmall && !blocks[taken])
                break;
        }
    }
    bool complete = taken == count;
    for (std::size_t k = 0; complete && k < count; ++k) {
        if (!blocks[k] && !(blocks[k] = std::malloc(sizes[k])))
            complete = false;
    }
    if (complete)
        return true;
    for (std::size_t k = 0; k < taken; ++k) {
        if (blocks[k])
            release(blocks[k]);
    }
    return false;
}

#else

void* allocate(std::size_t size, bool& fresh)
{
    fresh = false;
    return std::malloc(size == 0 ? 1 : size);
}

void release(void* block)
{
    std::free(block);
}

bool allocateMany(const std::size_t* sizes, std::size_t count, void** blocks, bool* fresh)
{
    for (std::size_t k = 0; k < count; ++k) {
        fresh[k] = false;
        if (!(blocks[k] = std::malloc(sizes[k] == 0 ? 1 : sizes[k]))) {
            while (k-- > 0)
                std::free(blocks[k]);
            return false;
        }
    }
    return true;
}

#endif

} // namespace

void* sig_db_malloc(std::size_t size)
{
    bool fresh = false;
    void* block = allocate(size, fresh);
    if (block && !fresh)
        std::memset(block, 0, size == 0 ? 1 : size);
    return block;
}

void sig_db_mfree(void* block)
{
    if (block)
        release(block);
}

void* zero_alloc(std::size_t size)
{
    return sig_db_malloc(size);
}

char* sig_db_strndup(const char* text, std::size_t length)
{
    bool fresh = false;
    char* copy = static_cast<char*>(allocate(length + 1, fresh));
    if (!copy)
        return nullptr;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

char* sig_db_strdup(const char* text)
{
    if (!text)
        return nullptr;
    return sig_db_strndup(text, std::strlen(text));
}

std::size_t sig_db_blocks_in_use()
{
#ifndef ZOROV_PLAIN_HEAP
    Heap& h = heap();
    std::lock_guard lock(h.mutex);
    return h.live;
#else
    return 0;
#endif
}

void* sig_db_malloc_lasting(std::size_t size)
{
    return std::calloc(1, size == 0 ? 1 : size);
}

char* sig_db_strdup_lasting(const char* text)
{
    if (!text)
        return nullptr;
    const std::size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(sig_db_malloc_lasting(length + 1));
    if (copy)
        std::memcpy(copy, text, length);
    return copy;
}

bool zorov_core::allocateBlocks(const std::size_t* sizes, std::size_t count, void** blocks)
{
    constexpr std::size_t kMost = 64;
    bool fresh[kMost];
    if (count > kMost || !allocateMany(sizes, count, blocks, fresh))
        return false;
    for (std::size_t k = 0; k < count; ++k) {
        if (!fresh[k])
            std::memset(blocks[k], 0, sizes[k] == 0 ? 1 : sizes[k]);
    }
    return true;
}

bool AssignName(const char* source, char** allocName)
{
    if (!source) {
        sig_db_mfree(*allocName);
        *allocName = nullptr;
        return false;
    }
    const std::size_t length = std::strlen(source);
    if (*allocName && std::strlen(*allocName) >= length) {
        std::memmove(*allocName, source, length + 1);
        return true;
    }
    sig_db_mfree(*allocName);
    *allocName = sig_db_strndup(source, length);
    return SIG_DB_CHECK(*allocName != nullptr, "*allocName", "SigbaseLDFcanwImpl");
}
