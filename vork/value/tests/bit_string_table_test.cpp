// Bit-string tables: exact and bit-set matching in code order, the mask, and the descending test.
#include "vork/value/bit_string_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vork::BitStringItem;
using vork::BitStringTable;
using vork::String;

namespace {

// Sorting comes last because textFor searches the sorted copy, which add alone does not fill.
BitStringTable table(bool exact, std::uint64_t mask, std::initializer_list<BitStringItem> items)
{
    BitStringTable t;
    for (const BitStringItem& item : items)
        t.add(item);
    t.exact = exact;
    t.mask = mask;
    t.sort();
    return t;
}

} // namespace

TEST(BitStringTable, TextFor)
{
    // Defined out of code order: the sorted copy decides which item is tried first.
    const BitStringTable bits = table(false, 0, { { 2, 1, L"B" }, { 1, 3, L"A" } });
    const BitStringTable exact = table(true, 0, { { 2, 1, L"B" }, { 1, 3, L"A" } });
    // The mask is applied to the looked-up value before comparing: 0x13 becomes 3 and equals A,
    // while 0x12 becomes 2 and does not. A mask of 0, as in the other two tables, leaves the value
    // whole.
    const BitStringTable masked = table(true, 0x0F, { { 1, 3, L"A" } });
    // For 5 in the bit-set table, A has the lower code and is tried first, but 5 & 3 is 1, not 3.
    // B needs only bit 0 and matches.
    const struct
    {
        const char* name;
        const BitStringTable* table;
        std::uint64_t value;
        const wchar_t* text; // null: no match
    } cases[] = {
        { "all bits of A", &bits, 7, L"A" },
        { "only bits of B", &bits, 5, L"B" },
        { "neither", &bits, 4, nullptr },
        { "zero", &bits, 0, nullptr },
        { "exact A", &exact, 3, L"A" },
        { "exact B", &exact, 1, L"B" },
        { "exact needs equality", &exact, 7, nullptr },
        { "mask cuts the high bits", &masked, 0x13, L"A" },
        { "mask keeps the low bits", &masked, 0x12, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const String* text = c.table->textFor(c.value);
        if (!c.text) {
            EXPECT_EQ(text, nullptr);
        } else {
            // Stops the test here on null, since the next check dereferences the pointer.
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(*text, String(c.text));
        }
    }
}

// Items of one code keep the order they were added in, so the first added of them is tried first.
TEST(BitStringTable, EqualCodesKeepTheirOrder)
{
    // Codes 0, 1 and 2 are added out of order, with two items of code 1 and three of code 2, so
    // both the sorting and its stability show.
    const BitStringTable t = table(false, 0,
        { { 2, 1, L"B1" }, { 1, 4, L"A1" }, { 2, 2, L"B2" }, { 1, 4, L"A2" }, { 2, 1, L"B3" }, { 0, 8, L"Z" } });
    std::vector<std::wstring> order;
    for (const BitStringItem& item : t.sorted)
        order.push_back(item.text.ToStdWstring());
    EXPECT_EQ(order, (std::vector<std::wstring> { L"Z", L"A1", L"A2", L"B1", L"B2", L"B3" }));
    const struct
    {
        std::uint64_t value;
        const wchar_t* text;
    } cases[] = { { 4, L"A1" }, { 1, L"B1" }, { 3, L"B1" }, { 2, L"B2" }, { 12, L"Z" } };
    // The value 12 contains both 8 and 4; Z wins over A1 because its code 0 comes first. B3 has
    // the same value as B1 and is never reached.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const String* text = t.textFor(c.value);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(*text, String(c.text));
    }
}

TEST(BitStringTable, UnsortedTableMatchesNothing)
{
    BitStringTable t;
    // A value of 0 is contained in every number, so the null result before sorting can only come
    // from the sorted copy still being empty.
    t.add({ 1, 0, L"zero" });
    EXPECT_EQ(t.textFor(0), nullptr);
    t.sort();
    ASSERT_NE(t.textFor(0), nullptr);
}

// Under the mask, 0x3F becomes 0x30 and 0x1F becomes 0x10, which lacks a needed bit. In exact mode
// 0x75 becomes 0x70, which contains 0x30 but is not equal to it.
TEST(BitStringTable, SingleItemTest)
{
    BitStringTable t;
    t.mask = 0xF0;
    const BitStringItem item { 0, 0x30, L"x" };
    EXPECT_TRUE(t.matches(item, 0x3F));
    EXPECT_FALSE(t.matches(item, 0x1F));
    t.exact = true;
    EXPECT_TRUE(t.matches(item, 0x35));
    EXPECT_FALSE(t.matches(item, 0x75));
}

TEST(BitStringTable, ResizeTruncatesAndPadsWithEmptyItems)
{
    BitStringTable t;
    t.add({ 4, 9, L"x" });
    t.add({ 5, 8, L"y" });
    t.resize(1);
    ASSERT_EQ(t.items.size(), 1u);
    EXPECT_EQ(t.items[0].text, String(L"x"));
    t.resize(3);
    ASSERT_EQ(t.items.size(), 3u);
    EXPECT_EQ(t.items[2].code, 0);
    EXPECT_EQ(t.items[2].value, 0u);
    EXPECT_TRUE(t.items[2].text.empty());
}

TEST(BitStringTable, IsDescending)
{
    const struct
    {
        const char* name;
        std::vector<BitStringItem> items;
        bool descending;
    } cases[] = {
        { "empty", {}, true },
        { "one item", { { 1, 5, L"" } }, true },
        { "values fall with the codes", { { 1, 8, L"" }, { 2, 4, L"" }, { 3, 4, L"" } }, true },
        { "defined backwards, sorted by code", { { 3, 1, L"" }, { 1, 9, L"" }, { 2, 5, L"" } }, true },
        { "one rise", { { 1, 8, L"" }, { 2, 9, L"" } }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitStringTable t;
        // The items are assigned directly and never sorted by the test, so isDescending has to
        // build the sorted copy itself. Equal neighbours, such as 4 and 4, still count as
        // descending.
        t.items = c.items;
        EXPECT_EQ(t.isDescending(), c.descending);
        EXPECT_EQ(t.sorted.size(), c.items.size());
    }
}
