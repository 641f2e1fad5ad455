#include "zorov/ldf/internal/node_pool.h"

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

#else

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 256;
constexpr std::size_t kChunk = 64 * 1024;

struct FreeBlock
{
    FreeBlock* next;
};

FreeBlock* gFree[kLargest / kGranule + 1] = {};
char* gCursor = nullptr;
char* gEnd = nullptr;

std::size_t sizeClass(std::size_t size)
{
    return (size + kGranule - 1) / kGranule;
}

} // namespace

void* allocateNode(std::size_t size)
{
    if (size > kLargest)
        return ::operator new(size);
    const std::size_t index = sizeClass(size);
    if (FreeBlock* block = gFree[index]) {
        gFree[index] = block->next;
        return block;
    }
    const std::size_t bytes = index * kGranule;
    if (static_cast<std::size_t>(gEnd - gCursor) < bytes) {
        // The rest of a used chunk stays unused; chunks are kept for later runs.
        gCursor = static_cast<char*>(std::malloc(kChunk));
        if (!gCursor) {
            gEnd = nullptr;
            throw std::bad_alloc();
        }
        gEnd = gCursor + kChunk;
    }
    void* block = gCursor;
    gCursor += bytes;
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
    const std::size_t index = sizeClass(size);
    auto* free = static_cast<FreeBlock*>(block);
    free->next = gFree[index];
    gFree[index] = free;
}

#endif

} // namespace zorov_ldf
