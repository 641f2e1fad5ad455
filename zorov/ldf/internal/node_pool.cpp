#include "zorov/ldf/internal/node_pool.h"

#include "zorov/ldf/internal/prefault.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOROV_LDF_PLAIN_NODES 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZOROV_LDF_PLAIN_NODES 1
#endif

namespace zorov_ldf {

#ifdef ZOROV_LDF_PLAIN_NODES

// Under the address sanitizer every node is its own allocation, so that misuse is still found.
void* allocateNode(std::size_t size)
{
    return ::operator new(size);
}

void releaseNode(void* block, std::size_t) noexcept
{
    ::operator delete(block);
}

void* allocateRecordChunk()
{
    return ::operator new(kRecordChunkBytes);
}

void freeRecordChunk(void* chunk) noexcept
{
    ::operator delete(chunk);
}

void startNodeReuse() noexcept { }
void startNodeRelease() noexcept { }
std::size_t nodeChunkCount() noexcept
{
    return 0;
}

#else

namespace {

constexpr std::size_t kGranule = 8;
constexpr std::size_t kLargest = 256;
constexpr std::size_t kChunk = 64 * 1024;
// What a chunk asks of the heap: a little less than its alignment, so that the aligned request stays
// below the size the C library maps on its own (twice 64 KiB and more). A mapped chunk would go back
// to the system when freed and be faulted in anew by what the write pass and the next run allocate;
// one from the heap is reused by them.
constexpr std::size_t kChunkUsed = kChunk - 256;

// The start of every chunk (chunks are aligned to their size, so a block finds its chunk).
struct ChunkHeader
{
    ChunkHeader* previous;
    ChunkHeader* next;
    std::size_t live; // blocks handed out and not freed
    std::size_t spare; // unused: blocks start after four words
};

struct FreeBlock
{
    FreeBlock* next;
};

FreeBlock* gFree[kLargest / kGranule + 1] = {};
ChunkHeader* gChunks = nullptr; // every chunk held
ChunkHeader* gCurrent = nullptr; // the chunk that new blocks are cut from
char* gCursor = nullptr;
char* gEnd = nullptr;
bool gRelease = false;
std::size_t gChunkCount = 0;

std::size_t sizeClass(std::size_t size)
{
    return (size + kGranule - 1) / kGranule;
}

ChunkHeader* chunkOf(void* block)
{
    return reinterpret_cast<ChunkHeader*>(reinterpret_cast<std::uintptr_t>(block) & ~(kChunk - 1));
}

void freeChunk(ChunkHeader* chunk) noexcept
{
    if (chunk == gCurrent) {
        gCurrent = nullptr;
        gCursor = gEnd = nullptr;
    }
    if (chunk->previous)
        chunk->previous->next = chunk->next;
    else
        gChunks = chunk->next;
    if (chunk->next)
        chunk->next->previous = chunk->previous;
    --gChunkCount;
    std::free(chunk);
}

} // namespace

void* allocateNode(std::size_t size)
{
    if (size > kLargest)
        return ::operator new(size);
    const std::size_t index = sizeClass(size);
    if (FreeBlock* block = gFree[index]) {
        gFree[index] = block->next;
        ++chunkOf(block)->live;
        return block;
    }
    const std::size_t bytes = index * kGranule;
    if (static_cast<std::size_t>(gEnd - gCursor) < bytes) {
        // The rest of a used chunk stays unused.
        void* memory = nullptr;
        if (::posix_memalign(&memory, kChunk, kChunkUsed) != 0)
            throw std::bad_alloc();
        // A new chunk is filled block by block: its pages are made present at once.
        prefaultForWrite(memory, kChunkUsed);
        auto* chunk = static_cast<ChunkHeader*>(memory);
        *chunk = ChunkHeader { nullptr, gChunks, 0, 0 };
        if (gChunks)
            gChunks->previous = chunk;
        gChunks = chunk;
        ++gChunkCount;
        gCurrent = chunk;
        gCursor = static_cast<char*>(memory) + sizeof(ChunkHeader);
        gEnd = static_cast<char*>(memory) + kChunkUsed;
    }
    void* block = gCursor;
    gCursor += bytes;
    ++gCurrent->live;
    return block;
}

void releaseNode(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    ChunkHeader* chunk = chunkOf(block);
    --chunk->live;
    if (gRelease) {
        if (chunk->live == 0)
            freeChunk(chunk);
        return;
    }
    const std::size_t index = sizeClass(size);
    auto* free = static_cast<FreeBlock*>(block);
    free->next = gFree[index];
    gFree[index] = free;
}

void* allocateRecordChunk()
{
    static_assert(kRecordChunkBytes == kChunkUsed);
    void* memory = nullptr;
    if (::posix_memalign(&memory, kChunk, kChunkUsed) != 0)
        throw std::bad_alloc();
    prefaultForWrite(memory, kChunkUsed);
    return memory;
}

void freeRecordChunk(void* chunk) noexcept
{
    std::free(chunk);
}

void startNodeReuse() noexcept
{
    gRelease = false;
}

void startNodeRelease() noexcept
{
    gRelease = true;
    for (FreeBlock*& list : gFree)
        list = nullptr;
    for (ChunkHeader* chunk = gChunks; chunk;) {
        ChunkHeader* next = chunk->next;
        if (chunk->live == 0)
            freeChunk(chunk);
        chunk = next;
    }
}

std::size_t nodeChunkCount() noexcept
{
    return gChunkCount;
}

#endif

} // namespace zorov_ldf
