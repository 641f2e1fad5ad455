// The records of extended multiplexing: what is switched on, the offered values, the chosen text.
#include "editor/msgsheet/multiplex_choice.h"

#include <gtest/gtest.h>

namespace editor::mux {
namespace {

// The multiplexor argument is the key under which the switching record sits in the Records map,
// not a signal value. The ranges are the multiplexor values that switch the new record on.
// Everything else, the chosen value among it, keeps the default of Record.
Record Multiplexed(int multiplexor, std::vector<Range> ranges, int startBit = 0)
{
    Record record;
    record.multiplexorKey = multiplexor;
    record.switchedBy = std::move(ranges);
    record.startBit = startBit;
    return record;
}

TEST(MultiplexChoice, RangesAreCollectedOnceAndTheFirstIsChosen)
{
    Records records;
    records[1] = Record {};
    records[2] = Multiplexed(1, { { 1, 1 } });
    records[3] = Multiplexed(1, { { 3, 5 } });
    records[4] = Multiplexed(1, { { 3, 5 } });
    // Collecting writes into the multiplexor's record: the switchedBy ranges of 2, 3 and 4 end up
    // in the ranges of record 1. Records 3 and 4 both bring 3 to 5, which is kept once.
    CollectMultiplexorRanges(records, { 1, 2, 3, 4 });
    EXPECT_EQ(records[1].ranges, (std::vector<Range> { { 1, 1 }, { 3, 5 } }));
    EXPECT_EQ(records[1].chosenValue, 1);
    EXPECT_FALSE(records[1].noMultiplexor);
    // Record 2 is switched by 1 but is itself named as multiplexor by no record, so nothing is
    // collected into it.
    EXPECT_TRUE(records[2].ranges.empty());
}

TEST(MultiplexChoice, RangesAreOrderedByTheirFirstValueThenTheirLast)
{
    Records records;
    records[1] = Record {};
    records[2] = Multiplexed(1, { { 5, 6 }, { 1, 10 } });
    records[3] = Multiplexed(1, { { 1, 3 }, { 8, 8 } });
    CollectMultiplexorRanges(records, { 1, 2, 3 });
    // Overlapping ranges are ordered but not merged: 1 to 3 and 1 to 10 share the first value, so
    // the smaller last value goes first, and both stay although one contains the other.
    EXPECT_EQ(records[1].ranges, (std::vector<Range> { { 1, 3 }, { 1, 10 }, { 5, 6 }, { 8, 8 } }));
    // The choice follows the key list and not the sorted ranges: record 2 comes first in the list
    // and its first range starts at 5, while the sorted ranges start at 1.
    EXPECT_EQ(records[1].chosenValue, 5) << "the first range met in the list";
}

TEST(MultiplexChoice, SwitchedOnThroughEveryLevel)
{
    Records records;
    records[1] = Record {}; // the top multiplexor
    records[2] = Multiplexed(1, { { 0, 0 } }); // a multiplexor switched by 1 = 0
    records[3] = Multiplexed(2, { { 7, 9 } });
    records[4] = Multiplexed(99, { { 0, 0 } }); // its multiplexor has no record: hidden
    CollectMultiplexorRanges(records, { 1, 2, 3, 4 });
    const struct
    {
        const char* name;
        int top;
        bool topNone;
        int middle;
        std::vector<bool> expected; // keys 1 to 4
    } cases[] = {
        { "both chosen in range", 0, false, 8, { false, true, true, false } },
        { "the middle value outside", 0, false, 6, { false, true, false, false } },
        { "the top outside hides both levels", 1, false, 8, { false, false, false, false } },
        { "-- No Multiplexor -- hides what it switches", 0, true, 8, { false, false, false, false } },
    };
    // Record 3 needs both levels: 1 must have chosen 0 to switch on 2, and 2 must have chosen 7 to
    // 9. With 0 and 8 it is on, with 0 and 6 only record 2 is. Key 1 is expected off in every
    // case, since nothing switches it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        records[1].chosenValue = c.top;
        records[1].noMultiplexor = c.topNone;
        records[2].chosenValue = c.middle;
        for (int key = 1; key <= 4; ++key)
            EXPECT_EQ(IsSwitchedOn(records, key), c.expected[static_cast<std::size_t>(key - 1)]) << key;
    }
    records[1].noMultiplexor = true;
    EXPECT_EQ(ShownMultiplexors(records), (std::vector<int> { 1 })); // 2 is switched off
    records[1].noMultiplexor = false;
    records[1].chosenValue = 0;
    // Record 1 has start bit 0, so -1 puts record 2 in front of it although its key is higher.
    records[2].startBit = -1;
    EXPECT_EQ(ShownMultiplexors(records), (std::vector<int> { 2, 1 })); // by start bit
    records[2].startBit = 0;
    EXPECT_EQ(ShownMultiplexors(records), (std::vector<int> { 1, 2 })); // an equal start bit keeps key order
}

TEST(MultiplexChoice, OfferedValuesOrAFreeText)
{
    Record small;
    small.ranges = { { 0, 255 } };
    const auto list = OfferedValueTexts(small, {}, 1);
    ASSERT_TRUE(list);
    // The values 0 to 255 are 256 entries, and the entry for no multiplexor in front makes 257.
    ASSERT_EQ(list->size(), 257u);
    EXPECT_EQ(list->front(), kNoMultiplexor);
    EXPECT_EQ((*list)[1], "0");
    EXPECT_EQ(list->back(), "255");

    Record large;
    // One value more than the list above, 257 in all, and no list is offered; the caller gets an
    // empty result.
    large.ranges = { { 0, 256 } };
    EXPECT_FALSE(OfferedValueTexts(large, {}, 1));
    Record reversed;
    reversed.ranges = { { 5, 3 } }; // counted unsigned: far more than 256
    EXPECT_FALSE(OfferedValueTexts(reversed, {}, 1));

    Record described;
    described.ranges = { { 1, 2 } };
    // Format 2 writes the values in hexadecimal. The value 9 lies outside the range 1 to 2 but is
    // still offered, after the range, because it has a description.
    const auto texts = OfferedValueTexts(described, { { 2, "On" }, { 9, "Test" } }, 2);
    EXPECT_EQ(*texts, (std::vector<std::string> { kNoMultiplexor, "0x1", "0x2 (On)", "0x9 (Test)" }));
}

TEST(MultiplexChoice, ChosenTextsAreRead)
{
    // The format decides only how a bare number is read: "10" is 16 in format 2, while "0x10" is
    // 16 even in format 1. A description in brackets is skipped, text without a number gives 0,
    // and the entry for no multiplexor gives -1 with the flag set, in lower case too.
    const struct
    {
        const char* text;
        int format;
        int value;
        bool none;
    } cases[] = {
        { "0x10", 1, 16, false }, { "16", 1, 16, false }, { "0x2 (On)", 2, 2, false }, { "10", 2, 16, false },
        { "-- no multiplexor --", 1, -1, true }, { "abc", 1, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Choice choice = ReadChoiceText(c.text, c.format);
        EXPECT_EQ(choice.value, c.value);
        EXPECT_EQ(choice.noMultiplexor, c.none);
    }
    EXPECT_EQ(GroupText("Mux", 3, "Three", 1), "Mux = 3 (Three)");
    // An empty description leaves out the brackets altogether.
    EXPECT_EQ(GroupText("Mux", 10, "", 2), "Mux = 0xA");
}

TEST(MultiplexChoice, TheChoiceShowsTheValueWithItsDescriptionOrNoMultiplexor)
{
    const std::map<long long, std::string> descriptions { { 2, "On" }, { 9, "Test" } };
    const struct
    {
        const char* name;
        int chosen;
        bool none;
        int format;
        const char* text;
    } cases[] = {
        { "described", 2, false, 2, "0x2 (On)" },
        { "described, decimal", 9, false, 1, "9 (Test)" },
        { "without a description", 3, false, 2, "0x3" },
        { "no multiplexor", 2, true, 2, kNoMultiplexor },
    };
    // In the last case the value 2 has a description, yet the flag for no multiplexor wins over
    // it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Record record;
        record.chosenValue = c.chosen;
        record.noMultiplexor = c.none;
        EXPECT_EQ(ChoiceText(record, descriptions, c.format), c.text);
    }
}

} // namespace
} // namespace editor::mux
