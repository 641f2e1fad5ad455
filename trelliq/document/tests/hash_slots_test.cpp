// HashSlots: every entry of a key is found among many others, a key may hold several entries, and a
// search stops at the first entry its test accepts.
#include "trelliq/document/internal/hash_slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace {

TEST(HashSlots, EveryEntryOfAKeyIsFoundAmongManyOthers)
{
    HashSlots<std::uint32_t, int> slots;
    std::multimap<std::uint32_t, int> model;
    // keys 0 and 1 and dense runs (which share home slots) beside spread ones; some keys twice
    std::vector<std::uint32_t> keys { 0, 1, 0 };
    for (std::uint32_t k = 0; k < 3000; ++k)
        keys.push_back(k % 7 == 0 ? k * 2654435761u : k);
    keys.push_back(42);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        slots.add(keys[i], static_cast<int>(i));
        model.emplace(keys[i], static_cast<int>(i));
    }
    EXPECT_EQ(slots.size(), keys.size());
    for (std::uint32_t key : keys) {
        SCOPED_TRACE(key);
        std::vector<int> seen;
        EXPECT_FALSE(slots.any(key, [&](int v) {
            seen.push_back(v);
            return false;
        }));
        std::vector<int> expected;
        for (auto [it, end] = model.equal_range(key); it != end; ++it)
            expected.push_back(it->second);
        std::sort(seen.begin(), seen.end());
        ASSERT_EQ(seen, expected);
    }
    const auto& constant = slots;
    EXPECT_EQ(constant.find(4000000000u), nullptr);
    EXPECT_FALSE(slots.any(4000000000u, [](int) { return true; }));
}

TEST(HashSlots, ASearchStopsAtTheEntryItsTestAccepts)
{
    HashSlots<std::uint64_t, int> slots;
    slots.reserve(100);
    for (int v = 0; v < 5; ++v)
        slots.add(std::uint64_t(9) << 32, v);
    int calls = 0;
    EXPECT_TRUE(slots.any(std::uint64_t(9) << 32, [&](int) { return ++calls == 2; }));
    EXPECT_EQ(calls, 2);
    int* first = slots.find(std::uint64_t(9) << 32);
    ASSERT_NE(first, nullptr);
    ++*first; // found entries are the stored ones
    int total = 0;
    slots.any(std::uint64_t(9) << 32, [&](int v) {
        total += v;
        return false;
    });
    EXPECT_EQ(total, 0 + 1 + 2 + 3 + 4 + 1);
    slots.clear();
    EXPECT_EQ(slots.size(), 0u);
    EXPECT_EQ(slots.find(std::uint64_t(9) << 32), nullptr);
    slots.add(7, 70);
    EXPECT_EQ(*slots.find(7), 70);
}

} // namespace
