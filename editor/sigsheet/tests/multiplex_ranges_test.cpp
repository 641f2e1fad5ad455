// The stored form of typed multiplexor value ranges.
#include "editor/sigsheet/multiplex_ranges.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

// A lone value becomes a pair with equal ends, and both ends come out in decimal however they were
// typed. An item that does not parse is dropped while its neighbours stay, so "1;x;4" gives
// "1-1;4-4".
TEST(MultiplexRanges, TypedRangesAreStoredAsLowHighPairs)
{
    struct Case
    {
        const char* typed;
        // With 0, bare digits are decimal and hexadecimal needs a 0x prefix. With 2, bare digits
        // are hexadecimal, so "10-1F" is stored as "16-31".
        int numberFormat;
        const char* stored;
    };
    const Case cases[] = {
        { "5-7;1;2", 0, "5-7;1-1;2-2" },
        { "3", 0, "3-3" },
        { "0x10-0x1F", 0, "16-31" },
        { "10-1F", 2, "16-31" },
        { "1;x;4", 0, "1-1;4-4" },
        { "", 0, "" },
        { "1;", 0, "1-1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(NormaliseMultiplexRanges(c.typed, c.numberFormat), c.stored);
    }
}

TEST(MultiplexRanges, ItemsAreValuesOrRangesOfTheNumberFormat)
{
    EXPECT_TRUE(IsMultiplexRangeItem("5-7", 0));
    EXPECT_TRUE(IsMultiplexRangeItem(" 12 ", 0));
    EXPECT_TRUE(IsMultiplexRangeItem("0x1F", 0));
    EXPECT_TRUE(IsMultiplexRangeItem("1F", 2));
    EXPECT_FALSE(IsMultiplexRangeItem("1F", 0));
    EXPECT_FALSE(IsMultiplexRangeItem("x", 0));
    EXPECT_FALSE(IsMultiplexRangeItem("", 0));
    // A dash needs a value on both sides; there are no open-ended ranges.
    EXPECT_FALSE(IsMultiplexRangeItem("1-", 0));
    // After "0x" only hexadecimal digits count.
    EXPECT_FALSE(IsMultiplexRangeItem("0xG1", 0));
    EXPECT_FALSE(IsMultiplexRangeItem("0x", 0));
    EXPECT_TRUE(IsMultiplexRangeItem("0xa-0xF", 0));
}

TEST(MultiplexRanges, EachDigitAndPrefixOfAnItem)
{
    struct Case
    {
        const char* item;
        int numberFormat;
        bool valid;
    };
    // The rows sit at the edges of the accepted digits: 9, a and f pass, g fails, in either letter
    // case. An x counts only straight after a leading 0, so "1x5" is refused.
    const Case cases[] = {
        { "9", 0, true },
        { "90-99", 0, true },
        { "f", 2, true },
        { "a", 2, true },
        { "A", 2, true },
        { "F", 2, true },
        { "g", 2, false },
        { "G", 2, false },
        { "0xf", 0, true },
        { "0XA", 0, true },
        { "0X1F", 0, true },
        { "0X1F-0x20", 0, true },
        { "f", 0, false },
        { "A", 0, false },
        { "0A1", 0, false },
        { "0y5", 0, false },
        { "1x5", 0, false },
        { "12", 0, true },
        { "12-34", 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(IsMultiplexRangeItem(c.item, c.numberFormat), c.valid);
    }
}

TEST(MultiplexRanges, AChosenDescriptionIsCutOff)
{
    EXPECT_EQ(CutAtDescription("3 (Third gear)"), "3");
    EXPECT_EQ(NormaliseMultiplexRanges(CutAtDescription("3 (Third gear)"), 0), "3-3");
    // With only a blank before the bracket, the text comes back whole.
    EXPECT_EQ(CutAtDescription(" (x)"), " (x)");
    EXPECT_EQ(CutAtDescription("1-3"), "1-3");
}

TEST(MultiplexRanges, TheFirstValueReadsAsCDoes)
{
    EXPECT_EQ(FirstMultiplexValue("5-7;1-1"), 5);
    EXPECT_EQ(FirstMultiplexValue("0x10-0x11"), 16);
    // A leading zero means octal, so 010 reads as 8, not 10.
    EXPECT_EQ(FirstMultiplexValue("010-011"), 8);
    // An empty optional keeps "no number" distinct from a real value of 0.
    EXPECT_FALSE(FirstMultiplexValue("").has_value());
    EXPECT_FALSE(FirstMultiplexValue("-").has_value());
    EXPECT_EQ(FirstMultiplexValue(" \t 12-13"), 12) << "leading blanks are skipped";
    EXPECT_FALSE(FirstMultiplexValue("  \t").has_value());
    // Twenty nines exceed even an unsigned 64-bit integer; the result is empty, not clamped.
    EXPECT_FALSE(FirstMultiplexValue("99999999999999999999-1").has_value()) << "out of range";
}

} // namespace
} // namespace editor
