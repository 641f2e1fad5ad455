// Bit-mask name tables of log sensors in the store: the values written, reading them back (also
// through a saved file), the widest mask winning, lookups by priority, and the limits of a save.
#include "trelliq/ecu/bit_mask_storage.h"

#include <gtest/gtest.h>

#include <boost/numeric/conversion/cast.hpp>

#include "calbrin/calbrin.h"
#include "trelliq/setup/calbrin_session.h"
#include "setupvocab/vocabulary.h"

#include <string>
#include <vector>

namespace {

using vork::BitMaskName;
using vork::BitMaskNameTable;
using vork::String;

class BitMaskStore : public ::testing::Test
{
protected:
    StoreItem* sensor() { return Calbrin5::appendItem(CBX_getRoot(session.handle()), TID_GROUP + 1); }

    template <class T> static void put(StoreItem* item, std::uint32_t vid, T value)
    {
        ASSERT_EQ(CBX_setValue(item, vid, &value, sizeof value), 0);
    }
    template <class T> static T get(StoreItem* item, std::uint32_t vid)
    {
        T value {};
        EXPECT_EQ(CBX_getValue(item, vid, &value, sizeof value), sizeof value) << vid;
        return value;
    }
    static bool has(StoreItem* item, std::uint32_t vid) { return CBX_getValueSize(item, vid) != 0; }

    /// The session saved to memory and opened again; the first item of the type.
    StoreItem* reopened(std::uint16_t tid)
    {
        StoreOpenParams p {};
        p.flags = CBX_TARGET_MEMORY;
        saved.resize(CBX_saveSize(session.handle(), &p));
        p.target = saved.data();
        p.memorySize = saved.size();
        EXPECT_EQ(CBX_save(session.handle(), &p), 0);
        EXPECT_TRUE(again.open(Calbrin5::memoryParams(saved.data(), saved.size())).ok());
        return CBX_getItem(CBX_getRoot(again.handle()), tid, 0);
    }

    static std::vector<std::string> names(const std::vector<BitMaskName>& entries)
    {
        std::vector<std::string> out;
        for (const BitMaskName& e : entries)
            out.push_back(e.name.utf8_string());
        return out;
    }

    Calbrin5::Session session;
    Calbrin5::Session again;
    std::vector<std::uint8_t> saved;
};

BitMaskNameTable sampleTable()
{
    BitMaskNameTable table;
    table.exact = false;
    table.mask = 0x1000000FFull;
    table.entries = { { 5, 0x0001, "low" }, { 1, 0x0003, "both" }, { 3, 0x100000000ull, L"high \u00e9" } };
    return table;
}

TEST_F(BitMaskStore, EntriesComeBackInStoredOrderAndAreLookedUpByPriority)
{
    StoreItem* item = sensor();
    ASSERT_TRUE(saveBitMaskNames(sampleTable(), item));
    EXPECT_EQ(get<std::uint8_t>(item, VID_KEY_ID), 0);
    EXPECT_EQ(get<std::uint16_t>(item, VID_BITMASK), 0x00FF);
    EXPECT_EQ(get<std::uint32_t>(item, VID_LONG_BITMASK), 0x000000FFu);
    EXPECT_EQ(get<std::uint64_t>(item, VID_BITMASK_64), 0x1000000FFull);
    ASSERT_EQ(CBX_getItemCount(item, TID_GROUP), 3u);
    StoreItem* third = CBX_getItem(item, TID_GROUP, 2);
    EXPECT_EQ(get<std::uint16_t>(third, VID_PRIORITY), 3);
    EXPECT_EQ(get<std::uint16_t>(third, VID_BITMASK), 0) << "every mask value is written, also when 0";
    EXPECT_EQ(get<std::uint64_t>(third, VID_BITMASK_64), 0x100000000ull);

    for (StoreItem* source : { item, reopened(TID_GROUP + 1) }) {
        BitMaskNameTable table;
        ASSERT_TRUE(loadBitMaskNames(table, source));
        EXPECT_EQ(names(table.entries), (std::vector<std::string> { "low", "both", "high \u00e9" }));
        EXPECT_EQ(names(table.sorted), (std::vector<std::string> { "both", "high \u00e9", "low" }));
        EXPECT_EQ(table.mask, 0x1000000FFull);
        EXPECT_FALSE(table.exact);
        const struct
        {
            std::uint64_t value;
            const char* name;
        } lookups[] = {
            { 0x03, "both" }, // "low" matches too, but "both" comes first
            { 0x01, "low" }, { 0x100000001ull, "high \u00e9" },
            { 0xFF00, "" }, // masked away by the table's mask
        };
        for (const auto& l : lookups) {
            SCOPED_TRACE(l.value);
            String found = "none";
            EXPECT_EQ(table.lookup(l.value, found), *l.name != 0);
            EXPECT_EQ(found, *l.name ? String::FromUTF8(l.name) : String("none"));
        }
    }
}

TEST_F(BitMaskStore, AnEmptyTable)
{
    StoreItem* item = sensor();
    ASSERT_TRUE(saveBitMaskNames(sampleTable(), item));
    BitMaskNameTable empty;
    empty.exact = true;
    ASSERT_TRUE(saveBitMaskNames(empty, item));
    EXPECT_EQ(get<std::uint8_t>(item, VID_KEY_ID), 1);
    for (std::uint32_t vid : { VID_BITMASK, VID_LONG_BITMASK, VID_BITMASK_64 })
        EXPECT_FALSE(has(item, vid)) << vid;
    EXPECT_EQ(CBX_getItemCount(item, TID_GROUP), 0u);
    BitMaskNameTable table = sampleTable();
    table.exact = false;
    EXPECT_FALSE(loadBitMaskNames(table, item));
    EXPECT_TRUE(table.exact);
    EXPECT_EQ(table.mask, 0u);
    EXPECT_EQ(table.entries.size(), 3u) << "entries are left as they were";
}

TEST_F(BitMaskStore, TheWidestMaskWins)
{
    StoreItem* item = sensor();
    put<std::uint16_t>(item, VID_BITMASK, 0x00FF);
    put<std::uint64_t>(item, VID_BITMASK_64, 0x1000000FFull);
    struct Entry
    {
        const char* name;
        int m16; ///< -1: absent
        long long m32;
        long long m64;
        std::uint64_t mask;
    };
    const Entry entries[] = {
        { "64 bits zero, 32 bits set", 0x1, 0x80000000ll, 0, 0x80000000ull },
        { "all three absent", -1, -1, -1, 0 },
        { "only 16 bits", 0x00F0, -1, -1, 0xF0 },
        { "64 bits win", 0x1, 0x2, 0x300000000ll, 0x300000000ull },
    };
    CBX_appendItems(item, TID_GROUP, 4);
    for (std::uint32_t i = 0; i < 4; ++i) {
        StoreItem* child = CBX_getItem(item, TID_GROUP, i);
        if (entries[i].m16 >= 0)
            put<std::uint16_t>(child, VID_BITMASK, static_cast<std::uint16_t>(entries[i].m16));
        if (entries[i].m32 >= 0)
            put<std::uint32_t>(child, VID_LONG_BITMASK, static_cast<std::uint32_t>(entries[i].m32));
        if (entries[i].m64 >= 0)
            put<std::uint64_t>(child, VID_BITMASK_64, static_cast<std::uint64_t>(entries[i].m64));
    }
    BitMaskNameTable table;
    ASSERT_TRUE(loadBitMaskNames(table, item));
    EXPECT_EQ(table.mask, 0x1000000FFull);
    ASSERT_EQ(table.entries.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(entries[i].name);
        EXPECT_EQ(table.entries[i].mask, entries[i].mask);
        EXPECT_EQ(table.entries[i].priority, 0);
        EXPECT_TRUE(table.entries[i].name.empty());
    }

    // The table's own mask stored in one of the narrower widths alone.
    StoreItem* narrow = sensor();
    put<std::uint16_t>(narrow, VID_BITMASK, 0x0F0F);
    StoreItem* middle = sensor();
    put<std::uint32_t>(middle, VID_LONG_BITMASK, 0x00F0000F);
    for (auto [stored, mask] : { std::pair { narrow, 0x0F0Full }, std::pair { middle, 0x00F0000Full } }) {
        SCOPED_TRACE(mask);
        CBX_appendItems(stored, TID_GROUP, 1);
        BitMaskNameTable one;
        ASSERT_TRUE(loadBitMaskNames(one, stored));
        EXPECT_EQ(one.mask, mask);
    }
}

TEST_F(BitMaskStore, TooManyEntriesThrowBeforeAnythingIsWritten)
{
    StoreItem* item = sensor();
    ASSERT_TRUE(saveBitMaskNames(sampleTable(), item));
    BitMaskNameTable big;
    big.exact = true;
    big.mask = 0;
    big.entries.resize(65536);
    EXPECT_THROW(saveBitMaskNames(big, item), boost::numeric::positive_overflow);
    // the table saved before is all still there
    BitMaskNameTable table;
    ASSERT_TRUE(loadBitMaskNames(table, item));
    EXPECT_FALSE(table.exact);
    EXPECT_EQ(table.mask, 0x1000000FFull);
    EXPECT_EQ(names(table.entries), (std::vector<std::string> { "low", "both", "high \u00e9" }));
    // the largest count that fits is stored
    big.entries.resize(65535);
    EXPECT_TRUE(saveBitMaskNames(big, item));
    EXPECT_EQ(CBX_getItemCount(item, TID_GROUP), 65535u);
}

TEST_F(BitMaskStore, AStoreThatRefusesAValueGivesFalse)
{
    StoreItem* item = sensor();
    BitMaskNameTable table;
    table.entries = { { 1, 1, String(300, L'x') }, { 2, 2, "fine" } };
    EXPECT_FALSE(saveBitMaskNames(table, item)) << "the store cut the long name";
    BitMaskNameTable back;
    ASSERT_TRUE(loadBitMaskNames(back, item));
    EXPECT_EQ(back.entries[1].name, String("fine")) << "the entries after it were written";
}

TEST_F(BitMaskStore, NamesOfEveryLengthComeBackWhole)
{
    // A table without a mask on a new sensor: nothing to delete is no failure.
    StoreItem* item = sensor();
    BitMaskNameTable table;
    const std::size_t lengths[] = { 0, 1, 62, 63, 64, 65, 200, 253 };
    std::uint16_t priority = 0;
    for (std::size_t length : lengths) {
        String name;
        for (std::size_t i = 0; i < length; ++i)
            name += wchar_t(L'a' + i % 26);
        table.entries.push_back({ ++priority, 1, name });
    }
    ASSERT_TRUE(saveBitMaskNames(table, item));
    for (StoreItem* source : { item, reopened(TID_GROUP + 1) }) {
        BitMaskNameTable back;
        ASSERT_TRUE(loadBitMaskNames(back, source));
        EXPECT_EQ(back.mask, 0u);
        ASSERT_EQ(back.entries.size(), std::size(lengths));
        for (std::size_t i = 0; i < std::size(lengths); ++i) {
            SCOPED_TRACE(lengths[i]);
            EXPECT_EQ(back.entries[i].name, table.entries[i].name);
        }
    }
}

TEST(BitMaskNameTable, ExactMatching)
{
    BitMaskNameTable table;
    table.entries = { { 2, 0x3, "three" }, { 1, 0x1, "one" } };
    table.rebuildSorted();
    String name;
    EXPECT_TRUE(table.lookup(0x3, name));
    EXPECT_EQ(name, String("one")) << "bit matching: the lowest priority whose bits are all set";
    table.exact = true;
    EXPECT_TRUE(table.lookup(0x3, name));
    EXPECT_EQ(name, String("three"));
    EXPECT_FALSE(table.lookup(0x7, name));
}

} // namespace
