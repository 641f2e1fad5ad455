#include "zorov/core/heap.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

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
// cut from 2 MiB regions mapped at once (and offered huge pages), so a large database needs few
// page faults. Released blocks are kept for reuse. Larger blocks come from malloc.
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

struct Heap
{
    std::mutex mutex;
    FreeBlock* freeList[kClasses] = {};
    char* next[kClasses] = {};
    char* end[kClasses] = {};
    char* region = nullptr; ///< the region chunks are cut from
    std::size_t regionChunks = 0; ///< chunks of it handed out
    std::unordered_map<std::uintptr_t, Region> regions;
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
    madvise(reinterpret_cast<void*>(aligned), kRegionSize, MADV_HUGEPAGE);
    return reinterpret_cast<char*>(aligned);
}

bool newChunk(Heap& h, std::size_t index)
{
    if (!h.region || h.regionChunks == kChunksPerRegion) {
        char* region = mapRegion();
        if (!region)
            return false;
        try {
            h.regions.emplace(reinterpret_cast<std::uintptr_t>(region), Region {});
        } catch (...) {
            munmap(region, kRegionSize);
            return false;
        }
        h.region = region;
        h.regionChunks = 0;
    }
    h.regions[reinterpret_cast<std::uintptr_t>(h.region)].classOf[h.regionChunks]
        = static_cast<std::uint8_t>(index);
    char* chunk = h.region + h.regionChunks * kChunkSize;
    ++h.regionChunks;
    h.next[index] = chunk;
    h.end[index] = chunk + kChunkSize;
    return true;
}

void* allocate(std::size_t size)
{
    if (size == 0)
        size = 1;
    if (size > kMaxSmall)
        return std::malloc(size);
    const std::size_t index = (size + kGranule - 1) / kGranule;
    const std::size_t blockSize = index * kGranule;
    Heap& h = heap();
    std::lock_guard lock(h.mutex);
    if (FreeBlock* block = h.freeList[index]) {
        h.freeList[index] = block->next;
        return block;
    }
    if (!h.next[index] || h.next[index] + blockSize > h.end[index]) {
        if (!newChunk(h, index))
            return nullptr;
    }
    void* block = h.next[index];
    h.next[index] += blockSize;
    return block;
}

void release(void* block)
{
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t base = address & ~(kRegionSize - 1);
    Heap& h = heap();
    {
        std::lock_guard lock(h.mutex);
        auto it = h.regions.find(base);
        if (it != h.regions.end()) {
            const std::size_t index = it->second.classOf[(address - base) / kChunkSize];
            auto* freed = static_cast<FreeBlock*>(block);
            freed->next = h.freeList[index];
            h.freeList[index] = freed;
            return;
        }
    }
    std::free(block);
}

#else

void* allocate(std::size_t size)
{
    return std::malloc(size == 0 ? 1 : size);
}

void release(void* block)
{
    std::free(block);
}

#endif

} // namespace

void* sig_db_malloc(std::size_t size)
{
    void* block = allocate(size);
    if (block)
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
    char* copy = static_cast<char*>(allocate(length + 1));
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
