// The multiplexor value texts: parsing with its three refusals, the storage, display and
// value-description forms, the merge of ticked values, the simple dialog's one value and the circle
// check of a planned multiplexor.
#include "editor/netsheets/mux_values.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

// Keeps the pairs in the order given and neither sorts, merges nor swaps them, so an expected list
// can hold duplicates or a reversed pair such as { 7, 5 }. A single value is a pair with two equal
// ends.
std::vector<VMultiplexValueRange> items(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> list)
{
    std::vector<VMultiplexValueRange> out;
    for (const auto& p : list)
        out.push_back({ p.first, p.second });
    return out;
}

TEST(MuxValuesTest, ParseTable)
{
    const struct
    {
        const char* text;
        // 0 accepts the text. 236 answers a character that fits no number ("1,2", "1;g"), 237 a
        // second dash in one entry and 238 a range with an end missing.
        int code;
        // One hexadecimal end makes the whole range hexadecimal: "10-1F" gives 16 to 31 although
        // 10 alone would be ten, and "0x10-20" gives 16 to 32.
        std::vector<VMultiplexValueRange> parsed;
        const char* storage;
    } cases[] = {
        { "1;2;5-7", 0, items({ { 1, 1 }, { 2, 2 }, { 5, 7 } }), "1-1;2-2;5-7" },
        { "0x10 - 0x1F", 0, items({ { 16, 31 } }), "16-31" },
        { "10-1F", 0, items({ { 16, 31 } }), "16-31" },
        { "0x10-20", 0, items({ { 16, 32 } }), "16-32" },
        { "1f", 0, items({ { 31, 31 } }), "31-31" },
        { "1;;2;", 0, items({ { 1, 1 }, { 2, 2 } }), "1-1;2-2" },
        { ";;", 0, {}, "" },
        { "", 0, {}, "" },
        { "7-5", 0, items({ { 7, 5 } }), "7-5" },
        { "5 6", 0, items({ { 5, 5 } }), "5-5" },
        { "5-6 7", 0, items({ { 5, 6 } }), "5-6" },
        { "1;1;1-3", 0, items({ { 1, 1 }, { 1, 1 }, { 1, 3 } }), "1-1;1-1;1-3" },
        { "0x", 0, items({ { 0, 0 } }), "0-0" },
        { "4294967295", 0, items({ { 4294967295u, 4294967295u } }), "4294967295-4294967295" },
        { "5-", 238, {}, nullptr },
        { "-5", 238, {}, nullptr },
        { " - ", 238, {}, nullptr },
        { "1-2-3", 237, {}, nullptr },
        { "1,2", 236, {}, nullptr },
        { "1;g", 236, {}, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        VMultiplexValueRanges out;
        out.Add(99, 99); // a refusal must leave it as it was
        ASSERT_EQ(VMultiplexValueRanges::Parse(c.text, out), c.code);
        // A refused row has a null storage text, so it must leave the loop body before the
        // comparison with Format().
        if (c.code != 0) {
            EXPECT_EQ(out.Items(), items({ { 99, 99 } }));
            continue;
        }
        // An accepted text replaces the 99 added above, also when it holds no entry at all, as ""
        // and ";;" do.
        EXPECT_EQ(out.Items(), c.parsed);
        EXPECT_EQ(out.Format(), c.storage);
    }
}

TEST(MuxValuesTest, DisplayAndDescriptionFormsSortAndWriteTheNumberFormat)
{
    VMultiplexValueRanges ranges;
    ASSERT_EQ(VMultiplexValueRanges::Parse("7;1-3;0x1A;2", ranges), 0);
    // Sorting puts the ranges before the singles, and the 2 stays although 1-3 covers it. Format 0
    // writes decimal, format 2 writes hexadecimal with 0x on both ends.
    EXPECT_EQ(ranges.FormatDisplayText(0), "1-3;2;7;26");
    EXPECT_EQ(ranges.FormatDisplayText(2), "0x1-0x3;0x2;0x7;0x1A");
    EXPECT_EQ(ranges.FormatDescriptionText(0), "1-3;2;7;26;");
    EXPECT_EQ(ranges.FormatDescriptionText(2), "0x1-0x3;0x2;0x7;0x1A;");
    EXPECT_EQ(ranges.GetFirstValue(), 1u);
    EXPECT_EQ(VMultiplexValueRanges().GetFirstValue(), 0u);
    VMultiplexValueRanges reversed;
    ASSERT_EQ(VMultiplexValueRanges::Parse("7-5", reversed), 0);
    // The first end of a reversed range is answered as typed, 7 and not the smaller 5.
    EXPECT_EQ(reversed.GetFirstValue(), 7u);
}

TEST(MuxValuesTest, ContainsTellsSinglesFromCoveringRanges)
{
    VMultiplexValueRanges ranges;
    ASSERT_EQ(VMultiplexValueRanges::Parse("1-10;5;20", ranges), 0);
    // 5 counts as both kinds, once through 1-10 and once through its own entry. A single is no
    // range even though it is held as 20-20, and 3 is covered without being a single.
    EXPECT_TRUE(ranges.Contains(5, VMultiplexValueRanges::kRange));
    EXPECT_TRUE(ranges.Contains(5, VMultiplexValueRanges::kSingle));
    EXPECT_TRUE(ranges.Contains(20, VMultiplexValueRanges::kSingle));
    EXPECT_FALSE(ranges.Contains(20, VMultiplexValueRanges::kRange));
    EXPECT_FALSE(ranges.Contains(3, VMultiplexValueRanges::kSingle));
    EXPECT_FALSE(ranges.Contains(11, VMultiplexValueRanges::kRange));
}

TEST(MuxValuesTest, MergeKeepsRangesFirstAndAddsTickedDropsUnticked)
{
    VMultiplexValueRanges ranges;
    ASSERT_EQ(VMultiplexValueRanges::Parse("9;20-30;3;1-2", ranges), 0);
    // The first list is ticked, the second unticked. 9 goes, 3 is not doubled, 7 is new, and 4,
    // named in both lists, stays out. The ranges keep their typed order until a text form sorts
    // them.
    const VMultiplexValueRanges merged = ranges.MergeDescriptionChoice({ 7, 3, 4 }, { 9, 4 });
    EXPECT_EQ(merged.Items(), items({ { 20, 30 }, { 1, 2 }, { 3, 3 }, { 7, 7 } }));
    EXPECT_EQ(merged.FormatDescriptionText(0), "1-2;20-30;3;7;");
}

TEST(MuxValuesTest, SingleValueTable)
{
    const struct
    {
        const char* text;
        int code;
        // A refusal sets the value to 0, unlike Parse, which leaves its output alone; the 77 below
        // makes the difference visible.
        std::uint32_t value;
    } cases[] = {
        { "5 (Idle)", 0, 5 },
        { "0x5 (Idle)", 0, 5 },
        { "1F", 0, 31 },
        { "10", 0, 10 },
        { "0x", 0, 0 },
        { "0xFFFFFFFF", 0, 4294967295u },
        { "1-2", 242, 0 },
        { "1;2", 242, 0 },
        { "12g", 242, 0 },
        { "", 243, 0 },
        { " 5", 243, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::uint32_t value = 77;
        EXPECT_EQ(ParseSingleMultiplexValue(c.text, value), c.code);
        EXPECT_EQ(value, c.value);
    }
}

TEST(MuxValuesTest, GraphFindsACircleOnlyThroughThePlannedChoice)
{
    // Signal 1 multiplexes signal 2; choosing 2 as the multiplexor of 1 closes the circle.
    VMultiplexGraph circle;
    // The last argument is the signal's present multiplexor, 0 for none.
    circle.Add(1, true, 0);
    circle.Add(2, false, 1);
    circle.Add(3, false, 0);
    // Plans signal 2 as the multiplexor of signal 1; the last argument repeats the multiplexor
    // signal 2 already has. Following 1 to 2 and on to 1 comes back to the start.
    circle.Plan({ 1 }, 2, 1);
    EXPECT_TRUE(circle.HasRecursion());

    VMultiplexGraph plain;
    plain.Add(1, true, 0);
    plain.Add(2, false, 1);
    plain.Add(3, false, 0);
    plain.Plan({ 2, 3 }, 1, 0);
    EXPECT_FALSE(plain.HasRecursion());

    // A chain 3 -> 2 -> 1 without a circle stays valid.
    VMultiplexGraph chain;
    chain.Add(1, true, 0);
    chain.Add(2, true, 1);
    chain.Add(3, false, 2);
    chain.Plan({ 3 }, 2, 1);
    EXPECT_FALSE(chain.HasRecursion());
}

} // namespace
} // namespace editor
