// The report lists' sort: number-aware comparison and a stable sort that moves whole rows.
#include "editor/controls/list_sort.h"

#include <gtest/gtest.h>

namespace {

TEST(ListSort, CompareTextOrNumber)
{
    const struct
    {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        { "9", "10", -1 }, // numbers, not texts
        { "10", "0x0A", 0 },
        { "0x0A", "9", 1 },
        { "12*", "12", 0 }, // default-value marker
        { "12*", "3", 1 },
        { "12 ", "3", -1 }, // a trailing blank makes it a text
        { "12**", "3", -1 },
        { "", "0", 0 }, // empty reads as 0
        { "", "-1", 1 },
        { "  7", "7", 0 }, // leading blanks skipped
        { "1.5", "1.25", 1 },
        { "-2e1", "-3", -1 },
        { "1E3", "999", 1 }, // either case of the exponent
        { "2e+2", "199", 1 },
        { "5e-1", "1", -1 },
        { "3e", "20", 1 }, // no exponent digits: a text
        { "0xFFFFFFFF", "0", -1 }, // signed 32-bit
        { "abc", "ABC", 0 }, // case-insensitive text
        { "abc", "abd", -1 },
        { "XYZ", "xyz", 0 },
        // only letters fold: the signs beside them keep their own places
        { "_b", "ab", -1 },
        { "ab", "_b", 1 },
        { "[", "a", -1 },
        { "@", "`", -1 },
        { "b", "10", 1 },
        { "0x", "0", 1 }, // no digits: a text
        { "0xA", "9", 1 }, // one hex digit is a number
        { "0x10", "16", 0 }, // each further digit weighs sixteen times the one after it
        { "0x10", "20", -1 },
        { "0x10", "15", 1 },
        { "0xFF", "255", 0 },
        { "0xff", "256", -1 },
        { "0x100", "256", 0 },
        { "0x7FFFFFFF", "2147483647", 0 },
        { "0xG", "0", 1 }, // no hex digit after the prefix: a text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const int result = editor::CompareTextOrNumber(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
}

class FakeList : public editor::VSortableRows
{
public:
    int columns = 2;
    std::vector<editor::VListRowCopy> rows;
    int writes = 0;

    void add(std::string first, std::string second)
    {
        editor::VListRowCopy row;
        row.data = static_cast<std::intptr_t>(rows.size()) + 100;
        row.image = static_cast<int>(rows.size());
        row.state = 0x1000u * static_cast<unsigned>(rows.size());
        row.texts = { std::move(first), std::move(second) };
        rows.push_back(row);
    }
    int ColumnCount() const override { return columns; }
    int RowCount() const override { return static_cast<int>(rows.size()); }
    editor::VListRowCopy ReadRow(int row) const override { return rows.at(static_cast<std::size_t>(row)); }
    void WriteRow(int row, const editor::VListRowCopy& copy) override
    {
        ++writes;
        rows.at(static_cast<std::size_t>(row)) = copy;
    }
    std::vector<std::intptr_t> order() const
    {
        std::vector<std::intptr_t> data;
        for (const auto& row : rows)
            data.push_back(row.data);
        return data;
    }
};

TEST(ListSort, SortsRowsByTheColumnKeepingEqualOnesInOrder)
{
    FakeList list;
    list.add("a", "9");
    list.add("b", "0x0A");
    list.add("c", "10");
    list.add("D", "x");
    list.add("d", "");
    ASSERT_EQ(editor::SortListByColumn(list, 1, true), 1);
    // "" is 0; 0x0A and 10 are equal and keep their order; "x" is a text after the digits
    EXPECT_EQ(list.order(), (std::vector<std::intptr_t> { 104, 100, 101, 102, 103 }));
    EXPECT_EQ(list.rows[0].image, 4);
    EXPECT_EQ(list.rows[0].state, 0x4000u);
    EXPECT_EQ(list.rows[0].texts[0], "d");

    ASSERT_EQ(editor::SortListByColumn(list, 0, true), 1);
    EXPECT_EQ(list.order(), (std::vector<std::intptr_t> { 100, 101, 102, 104, 103 }));
}

TEST(ListSort, DescendingOverEqualTextsReversesTheRows)
{
    FakeList list;
    for (int i = 0; i < 4; ++i)
        list.add("same", "SAME");
    ASSERT_EQ(editor::SortListByColumn(list, 1, false), 1);
    EXPECT_EQ(list.order(), (std::vector<std::intptr_t> { 103, 102, 101, 100 }));
}

TEST(ListSort, ColumnOutOfRangeChangesNothing)
{
    FakeList list;
    list.add("b", "1");
    list.add("a", "2");
    EXPECT_EQ(editor::SortListByColumn(list, 2, true), 0);
    EXPECT_EQ(editor::SortListByColumn(list, -1, true), 0);
    list.columns = 1; // a list without a header sorts by column 0 only
    EXPECT_EQ(editor::SortListByColumn(list, 1, true), 0);
    EXPECT_EQ(list.writes, 0);
    EXPECT_EQ(editor::SortListByColumn(list, 0, true), 1);
    EXPECT_EQ(list.order(), (std::vector<std::intptr_t> { 101, 100 }));
}

} // namespace
