/*
 * Covers a list of value ranges that is read from text such as "1;3-5", written back, compared and
 * searched. A single value is stored as a range with equal bounds, and bounds keep the order they
 * were typed in. Entries also stay in stored order until something sorts them, which Format and
 * FirstLower do as a side effect, so the order of calls matters to a caller that relies on
 * positions.
 */
#include "editor/utilities/value_range_list.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

// A good text replaces the old entries, while an error leaves the list as it was, even if earlier
// tokens were valid. The codes are 236 for an invalid character, 237 for a second hyphen and 238
// for a missing bound. Numbers beyond 32 bits end at 0xFFFFFFFF.
TEST(VValueRangeList, Parse)
{
    struct Case
    {
        const char* name;
        const char* text;
        int code;
        std::vector<VValueRange> entries; ///< after parsing into a list holding (99,99)
    };
    const std::vector<VValueRange> untouched = { { 99, 99 } };
    const Case cases[] = {
        { "single and range", "1;3-5", 0, { { 1, 1 }, { 3, 5 } } },
        { "bounds kept as typed", "5-3", 0, { { 5, 3 } } },
        { "each token chooses its base", "10;A", 0, { { 10, 10 }, { 10, 10 } } },
        { "empty tokens dropped", ";;7;", 0, { { 7, 7 } } },
        { "hexadecimal with prefix", "0x10-0x1F", 0, { { 16, 31 } } },
        { "hexadecimal letter decides for the whole token", "10-1F", 0, { { 16, 31 } } },
        { "blanks", " 3 - 5 ", 0, { { 3, 5 } } },
        { "empty text gives an empty list", "", 0, {} },
        { "beyond 32 bits", "99999999999", 0, { { 0xFFFFFFFFu, 0xFFFFFFFFu } } },
        { "two hyphens", "1-2-3", 237, untouched },
        { "no lower bound", "-5", 238, untouched },
        { "no upper bound", "5-", 238, untouched },
        { "invalid character", "1;2!", 236, untouched },
        { "comma is invalid", "1,2", 236, untouched },
        { "first error wins", "1-2-3;4!", 237, untouched },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VValueRangeList list;
        // Gives the list an old entry, which must vanish on success and survive an error.
        list.Add({ 99, 99 });
        EXPECT_EQ(VValueRangeList::Parse(c.text, list).Code(), c.code);
        EXPECT_EQ(list.Entries(), c.entries);
    }
}

// Format writes hexadecimal for 2 and decimal for 0 and 1, with a single value written once.
// FormatPlain is always decimal, writes both bounds and does not sort, which makes it the way to
// see the stored order.
TEST(VValueRangeList, Format)
{
    VValueRangeList list;
    ASSERT_EQ(VValueRangeList::Parse("1;3-5", list).Code(), 0);
    EXPECT_EQ(list.Format(2), "0x1;0x3-0x5");
    EXPECT_EQ(list.Format(1), "1;3-5");
    EXPECT_EQ(list.Format(0), "1;3-5");
    EXPECT_EQ(list.FormatPlain(), "1-1;3-5");

    VValueRangeList unsorted;
    ASSERT_EQ(VValueRangeList::Parse("26;3-5;0x1F", unsorted).Code(), 0);
    EXPECT_EQ(unsorted.FormatPlain(), "26-26;3-5;31-31");
    EXPECT_EQ(unsorted.Format(2), "0x3-0x5;0x1A;0x1F");
    EXPECT_EQ(unsorted.FormatPlain(), "3-5;26-26;31-31"); // Format sorted the list

    EXPECT_EQ(VValueRangeList().Format(2), "");
}

// "1" and "1-1" are stored alike and compare equal. The same entries in another order do not, so
// lists have to be sorted before they are compared as sets.
TEST(VValueRangeList, EqualsComparesInStoredOrder)
{
    VValueRangeList a, b, c;
    VValueRangeList::Parse("1;3-5", a);
    VValueRangeList::Parse("1-1;3-5", b);
    VValueRangeList::Parse("3-5;1", c);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(c));
    c.Sort();
    EXPECT_TRUE(a.Equals(c));
}

// Ranges with the same lower bound keep the order they were stored in.
TEST(VValueRangeList, SortKeepsEqualLowerBoundsInStoredOrder)
{
    VValueRangeList list;
    ASSERT_EQ(VValueRangeList::Parse("7;3-9;3-5;1;3", list).Code(), 0);
    // Only the lower bound is compared, so 3-9, 3-5 and 3 tie and must come out in that order.
    // This needs a stable sort.
    list.Sort();
    EXPECT_EQ(list.FormatPlain(), "1-1;3-9;3-5;3-3;7-7");
}

// Mode 0 looks only at single values, mode 1 only at ranges whose lower bound is below the upper,
// and mode 2 at both. Mode 2 also takes reversed ranges, so 5-3 contains 4 there.
TEST(VValueRangeList, Contains)
{
    struct Case
    {
        const char* name;
        const char* text;
        std::uint32_t value;
        int mode;
        bool contained;
    };
    const Case cases[] = {
        { "single value, mode 0", "4", 4, 0, true },
        { "range does not count in mode 0", "3-5", 4, 0, false },
        { "range, mode 1", "3-5", 4, 1, true },
        { "range bounds included", "3-5", 5, 1, true },
        { "outside the range", "3-5", 6, 2, false },
        { "single value does not count in mode 1", "4", 4, 1, false },
        { "reversed range, any mode", "5-3", 4, 2, true },
        { "reversed range is no range in mode 1", "5-3", 4, 1, false },
        { "single value in mode 2", "7;9", 9, 2, true },
        { "empty list", "", 0, 2, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VValueRangeList list;
        ASSERT_EQ(VValueRangeList::Parse(c.text, list).Code(), 0);
        EXPECT_EQ(list.Contains(c.value, c.mode), c.contained);
    }
}

TEST(VValueRangeList, FirstLowerAndSplit)
{
    VValueRangeList list;
    std::uint32_t first = 77;
    EXPECT_FALSE(list.FirstLower(first));
    EXPECT_EQ(first, 77u);
    ASSERT_EQ(VValueRangeList::Parse("9;4-6;2;8-7", list).Code(), 0);
    std::vector<std::uint32_t> singles { 100 };
    std::vector<VValueRange> ranges;
    // Split appends to its output, so the 100 stays in front. It runs before FirstLower and
    // therefore still sees the typed order, 9 before 2. The reversed 8-7 counts as a range.
    list.Split(singles, ranges);
    EXPECT_EQ(singles, (std::vector<std::uint32_t> { 100, 9, 2 }));
    EXPECT_EQ(ranges, (std::vector<VValueRange> { { 4, 6 }, { 8, 7 } }));
    // Sorting brings 2 to the front, and the list stays sorted afterwards, as the last check
    // shows.
    EXPECT_TRUE(list.FirstLower(first));
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(list.FormatPlain(), "2-2;4-6;8-7;9-9");
}

// Tells whether a text has to be read as hexadecimal, not whether it could be: "123" has only
// decimal digits and gives false.
TEST(VValueRangeList, HexNumberText)
{
    EXPECT_TRUE(IsHexNumberText("0x10"));
    EXPECT_TRUE(IsHexNumberText("f"));
    EXPECT_FALSE(IsHexNumberText("123"));
    EXPECT_FALSE(IsHexNumberText(""));
}

} // namespace
} // namespace editor
