// The flat map against std::map doing the same: writes through operator[], emplace that keeps an
// entry, erasures inside runs of neighbouring entries, lookups of present and absent keys, across the
// table's growth and a clear, for pointer and pair keys.
#include "editor/data/flat_map.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace editor {
namespace {

struct MapRun
{
    const char* name;
    std::size_t reserved; // 0: none
    std::size_t keys; // distinct keys drawn from
    std::size_t steps;
};

class FlatMapTest : public ::testing::TestWithParam<MapRun>
{
};

// Keys are addresses 64 bytes apart, as pool blocks are, and the null pointer.
const char* KeyAt(const std::vector<char>& storage, std::size_t i)
{
    return i == 0 ? nullptr : storage.data() + 64 * i;
}

TEST_P(FlatMapTest, PointerKeysAnswerAsAMap)
{
    const MapRun run = GetParam();
    std::vector<char> storage(64 * (run.keys + 1));
    VFlatMap<const char*, int> map;
    std::map<const char*, int> model;
    if (run.reserved)
        map.reserve(run.reserved);
    std::mt19937 random(7);
    for (std::size_t step = 0; step < run.steps; ++step) {
        const char* key = KeyAt(storage, random() % run.keys);
        const int value = static_cast<int>(step) + 1;
        switch (random() % 4) {
        case 0:
            map[key] = value;
            model[key] = value;
            break;
        case 1: {
            const auto [entry, added] = map.emplace(key, value);
            const auto [own, ownAdded] = model.emplace(key, value);
            ASSERT_EQ(added, ownAdded) << "step " << step;
            ASSERT_EQ(entry->first, key);
            ASSERT_EQ(entry->second, own->second) << "step " << step;
            break;
        }
        case 2: {
            const auto found = map.find(key);
            const auto own = model.find(key);
            ASSERT_EQ(found == map.end(), own == model.end()) << "step " << step;
            if (found != map.end()) {
                map.erase(found);
                model.erase(own);
            }
            break;
        }
        default: {
            const auto found = map.find(key);
            const auto own = model.find(key);
            ASSERT_EQ(found == map.end(), own == model.end()) << "step " << step;
            if (found != map.end())
                ASSERT_EQ(found->second, own->second) << "step " << step;
        }
        }
        ASSERT_EQ(map.size(), model.size());
    }
    // Every key, present or not, at the end.
    for (std::size_t i = 0; i < run.keys + 8; ++i) {
        SCOPED_TRACE("key " + std::to_string(i));
        const char* key = KeyAt(storage, i % (run.keys + 1));
        const auto found = map.find(key);
        const auto own = model.find(key);
        ASSERT_EQ(found == map.end(), own == model.end());
        if (found != map.end()) {
            EXPECT_EQ(found->first, key);
            EXPECT_EQ(found->second, own->second);
        }
    }
    EXPECT_EQ(map.empty(), model.empty());
    map.clear();
    EXPECT_TRUE(map.empty());
    for (std::size_t i = 0; i <= run.keys; ++i)
        ASSERT_EQ(map.find(KeyAt(storage, i)), map.end());
    map[KeyAt(storage, 1)] = 5;
    ASSERT_NE(map.find(KeyAt(storage, 1)), map.end());
    EXPECT_EQ(map.find(KeyAt(storage, 1))->second, 5);
}

INSTANTIATE_TEST_SUITE_P(Runs, FlatMapTest,
    ::testing::Values(MapRun { "few keys", 0, 5, 200 }, MapRun { "growing from nothing", 0, 3000, 20000 },
        MapRun { "reserved for all", 4000, 3000, 20000 }, MapRun { "reserved too few", 10, 3000, 20000 },
        MapRun { "mostly absent", 0, 100000, 5000 }),
    [](const ::testing::TestParamInfo<MapRun>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST(FlatMap, AnEmptyMapFindsNothing)
{
    VFlatMap<const int*, int> map;
    int a = 0;
    EXPECT_EQ(map.find(&a), map.end());
    EXPECT_EQ(map.find(nullptr), map.end());
    map.reserve(100);
    EXPECT_EQ(map.find(&a), map.end());
    EXPECT_TRUE(map.empty());
}

TEST(FlatMap, PairKeysTellBothMembersApart)
{
    // Pairs that share one member, or hold the same two members the other way round.
    int objects[40] = {};
    VFlatMap<std::pair<const void*, const void*>, int> map;
    std::map<std::pair<const void*, const void*>, int> model;
    int value = 0;
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j) {
            map[{ &objects[i], &objects[j] }] = ++value;
            model[{ &objects[i], &objects[j] }] = value;
        }
    map[{ &objects[3], &objects[5] }] = -1;
    model[{ &objects[3], &objects[5] }] = -1;
    ASSERT_EQ(map.size(), 1600u);
    for (const auto& [key, own] : model) {
        const auto found = map.find(key);
        ASSERT_NE(found, map.end());
        EXPECT_EQ(found->second, own);
    }
    EXPECT_EQ(map.find({ &objects[3], nullptr }), map.end());
}

// Keys that all want the same few slots make one long run: at the table's start, and from its last
// slots round to its start (twelve entries make a table of 32). Erasing any one of them leaves every
// other key findable.
struct SameSlots
{
    std::uint64_t operator()(int key) const { return static_cast<std::uint64_t>(key % 3); }
};
struct LastSlots
{
    std::uint64_t operator()(int key) const { return static_cast<std::uint64_t>(29 + key % 3); }
};
// Mostly the very last slot: entries that belong there wait in the first slots.
struct LastSlot
{
    std::uint64_t operator()(int key) const { return key % 4 == 0 ? 30 : 31; }
};

template <typename Hash> void EraseEachPlaceOfARun()
{
    for (int erased = 0; erased < 12; ++erased) {
        SCOPED_TRACE("erased " + std::to_string(erased));
        VFlatMap<int, int, Hash> map;
        for (int key = 0; key < 12; ++key)
            map[key] = 100 + key;
        map.erase(map.find(erased));
        EXPECT_EQ(map.size(), 11u);
        EXPECT_EQ(map.find(erased), map.end());
        for (int key = 0; key < 12; ++key)
            if (key != erased) {
                ASSERT_NE(map.find(key), map.end()) << key;
                EXPECT_EQ(map.find(key)->second, 100 + key);
            }
        map[erased] = 7;
        EXPECT_EQ(map.find(erased)->second, 7);
        EXPECT_EQ(map.size(), 12u);
    }
}

TEST(FlatMap, ErasingFromARunKeepsTheRestFindable)
{
    {
        SCOPED_TRACE("run at the start");
        EraseEachPlaceOfARun<SameSlots>();
    }
    {
        SCOPED_TRACE("run round the end");
        EraseEachPlaceOfARun<LastSlots>();
    }
    {
        SCOPED_TRACE("run of the last slot");
        EraseEachPlaceOfARun<LastSlot>();
    }
}

} // namespace
} // namespace editor
