// Two-way name tables and the two process-wide tables.
#include "vork/value/name_table.h"

#include <gtest/gtest.h>

using vork::NameTable;
using vork::String;

TEST(NameTable, AddingANameTwiceKeepsTheLastValueAndBothPairs)
{
    NameTable t;
    // add returns the table, which allows the chain. The second "a" replaces the value found by
    // name but is appended as a third pair to the ordered list.
    t.add(L"a", 1).add(L"b", 2).add(L"a", 3);
    EXPECT_EQ(t.byName().size(), 2u);
    EXPECT_EQ(t.byName().at(L"a"), 3);
    const std::vector<NameTable::Entry> expected { { L"a", 1 }, { L"b", 2 }, { L"a", 3 } };
    EXPECT_EQ(t.inOrder(), expected);
}

TEST(NameTable, CopyKeepsBothViews)
{
    NameTable t;
    t.add(L"x", 7);
    NameTable copy = t;
    // Added after the copy was taken, so sharing either view would show up in the copy.
    t.add(L"y", 8);
    EXPECT_EQ(copy.byName().size(), 1u);
    EXPECT_EQ(copy.inOrder().size(), 1u);
    EXPECT_EQ(copy.byName().at(L"x"), 7);
}

TEST(NameTable, ValueTypeNames)
{
    const struct
    {
        const wchar_t* name;
        // The low bits of a code give the width in bytes: i16 is 128 + 2, f64 is 64 + 8 and cc24
        // is 32 + 3.
        int code;
    } cases[] = {
        { L"-", 0 },
        { L"bool", 17 },
        { L"i8", 129 },
        { L"i16", 130 },
        { L"i24", 131 },
        { L"i32", 132 },
        { L"i64", 136 },
        { L"u8", 1 },
        { L"u16", 2 },
        { L"u24", 3 },
        { L"u32", 4 },
        { L"u64", 8 },
        { L"f32", 68 },
        { L"f64", 72 },
        { L"cc16", 34 },
        { L"cc24", 35 },
        { L"cc32", 36 },
    };
    const auto& table = vork::valueTypeNames;
    // Must hold before the ordered list is indexed by the row number below.
    ASSERT_EQ(table.inOrder().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(String(cases[i].name));
        EXPECT_EQ(table.byName().at(cases[i].name), cases[i].code);
        EXPECT_EQ(table.inOrder()[i].first, String(cases[i].name));
        EXPECT_EQ(table.inOrder()[i].second, cases[i].code);
    }
}

TEST(NameTable, TriggerEdgeNamesInEnglish)
{
    const std::vector<NameTable::Entry> expected { { L"Rising Edge", 0 }, { L"Falling Edge", 1 },
        { L"Level: ON", 2 }, { L"Level: OFF", 3 }, { L"Any Edge", 4 } };
    // Compares whole lists, so the order of the names counts as much as their values.
    EXPECT_EQ(vork::triggerEdgeNames.inOrder(), expected);
    EXPECT_EQ(vork::triggerEdgeNames.byName().at(L"Level: OFF"), 3);
}
