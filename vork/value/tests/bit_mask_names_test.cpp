// Names of bit patterns: exact and containing matches, the table's mask, and priority order.
#include "vork/value/bit_mask_names.h"

#include <gtest/gtest.h>

namespace {

using vork::BitMaskNameTable;
using vork::String;

// Each entry is priority, bit pattern, name. By priority the patterns are tried as 0x6, 0x2, 0x1,
// the top bit, then 0.
BitMaskNameTable namesTable(bool exact, std::uint64_t mask)
{
    BitMaskNameTable t;
    t.exact = exact;
    t.mask = mask;
    // stored out of priority order: the lookup goes by priority
    t.entries = { { 3, 0x1, "bit 0" }, { 1, 0x6, "bits 1 and 2" }, { 2, 0x2, "bit 1" },
        { 4, 0x8000000000000000u, "top bit" }, { 5, 0x0, "nothing" } };
    t.rebuildSorted();
    return t;
}

TEST(BitMaskNames, LookupByPriority)
{
    struct Case
    {
        const char* name;
        bool exact;
        std::uint64_t mask;
        std::uint64_t value;
        const char* found; // null: no match
    };
    // For 0x5 without a table mask, 0x6 fails because bit 1 is clear, 0x2 fails too, and 0x1 is
    // contained, so the name is "bit 0". A table mask of 0 cuts nothing away; any other is applied
    // to the value first, so 0xFE under 0x6 becomes 0x6 and matches exactly.
    const Case cases[] = {
        { "containing: all bits of the first entry", false, 0, 0x7, "bits 1 and 2" },
        { "containing: only part of it", false, 0, 0x2, "bit 1" },
        { "containing: the next priority", false, 0, 0x5, "bit 0" },
        { "containing: the top bit", false, 0, 0x8000000000000000u, "top bit" },
        { "containing: an empty mask matches anything", false, 0, 0x10, "nothing" },
        { "containing: the table's mask takes bits away", false, 0x1, 0x7, "bit 0" },
        { "exact: equal to an entry", true, 0, 0x6, "bits 1 and 2" },
        { "exact: more bits than any entry", true, 0, 0x7, nullptr },
        { "exact: one bit", true, 0, 0x1, "bit 0" },
        { "exact: zero is the empty entry", true, 0, 0x0, "nothing" },
        { "exact: after the table's mask", true, 0x6, 0xFE, "bits 1 and 2" },
        { "exact: the mask leaves nothing that matches", true, 0x8, 0x9, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BitMaskNameTable t = namesTable(c.exact, c.mask);
        // The preset text shows that a failed lookup leaves the caller's string alone.
        String name = "untouched";
        EXPECT_EQ(t.lookup(c.value, name), c.found != nullptr);
        EXPECT_EQ(name, String(c.found ? c.found : "untouched"));
    }
}

TEST(BitMaskNames, SortedFollowsPriorityAndKeepsTheStoredOrderOfEquals)
{
    BitMaskNameTable t;
    // "b" and "c" share priority 2, so only a stable sort keeps "b" ahead of "c" in each run.
    t.entries = { { 2, 0x1, "b" }, { 1, 0x2, "a" }, { 2, 0x4, "c" }, { 0, 0x8, "z" } };
    t.rebuildSorted();
    ASSERT_EQ(t.sorted.size(), 4u);
    EXPECT_EQ(t.sorted[0].name, String("z"));
    EXPECT_EQ(t.sorted[1].name, String("a"));
    EXPECT_EQ(t.sorted[2].name, String("b"));
    EXPECT_EQ(t.sorted[3].name, String("c"));
    EXPECT_EQ(t.entries[0].name, String("b")) << "the stored order stays";
}

} // namespace
