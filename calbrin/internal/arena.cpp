// Byte arena of the store's value storage.
#include "calbrin/internal/arena.h"

#include "calbrin/internal/mapped_file.h"
#include "platform/files/huge_pages.h"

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
        // Map a batch at once, on huge-page boundaries: far cheaper than faulting in small pages one
        // by one.
        constexpr size_t kBatch = 16;
        static_assert(kBatch * kChunkSize % platform::files::kHugePage == 0);
        void* p = platform::files::mapHugePageAligned(kBatch * kChunkSize);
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
// Class sizes: 16, 32, then alternately 1.5 and 4/3 times the one before, up to 4096.
constexpr uint32_t kClassSize[16]
    = { 16, 32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024, 1536, 2048, 3072, 4096 };

int classFor(uint64_t n)
{
    int c = 0;
    while (kClassSize[c] < n)
        ++c;
    return c;
}

// The largest class a block of this capacity can serve.
int classWithin(uint32_t capacity)
{
    int c = 0;
    while (c + 1 < 16 && kClassSize[c + 1] <= capacity)
        ++c;
    return c;
}
} // namespace

ByteArena::~ByteArena()
{
    for (const Image& i : images_) {
        if (i.fileMapping)
            unmapFile(static_cast<uint8_t*>(i.ptr), i.size);
        else if (i.size)
            ::munmap(i.ptr, i.size);
        else
            std::free(i.ptr);
    }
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
        uint32_t size = kClassSize[c];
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
    case kBorrowed:
        return; // a piece of an image, freed with it
    case kClass: {
        if (capacity < 16)
            return;
        int c = classWithin(capacity);
        std::memcpy(ptr, &freeList_[c], sizeof(uint8_t*));
        freeList_[c] = ptr;
        return;
    }
    }
}

Block ByteArena::allocateExact(uint64_t n)
{
    if (n > 4096)
        return allocateSlow(n);
    uint32_t size = static_cast<uint32_t>((n + 15) & ~uint64_t(15));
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

uint8_t* ByteArena::newImage(uint64_t n)
{
    images_.reserve(images_.size() + 1);
    constexpr uint64_t kHuge = 2 * 1024 * 1024;
    if (n < kHuge) {
        void* p = std::malloc(n ? n : 1);
        if (!p)
            throw std::bad_alloc();
        images_.push_back({ p, 0, false });
        return static_cast<uint8_t*>(p);
    }
    // Huge pages take a few faults instead of thousands to fill; only whole aligned 2 MiB stretches
    // inside the mapping get them, so nothing beyond the image is made resident.
    void* p = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    ::madvise(p, n, MADV_HUGEPAGE);
#endif
    images_.push_back({ p, n, false });
    return static_cast<uint8_t*>(p);
}

uint8_t* ByteArena::mapImage(int fd, uint64_t n)
{
    images_.reserve(images_.size() + 1);
    uint8_t* p = mapFile(fd, n);
    if (p)
        images_.push_back({ p, n, true });
    return p;
}

bool ByteArena::inMappedImage(const uint8_t* p) const
{
    for (const Image& i : images_) {
        const auto* begin = static_cast<const uint8_t*>(i.ptr);
        if (i.fileMapping && p >= begin && p < begin + i.size)
            return true;
    }
    return false;
}

} // namespace calbrin
