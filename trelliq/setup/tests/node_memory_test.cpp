// Node memory: blocks of every size are aligned, hold their bytes apart from each other, come back
// for reuse, and are carved in order again once all of them are back.
#include "trelliq/setup/node_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Held
{
    std::uint8_t* p;
    std::size_t n;
};

TEST(NodeMemory, EverySizeIsAlignedWritableAndApart)
{
    std::vector<Held> held;
    for (std::size_t n = 1; n <= nodememory::kLargest + 48; n += 7) {
        SCOPED_TRACE(n);
        auto* p = static_cast<std::uint8_t*>(nodememory::allocate(n));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u);
        std::memset(p, static_cast<int>(n & 0xff), n);
        held.push_back({ p, n });
    }
    // every block still holds its own pattern: none overlaps another
    for (const Held& h : held) {
        SCOPED_TRACE(h.n);
        EXPECT_TRUE(std::all_of(h.p, h.p + h.n, [&](std::uint8_t b) { return b == (h.n & 0xff); }));
    }
    for (const Held& h : held)
        nodememory::release(h.p, h.n);
    nodememory::release(nullptr, 16);
}

// A block given back serves the next request of its 16-byte class, whatever size within it; another
// class gets another block.
TEST(NodeMemory, AGivenBackBlockServesTheNextOfItsClass)
{
    if (!nodememory::pooled())
        GTEST_SKIP() << "every block comes from the heap in this build";
    struct Case
    {
        std::size_t first, second;
        bool same;
    };
    constexpr std::size_t kTop = nodememory::kLargest;
    const Case cases[] = { { 40, 33, true }, { 1, 16, true }, { 16, 17, false }, { kTop - 15, kTop, true },
        { kTop, kTop - 15, true }, { kTop - 16, kTop, false } };
    void* keep = nodememory::allocate(100); // keeps the pool from starting over
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        void* a = nodememory::allocate(c.first);
        nodememory::release(a, c.first);
        void* b = nodememory::allocate(c.second);
        EXPECT_EQ(b == a, c.same);
        nodememory::release(b, c.second);
    }
    nodememory::release(keep, 100);
}

// Enough objects to fill several blocks keep their bytes while they live.
TEST(NodeMemory, ManyBlocksOfObjectsKeepTheirBytes)
{
    constexpr std::size_t kSize = nodememory::kLargest;
    constexpr std::size_t kCount = 20000; // about five blocks
    std::vector<std::uint32_t*> held;
    for (std::size_t i = 0; i < kCount; ++i) {
        auto* p = static_cast<std::uint32_t*>(nodememory::allocate(kSize));
        std::fill(p, p + kSize / 4, static_cast<std::uint32_t>(i));
        held.push_back(p);
    }
    for (std::size_t i = 0; i < kCount; ++i)
        ASSERT_TRUE(std::all_of(held[i], held[i] + kSize / 4, [&](std::uint32_t v) { return v == i; })) << i;
    for (std::uint32_t* p : held)
        nodememory::release(p, kSize);
}

TEST(NodeMemory, OnceAllIsBackBlocksAreCarvedInOrderAgain)
{
    if (!nodememory::pooled())
        GTEST_SKIP() << "every block comes from the heap in this build";
    constexpr std::size_t kSize = 48;
    constexpr int kCount = 5000;
    std::vector<std::uint8_t*> first;
    for (int i = 0; i < kCount; ++i)
        first.push_back(static_cast<std::uint8_t*>(nodememory::allocate(kSize)));
    // given back in an order unlike the one they were made in
    for (int i = 0; i < kCount; i += 2)
        nodememory::release(first[static_cast<std::size_t>(i)], kSize);
    for (int i = 1; i < kCount; i += 2)
        nodememory::release(first[static_cast<std::size_t>(i)], kSize);
    std::vector<std::uint8_t*> again;
    for (int i = 0; i < kCount; ++i)
        again.push_back(static_cast<std::uint8_t*>(nodememory::allocate(kSize)));
    int inOrder = 0;
    for (std::size_t i = 1; i < again.size(); ++i)
        inOrder += again[i] == again[i - 1] + kSize;
    EXPECT_EQ(inOrder, kCount - 1);
    for (std::uint8_t* p : again)
        nodememory::release(p, kSize);
}

} // namespace
