#include "provider/internal/flat_key_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <tuple>

namespace {

using Key = std::tuple<int, int>;

// Every key in one slot's run: erasing must close the run up around the wrap of the array.
struct SameHash
{
    std::size_t operator()(const Key&) const { return 0; }
};
struct PlainHash
{
    std::size_t operator()(const Key& k) const
    {
        return static_cast<std::size_t>(std::get<0>(k)) * 31u + static_cast<std::size_t>(std::get<1>(k));
    }
};

template <class Hash> void CheckAgainstAMap(unsigned seed, int keyRange, int steps)
{
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", keys below " << keyRange);
    provider::VSigbaseFlatKeyIndex<Key, int, Hash> index;
    std::map<Key, int> expected;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> key(0, keyRange - 1);
    std::uniform_int_distribution<int> op(0, 2);
    for (int step = 0; step < steps; ++step) {
        const Key k { key(random), key(random) % 3 };
        switch (op(random)) {
        case 0: {
            const bool fresh = expected.emplace(k, step).second;
            ASSERT_EQ(index.emplace(k, step), fresh) << "step " << step;
            break;
        }
        case 1:
            ASSERT_EQ(index.erase(k), expected.erase(k) == 1) << "step " << step;
            break;
        default: {
            const int* found = index.find(k);
            const auto it = expected.find(k);
            ASSERT_EQ(found != nullptr, it != expected.end()) << "step " << step;
            if (found)
                ASSERT_EQ(*found, it->second) << "step " << step;
        }
        }
        ASSERT_EQ(index.size(), expected.size());
    }
    for (const auto& [k, v] : expected) {
        const int* found = index.find(k);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, v);
    }
}

TEST(FlatKeyIndex, AgreesWithAMapThroughInsertsErasesAndLookups)
{
    for (unsigned seed : { 1u, 2u, 3u }) {
        CheckAgainstAMap<PlainHash>(seed, 50, 4000); // dense: many erases close up runs
        CheckAgainstAMap<PlainHash>(seed, 5000, 4000); // sparse: growth and rehashing
        CheckAgainstAMap<SameHash>(seed, 12, 600); // one long run that wraps the array
    }
}

TEST(FlatKeyIndex, RefusesASecondValueForAKeyAndKeepsTheFirst)
{
    provider::VSigbaseFlatKeyIndex<Key, int, PlainHash> index;
    index.reserve(3);
    EXPECT_EQ(index.find(Key { 1, 1 }), nullptr);
    EXPECT_FALSE(index.erase(Key { 1, 1 }));
    EXPECT_TRUE(index.emplace(Key { 1, 1 }, 10));
    EXPECT_FALSE(index.emplace(Key { 1, 1 }, 20));
    ASSERT_NE(index.find(Key { 1, 1 }), nullptr);
    EXPECT_EQ(*index.find(Key { 1, 1 }), 10);
    EXPECT_EQ(index.size(), 1u);
}

} // namespace
