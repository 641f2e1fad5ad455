// A checking heap for one test program: every block from operator new is followed by guard bytes,
// and freeing a block whose guard was overwritten stops the program with a message.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t kHeader = 16;
constexpr std::size_t kGuard = 16;
constexpr unsigned char kGuardByte = 0xFD;

void* allocateGuarded(std::size_t size)
{
    auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + size + kGuard));
    if (!raw)
        throw std::bad_alloc();
    std::memcpy(raw, &size, sizeof size);
    std::memset(raw + kHeader + size, kGuardByte, kGuard);
    return raw + kHeader;
}

void releaseGuarded(void* p) noexcept
{
    if (!p)
        return;
    auto* raw = static_cast<unsigned char*>(p) - kHeader;
    std::size_t size;
    std::memcpy(&size, raw, sizeof size);
    for (std::size_t i = 0; i < kGuard; ++i) {
        if (raw[kHeader + size + i] != kGuardByte) {
            std::fprintf(stderr, "heap guard damaged %zu bytes after a block of %zu bytes\n", i, size);
            std::abort();
        }
    }
    std::free(raw);
}

} // namespace

void* operator new(std::size_t size)
{
    return allocateGuarded(size);
}
void* operator new[](std::size_t size)
{
    return allocateGuarded(size);
}
void operator delete(void* p) noexcept
{
    releaseGuarded(p);
}
void operator delete[](void* p) noexcept
{
    releaseGuarded(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    releaseGuarded(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    releaseGuarded(p);
}

TEST(GuardedHeap, AWriteOnePastABlockStopsTheProgramWhenItIsFreed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    volatile std::size_t past = 10;
    EXPECT_DEATH(
        {
            char* block = new char[10];
            block[past] = 1;
            delete[] block;
        },
        "heap guard damaged 0 bytes after a block of 10 bytes");
    char* block = new char[10];
    block[past - 1] = 1; // the last byte is the block's own
    delete[] block;
}
