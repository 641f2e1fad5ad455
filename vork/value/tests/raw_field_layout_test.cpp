// Raw field layouts: permutations by byte order, value masks, shifts and sign bits, and the
// permutation of a byte mask.
#include "vork/value/raw_field_layout.h"

#include <gtest/gtest.h>

namespace vork {
namespace {

// A permutation reads from its lowest byte up as a list of byte indices. A swap reverses the first
// entries, as many as the field has bytes, and fills the rest with 0xFF: two bytes give 0x0001, so
// entry 0 is 1 and entry 1 is 0. A given permutation is reversed in the same way, so the entries
// 1, 0 at the low end of 0x0706050403020001 become 0, 1, which is 0x0100.
TEST(RawFieldLayout, Permutations)
{
    const struct
    {
        const char* name;
        RawFieldDescription description;
        int sizeOverride;
        std::uint64_t permutation;
    } cases[] = {
        { "a 2-byte Swap field", { 2, noPermutation, ByteOrder::Swap }, -1, 0xFFFFFFFFFFFF0001ull },
        { "a 4-byte Swap field", { 4, noPermutation, ByteOrder::Swap }, -1, 0xFFFFFFFF00010203ull },
        { "a 3-byte Swap field", { 3, noPermutation, ByteOrder::Swap }, -1, 0xFFFFFFFFFF000102ull },
        { "an 8-byte Swap field", { 8, noPermutation, ByteOrder::Swap }, -1, 0x0001020304050607ull },
        { "a 1-byte Swap field is unchanged", { 1, noPermutation, ByteOrder::Swap }, -1,
            identityPermutation },
        { "Retain keeps the identity", { 4, noPermutation, ByteOrder::Retain }, -1, identityPermutation },
        { "Not Set keeps the identity", { 2 }, -1, identityPermutation },
        { "a given permutation swapped", { 2, 0x0706050403020001ull, ByteOrder::Swap }, -1,
            0xFFFFFFFFFFFF0100ull },
        { "the size override counts", { 2, noPermutation, ByteOrder::Swap }, 8, 0x0001020304050607ull },
        { "a size override of 0 stands in too", { 4, noPermutation, ByteOrder::Swap }, 0, identityPermutation },
        { "a size override of 1 leaves nothing to swap", { 4, noPermutation, ByteOrder::Swap }, 1,
            identityPermutation },
        { "a size override of 3", { 8, noPermutation, ByteOrder::Swap }, 3, 0xFFFFFFFFFF000102ull },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An override of -1 leaves the description's size in force, while 0 and above replace it.
        // A 2-byte field with override 8 therefore reverses eight entries, and a 4-byte one with
        // override 0 has nothing to reverse.
        const RawFieldLayout layout(c.description, c.sizeOverride);
        EXPECT_EQ(layout.permutation, c.permutation);
        // In these rows the working copy must equal the plain permutation, including where no swap
        // takes place.
        EXPECT_EQ(layout.workingPermutation, c.permutation);
    }
}

// The last four members of the description are the mask, the bit count, the shift and the
// signedness, where 2 gives a sign bit and 1 gives none. Mask and bit count are intersected:
// 0xF0F0 with 12 bits is 0xF0F0 & 0xFFF = 0x0F0, and the sign bit is the top bit of that result,
// 0x80. If nothing is left, as with 0xF000 and 4 bits, the full mask of the size is used instead.
TEST(RawFieldLayout, MasksShiftsAndSignBits)
{
    const struct
    {
        const char* name;
        RawFieldDescription description;
        std::uint64_t valueMask;
        std::uint64_t signBit;
        int right;
        int left;
    } cases[] = {
        { "a 4-byte signed field with mask 0xFFF", { 4, noPermutation, ByteOrder::NotSet, 0xFFF, 0, 0, 2 },
            0xFFF, 0x800, 0, 0 },
        { "an unsigned field has no sign bit", { 2, noPermutation, ByteOrder::NotSet, 0, 0, 0, 1 }, 0xFFFF, 0,
            0, 0 },
        { "a signed byte", { 1, noPermutation, ByteOrder::NotSet, 0, 0, 0, 2 }, 0xFF, 0x80, 0, 0 },
        { "an 8-byte field", { 8, noPermutation, ByteOrder::NotSet, 0, 0, 0, 2 }, ~0ull,
            0x8000000000000000ull, 0, 0 },
        { "a bit count", { 4, noPermutation, ByteOrder::NotSet, 0, 12, 0, 1 }, 0xFFF, 0, 0, 0 },
        { "a bit count limited by the mask", { 4, noPermutation, ByteOrder::NotSet, 0xF0F0, 12, 0, 2 }, 0x0F0,
            0x80, 0, 0 },
        { "a mask and a bit count without common bits",
            { 2, noPermutation, ByteOrder::NotSet, 0xF000, 4, 0, 1 }, 0xFFFF, 0, 0, 0 },
        { "a positive shift is to the right", { 2, noPermutation, ByteOrder::NotSet, 0, 0, 3, 1 }, 0xFFFF, 0,
            3, 0 },
        { "a negative one to the left", { 2, noPermutation, ByteOrder::NotSet, 0, 0, -5, 1 }, 0xFFFF, 0, 0,
            5 },
        { "size 0 takes every bit", { 0 }, ~0ull, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RawFieldLayout layout(c.description);
        EXPECT_EQ(layout.valueMask, c.valueMask);
        EXPECT_EQ(layout.signBit, c.signBit);
        // One signed shift is split into two non-negative amounts, at most one of them non-zero:
        // -5 gives right 0 and left 5.
        EXPECT_EQ(layout.rightShift, c.right);
        EXPECT_EQ(layout.leftShift, c.left);
    }
}

// The override's size, not the description's, gives the mask and the sign bit.
TEST(RawFieldLayout, SizeOverrideGivesTheMask)
{
    const struct
    {
        int sizeOverride;
        std::uint64_t valueMask;
        std::uint64_t signBit;
    } cases[] = {
        { -1, 0xFFFFFFFFull, 0x80000000ull },
        { 0, ~0ull, 0x8000000000000000ull },
        { 1, 0xFFull, 0x80ull },
        { 2, 0xFFFFull, 0x8000ull },
        { 8, ~0ull, 0x8000000000000000ull },
    };
    // Signed, so that each row also shows the sign bit moving with the overriding size; the row
    // with -1 is the baseline of four bytes.
    const RawFieldDescription signedFourBytes { 4, noPermutation, ByteOrder::NotSet, 0, 0, 0, 2 };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sizeOverride);
        const RawFieldLayout layout(signedFourBytes, c.sizeOverride);
        EXPECT_EQ(layout.valueMask, c.valueMask);
        EXPECT_EQ(layout.signBit, c.signBit);
    }
}

// Each set bit, from the lowest up, receives the next consecutive index, and each clear bit
// receives 0xFF. For 0x05, bit 0 gets 00, bit 1 gets FF and bit 2 gets 01, hence 0x...01FF00.
TEST(RawFieldLayout, PermutationOfAByteMask)
{
    const struct
    {
        std::uint8_t mask;
        std::uint64_t permutation;
    } cases[] = {
        { 0x03, 0xFFFFFFFFFFFF0100ull },
        { 0x05, 0xFFFFFFFFFF01FF00ull },
        { 0x80, 0x00FFFFFFFFFFFFFFull },
        { 0xFF, 0x0706050403020100ull },
        { 0x00, 0xFFFFFFFFFFFFFFFFull },
    };
    for (const auto& c : cases) {
        // The cast prints the mask as a number; a std::uint8_t would be streamed as a character.
        SCOPED_TRACE(int(c.mask));
        EXPECT_EQ(bytePermutationForMask(c.mask), c.permutation);
    }
}

TEST(RawFieldLayout, ByteOrderNames)
{
    const auto& names = byteOrderNames().inOrder();
    // ASSERT rather than EXPECT, because the lines below index the entries and must not run on a
    // shorter table.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], (NameTable::Entry { "Not Set", 0 }));
    EXPECT_EQ(names[1], (NameTable::Entry { "Retain", 1 }));
    EXPECT_EQ(names[2], (NameTable::Entry { "Swap", 2 }));
}

} // namespace
} // namespace vork
