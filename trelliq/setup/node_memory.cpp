// The pool of node memory: one free list per 16-byte size class, carved from 2 MiB blocks.
#include "trelliq/setup/node_memory.h"

#include "platform/files/huge_pages.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define NODE_MEMORY_PLAIN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define NODE_MEMORY_PLAIN 1
#endif
#endif

namespace nodememory {

namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = kLargest / kStep;
constexpr std::size_t kBlock = platform::files::kHugePage;

struct FreeBlock
{
    FreeBlock* next;
};

struct Pool
{
    std::mutex lock;
    FreeBlock* free[kClasses] = {};
    std::uint8_t* pos = nullptr;
    std::size_t left = 0;
    std::vector<std::uint8_t*> blocks; // in the order they are carved
    std::size_t current = 0; // blocks[current] is being carved
    std::size_t live = 0; // blocks handed out and not given back

    // Once every block is back (the last setup has gone), carving starts again at the first block:
    // the next setup's objects then lie in the order they are made, as fresh ones do, instead of
    // in the order the free lists give them.
    void restart()
    {
        for (FreeBlock*& f : free)
            f = nullptr;
        current = 0;
        pos = blocks.front();
        left = kBlock;
    }

    // The next block: a kept one, else a new one on a 2 MiB boundary so that it can be one huge
    // page; the rest of the current block is given to the free lists of the classes that fit.
    void refill()
    {
        while (left >= kStep) {
            const std::size_t c = (left < kLargest ? left : kLargest) / kStep - 1;
            auto* b = reinterpret_cast<FreeBlock*>(pos);
            b->next = free[c];
            free[c] = b;
            pos += (c + 1) * kStep;
            left -= (c + 1) * kStep;
        }
        if (current + 1 < blocks.size()) {
            pos = blocks[++current];
            left = kBlock;
            return;
        }
        blocks.reserve(blocks.size() + 1);
        void* block = platform::files::mapHugePageAligned(kBlock);
        blocks.push_back(static_cast<std::uint8_t*>(block));
        current = blocks.size() - 1;
        pos = blocks.back();
        left = kBlock;
    }
};

[[maybe_unused]] Pool& pool()
{
    static Pool* p = new Pool; // lives until the process ends, as the blocks do
    return *p;
}

[[maybe_unused]] std::size_t classOf(std::size_t n)
{
    return n == 0 ? 0 : (n - 1) / kStep;
}

} // namespace

void* allocate(std::size_t n)
{
#ifndef NODE_MEMORY_PLAIN
    if (n <= kLargest) {
        const std::size_t c = classOf(n);
        Pool& p = pool();
        std::lock_guard<std::mutex> guard(p.lock);
        ++p.live;
        if (FreeBlock* b = p.free[c]) {
            // the list's blocks are cold once a setup has gone: the next one is fetched ahead
            p.free[c] = b->next;
            if (b->next)
                __builtin_prefetch(b->next, 1);
            return b;
        }
        const std::size_t size = (c + 1) * kStep;
        if (p.left < size) {
            try {
                p.refill();
            } catch (...) {
                --p.live;
                throw;
            }
        }
        void* b = p.pos;
        p.pos += size;
        p.left -= size;
        return b;
    }
#endif
    return ::operator new(n);
}

void release(void* p, [[maybe_unused]] std::size_t n) noexcept
{
    if (!p)
        return;
#ifndef NODE_MEMORY_PLAIN
    if (n <= kLargest) {
        Pool& pl = pool();
        std::lock_guard<std::mutex> guard(pl.lock);
        auto* b = static_cast<FreeBlock*>(p);
        const std::size_t c = classOf(n);
        b->next = pl.free[c];
        pl.free[c] = b;
        if (--pl.live == 0)
            pl.restart();
        return;
    }
#endif
    ::operator delete(p);
}

bool pooled() noexcept
{
#ifdef NODE_MEMORY_PLAIN
    return false;
#else
    return true;
#endif
}

} // namespace nodememory
