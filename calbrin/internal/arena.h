// Storage for value bytes longer than 8 and for the tree's group and child arrays: size classes carved
// from large slabs, big blocks from the heap, and whole file images whose pieces items and values
// borrow. Everything is freed with the arena.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace calbrin {

/// Size of the memory chunks every session's records and value bytes are carved from.
constexpr size_t kChunkSize = 256 * 1024;
/// A chunk from the process-wide cache of chunks that ended sessions gave back, or a new one.
/// Throws std::bad_alloc.
void* takeChunk();
/// Returns a chunk to the cache (or to the system when the cache is full).
void giveChunk(void* chunk);

/// Where a value's bytes are: in the record, in an arena block, borrowed from an image, still in the
/// attached file (the record holds the offset), or in an external file (the record holds the reference).
enum Storage : uint8_t { kInline = 0, kClass = 1, kBig = 2, kBorrowed = 3, kFile = 4, kExternal = 5 };

struct Block
{
    uint8_t* ptr;
    uint32_t capacity;
    Storage storage;
};

class ByteArena
{
public:
    ByteArena() = default;
    ByteArena(const ByteArena&) = delete;
    ByteArena& operator=(const ByteArena&) = delete;
    ~ByteArena();

    /// A block of at least n bytes (n > 0), 16-byte aligned. Throws std::bad_alloc.
    Block allocate(uint64_t n)
    {
        if (n <= 16 && freeList_[0] == nullptr && slabLeft_ >= 16) {
            uint8_t* p = slabPos_;
            slabPos_ += 16;
            slabLeft_ -= 16;
            return { p, 16, kClass };
        }
        return allocateSlow(n);
    }
    /// A block of exactly n bytes rounded up to 16 (n <= 4096), for arrays whose size is known: it is
    /// released like a class block of its capacity. Throws std::bad_alloc.
    Block allocateExact(uint64_t n);
    /// Gives a block back; a class block goes to the largest class that fits in its capacity.
    void release(uint8_t* ptr, uint32_t capacity, Storage storage);
    /// A block of n bytes for a file image that items and values borrow pieces of; it lives as long as
    /// the arena. Large images are mapped so that they can use huge pages. Throws std::bad_alloc.
    uint8_t* newImage(uint64_t n);
    /// The first n bytes of the file as a read-only image, mapped from the file's cached pages:
    /// nothing is copied or zero-filled, and the image keeps its bytes when the file changes later
    /// (see mapFile). Null when the file cannot be mapped. The mapping is undone with the arena.
    uint8_t* mapImage(int fd, uint64_t n);
    /// True when p lies in an image from mapImage: its bytes are never written in place.
    bool inMappedImage(const uint8_t* p) const;

private:
    Block allocateSlow(uint64_t n);
    static constexpr int kClasses
        = 16; // 16, 32, 48, 64, 96, ... 3072, 4096: each half again or a third above
    static constexpr size_t kSlab = kChunkSize;
    struct BigHeader
    {
        BigHeader* prev;
        BigHeader* next;
    };
    uint8_t* freeList_[kClasses] = {};
    uint8_t* slabPos_ = nullptr;
    size_t slabLeft_ = 0;
    std::vector<void*> slabs_;
    struct Image
    {
        void* ptr;
        size_t size; // 0: from the heap
        bool fileMapping;
    };
    std::vector<Image> images_;
    BigHeader* big_ = nullptr;
};

} // namespace calbrin
