// HashSlots: every entry of a key is found among many others, a key may hold several entries, and a
// search stops at the first entry its test accepts.
#include "trelliq/setup/hash_slots.h"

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

namespace {

// Entries removed among others (pointer keys): the rest stay found, removed ones are gone, and adding
// and removing in turn for long never fills the slots with removed entries.
TEST(HashSlots, RemovedEntriesGoAndTheRestStay)
{
    std::vector<int> objects(2000);
    HashSlots<const int*, int> slots;
    for (int i = 0; i < 2000; ++i) {
        slots.add(&objects[static_cast<std::size_t>(i)], i);
        if (i % 10 == 0)
            slots.add(&objects[static_cast<std::size_t>(i)], -i); // a second entry of the key
    }
    for (int i = 0; i < 2000; i += 2)
        slots.erase(&objects[static_cast<std::size_t>(i)]);
    slots.eraseIf(&objects[1], [](int v) { return v == 1; });
    slots.eraseIf(&objects[3], [](int v) { return v == 99; }); // no such entry
    for (int i = 0; i < 2000; ++i) {
        SCOPED_TRACE(i);
        const bool kept = i % 2 == 1 && i != 1;
        EXPECT_EQ(slots.contains(&objects[static_cast<std::size_t>(i)]), kept);
        if (kept)
            EXPECT_EQ(*slots.find(&objects[static_cast<std::size_t>(i)]), i);
    }
    EXPECT_EQ(slots.size(), 999u);
    EXPECT_EQ(slots.addOnce(&objects[3], 7), 3); // taken already
    EXPECT_EQ(slots.addOnce(&objects[4], 8), 8);
    for (int round = 0; round < 20000; ++round) {
        const int* key = &objects[1000 + static_cast<std::size_t>(round % 500) * 2];
        slots.add(key, round);
        slots.erase(key);
    }
    EXPECT_EQ(slots.size(), 1000u);
    EXPECT_EQ(*slots.find(&objects[1999]), 1999);
}

} // namespace
