// Byte arena of the store's value storage.
#include "calbrin/internal/arena.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define CALBRIN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CALBRIN_ASAN 1
#endif
#endif
#ifdef CALBRIN_ASAN
#include <sanitizer/asan_interface.h>
#define CALBRIN_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define CALBRIN_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define CALBRIN_POISON(p, n) ((void)(p), (void)(n))
#define CALBRIN_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace calbrin {

namespace {

// Chunks kept for the next session, so that reopening a large file does not fault in fresh memory.
struct ChunkCache
{
    std::mutex lock;
    std::vector<void*> chunks;
    static constexpr size_t kLimit = 512; // 128 MiB
};

ChunkCache& cache()
{
    static ChunkCache* c = new ChunkCache; // lives until the process ends
    return *c;
}

} // namespace

void* takeChunk()
{
    ChunkCache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    if (c.chunks.empty()) {
        // Map a batch at once, on 2 MiB boundaries so that it can use huge pages: far cheaper than
        // faulting in small pages one by one.
        constexpr size_t kBatch = 16;
        constexpr size_t kHuge = 2 * 1024 * 1024;
        size_t bytes = kBatch * kChunkSize;
        void* raw
            = ::mmap(nullptr, bytes + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            throw std::bad_alloc();
        auto start = reinterpret_cast<uintptr_t>(raw);
        uintptr_t aligned = (start + kHuge - 1) & ~(uintptr_t(kHuge) - 1);
        if (aligned > start)
            ::munmap(raw, aligned - start);
        if (uintptr_t tail = start + bytes + kHuge - (aligned + bytes))
            ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
        void* p = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
        ::madvise(p, bytes, MADV_HUGEPAGE);
#endif
        c.chunks.reserve(c.chunks.size() + kBatch);
        for (size_t i = kBatch; i-- > 0;)
            c.chunks.push_back(static_cast<uint8_t*>(p) + i * kChunkSize);
    }
    void* p = c.chunks.back();
    c.chunks.pop_back();
    CALBRIN_UNPOISON(p, kChunkSize);
    return p;
}

void giveChunk(void* chunk)
{
    ChunkCache& c = cache();
    {
        std::lock_guard<std::mutex> guard(c.lock);
        if (c.chunks.size() < ChunkCache::kLimit) {
            // Sanitizer builds catch any use of a chunk after its session ended.
            CALBRIN_POISON(chunk, kChunkSize);
            c.chunks.push_back(chunk);
            return;
        }
    }
    ::munmap(chunk, kChunkSize);
}

namespace {
int classFor(uint64_t n)
{
    int c = 0;
    uint64_t size = 16;
    while (size < n) {
        size <<= 1;
        ++c;
    }
    return c;
}
} // namespace

ByteArena::~ByteArena()
{
    for (void* s : slabs_)
        giveChunk(s);
    while (big_) {
        BigHeader* next = big_->next;
        std::free(big_);
        big_ = next;
    }
}

Block ByteArena::allocateSlow(uint64_t n)
{
    if (n <= 4096) {
        int c = classFor(n);
        uint32_t size = 16u << c;
        if (uint8_t* p = freeList_[c]) {
            std::memcpy(&freeList_[c], p, sizeof(uint8_t*));
            return { p, size, kClass };
        }
        if (slabLeft_ < size) {
            slabs_.reserve(slabs_.size() + 1);
            slabPos_ = static_cast<uint8_t*>(takeChunk());
            slabs_.push_back(slabPos_);
            slabLeft_ = kSlab;
        }
        uint8_t* p = slabPos_;
        slabPos_ += size;
        slabLeft_ -= size;
        return { p, size, kClass };
    }
    if (n > UINT32_MAX - sizeof(BigHeader))
        throw std::bad_alloc();
    auto* h = static_cast<BigHeader*>(std::malloc(sizeof(BigHeader) + n));
    if (!h)
        throw std::bad_alloc();
    h->prev = nullptr;
    h->next = big_;
    if (big_)
        big_->prev = h;
    big_ = h;
    return { reinterpret_cast<uint8_t*>(h + 1), static_cast<uint32_t>(n), kBig };
}

void ByteArena::release(uint8_t* ptr, uint32_t capacity, Storage storage)
{
    switch (storage) {
    case kInline:
    case kFile:
    case kExternal:
        return;
    case kBig: {
        auto* h = reinterpret_cast<BigHeader*>(ptr) - 1;
        if (h->prev)
            h->prev->next = h->next;
        else
            big_ = h->next;
        if (h->next)
            h->next->prev = h->prev;
        std::free(h);
        return;
    }
    case kClass:
    case kBorrowed: {
        if (capacity < 16)
            return;
        int c = 0;
        while (c + 1 < kClasses && (16u << (c + 1)) <= capacity)
            ++c;
        std::memcpy(ptr, &freeList_[c], sizeof(uint8_t*));
        freeList_[c] = ptr;
        return;
    }
    }
}

uint8_t* ByteArena::adopt(std::unique_ptr<uint8_t[]> image)
{
    images_.push_back(std::move(image));
    return images_.back().get();
}

} // namespace calbrin
