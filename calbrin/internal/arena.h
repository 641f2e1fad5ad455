// Storage for value bytes longer than 8: size classes carved from large slabs, big blocks from the
// heap, and whole file images whose pieces values borrow. Everything is freed with the arena.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace calbrin {

enum Storage : uint8_t { kInline = 0, kClass = 1, kBig = 2, kBorrowed = 3 };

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

    /// A block of at least n bytes (n > 8). Throws std::bad_alloc.
    Block allocate(uint64_t n);
    void release(uint8_t* ptr, uint32_t capacity, Storage storage);
    /// Keeps an image alive until the arena dies; values may borrow pieces of it.
    uint8_t* adopt(std::unique_ptr<uint8_t[]> image);

private:
    static constexpr int kClasses = 9; // 16 .. 4096
    static constexpr size_t kSlab = 256 * 1024;
    struct BigHeader
    {
        BigHeader* prev;
        BigHeader* next;
    };
    uint8_t* freeList_[kClasses] = {};
    uint8_t* slabPos_ = nullptr;
    size_t slabLeft_ = 0;
    std::vector<std::unique_ptr<uint8_t[]>> slabs_;
    BigHeader* big_ = nullptr;
};

} // namespace calbrin
