// The pointer set against an ordered set, through growth and many removals among colliding entries.
#include "vork/undo/pointer_set.h"

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vork::PointerSet;

const void* pointer(std::uint64_t n)
{
    // Multiples of 16 have four zero low bits, as aligned heap addresses do: 3 gives 48. The
    // pointers are only compared, never dereferenced. Zero would give null, which the set ignores,
    // so the random values start at 1.
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(n * 16));
}

TEST(PointerSet, EmptyAndNullAreNeverHeld)
{
    PointerSet set;
    EXPECT_FALSE(set.contains(pointer(1)));
    set.erase(pointer(1));
    set.insert(nullptr);
    EXPECT_EQ(set.size(), 0u);
    EXPECT_FALSE(set.contains(nullptr));
    set.insert(pointer(1));
    set.insert(pointer(1));
    EXPECT_EQ(set.size(), 1u);
    set.erase(nullptr);
    set.erase(pointer(2));
    EXPECT_TRUE(set.contains(pointer(1)));
    set.clear();
    EXPECT_FALSE(set.contains(pointer(1)));
    EXPECT_EQ(set.size(), 0u);
}

// Random inserts and removals over a few thousand values, scattered and packed: after every step
// the set holds exactly what the ordered set holds.
TEST(PointerSet, AgreesWithAnOrderedSetThroughRandomEdits)
{
    struct Case
    {
        const char* name;
        std::uint64_t range; // values 1..range
    };
    for (const Case& c :
        { Case { "scattered", std::uint64_t(1) << 40 }, Case { "packed", 3000 }, Case { "few", 40 } }) {
        SCOPED_TRACE(c.name);
        // A fixed seed repeats the same edits on each run, so the step printed by a failing check
        // can be reached again.
        std::mt19937_64 random(7);
        std::uniform_int_distribution<std::uint64_t> value(1, c.range);
        PointerSet set;
        std::set<const void*> expected;
        // The same pointers as expected, in a vector so that a random one can be picked by index.
        // Only new pointers are pushed, which keeps it free of duplicates.
        std::vector<const void*> held;
        for (int step = 0; step < 20000; ++step) {
            // Three edits in five insert, so over 20000 steps the scattered set grows by about
            // 4000 entries. An empty set forces an insert, which also keeps the modulo below from
            // dividing by zero.
            const bool add = held.empty() || random() % 5 < 3;
            if (add) {
                const void* p = pointer(value(random));
                set.insert(p);
                if (expected.insert(p).second)
                    held.push_back(p);
            } else {
                const std::size_t at = random() % held.size();
                const void* p = held[at];
                // Order does not matter here, so the last entry fills the gap instead of shifting
                // the rest.
                held[at] = held.back();
                held.pop_back();
                set.erase(p);
                expected.erase(p);
                ASSERT_FALSE(set.contains(p)) << step;
            }
            ASSERT_EQ(set.size(), expected.size()) << step;
            // Looks up all held pointers now and then, since a removal could make some other entry
            // unreachable while the size stays right.
            if (step % 97 == 0)
                for (const void* p : held)
                    ASSERT_TRUE(set.contains(p)) << step;
        }
        for (const void* p : held)
            ASSERT_TRUE(set.contains(p));
    }
}

} // namespace
