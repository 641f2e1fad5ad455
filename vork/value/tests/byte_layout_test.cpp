// Byte layouts of stored values: masks, sign bits, shifts and byte reordering, worked out by hand.
#include "vork/value/byte_layout.h"

#include <gtest/gtest.h>

#include "vork/value/number.h"

namespace {

using vork::ByteLayoutDescriptor;
using vork::computeByteLayout;
using vork::reorderBytes;

// A bit mask of 0 selects the whole width, so 3 bytes give 0xFFFFFF. The sign mask is the highest
// bit of the value mask and is set only for the signed cases: 0x0F30 gives 0x0800.
TEST(ByteLayout, MasksSignsAndShifts)
{
    struct Case
    {
        const char* name;
        int width;
        std::uint64_t mask;
        std::int16_t shift;
        int valueClass;
        std::uint64_t valueMask;
        std::uint64_t signMask;
        int first;
        int second;
    } cases[] = {
        { "unsigned byte", 1, 0, 0, 1, 0xFF, 0, 0, 0 },
        { "signed word", 2, 0, 0, 2, 0xFFFF, 0x8000, 0, 0 },
        { "signed 3 bytes", 3, 0, 0, 2, 0xFFFFFF, 0x800000, 0, 0 },
        { "float keeps no sign mask", 4, 0, 0, 3, 0xFFFFFFFF, 0, 0, 0 },
        { "eight bytes", 8, 0, 0, 2, ~0ull, 1ull << 63, 0, 0 },
        { "signed nibble mask", 1, 0xF0, 0, 2, 0xF0, 0x80, 0, 0 },
        { "signed odd mask", 2, 0x0F30, 0, 2, 0x0F30, 0x0800, 0, 0 },
        { "positive shift", 2, 0, 3, 1, 0xFFFF, 0, 3, 0 },
        { "negative shift", 2, 0, -4, 1, 0xFFFF, 0, 0, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteLayoutDescriptor d;
        d.bitMask = c.mask;
        d.shift = c.shift;
        d.valueClass = c.valueClass;
        const auto layout = computeByteLayout(d, c.width);
        EXPECT_EQ(layout.valueMask, c.valueMask);
        EXPECT_EQ(layout.signMask, c.signMask);
        // One signed shift is split into two non-negative amounts, of which at most one is
        // nonzero: 3 gives 3 and 0, -4 gives 0 and 4.
        EXPECT_EQ(layout.firstShift, c.first);
        EXPECT_EQ(layout.secondShift, c.second);
        // Byte k of an order names the stored byte that lands in byte k of the result, so this
        // constant keeps all bytes in place.
        EXPECT_EQ(layout.decodeOrder, 0x0706050403020100ull);
        EXPECT_EQ(layout.encodeOrder, layout.decodeOrder);
    }
}

TEST(ByteLayout, ReorderTakesTheNamedBytes)
{
    // Stored bytes 11 22 33 44 in memory order.
    const std::uint64_t word = 0x44332211;
    EXPECT_EQ(reorderBytes(word, vork::Number::byteOrderMap(1, 4)), 0x44332211u);
    // Order 2 reverses the four bytes, order 3 swaps the two bytes within each half, and order 4
    // swaps the halves.
    EXPECT_EQ(reorderBytes(word, vork::Number::byteOrderMap(2, 4)), 0x11223344u);
    EXPECT_EQ(reorderBytes(word, vork::Number::byteOrderMap(3, 4)), 0x33441122u);
    EXPECT_EQ(reorderBytes(word, vork::Number::byteOrderMap(4, 4)), 0x22114433u);
    // Order 4 of a 3-byte value takes stored byte 3, then 0 and 1.
    EXPECT_EQ(reorderBytes(word, vork::Number::byteOrderMap(4, 3)), 0x221144u);
    // Every order byte is 0xFF here and names no stored byte.
    EXPECT_EQ(reorderBytes(word, ~0ull), 0u);
}

// All eight bytes, with high bits set in each: reversed, rotated, repeated, and bytes named past
// the word (8 and up) or 0xFF give 0.
TEST(ByteLayout, ReorderOverEightBytes)
{
    // All eight bytes differ, so each result byte shows where it came from.
    const std::uint64_t word = 0xF8F7F6F5F4F3F2F1ull;
    const struct
    {
        const char* name;
        std::uint64_t order;
        std::uint64_t result;
    } cases[] = {
        { "identity", 0x0706050403020100ull, word },
        { "reversed", 0x0001020304050607ull, 0xF1F2F3F4F5F6F7F8ull },
        { "rotated by one byte", 0x0605040302010007ull, 0xF7F6F5F4F3F2F1F8ull },
        { "the top byte everywhere", 0x0707070707070707ull, 0xF8F8F8F8F8F8F8F8ull },
        { "byte 8 names nothing", 0x0808080808080800ull, 0xF1ull },
        { "byte 9 and 0xFF name nothing", 0xFF09FFFFFFFFFF07ull, 0xF8ull },
        { "only the top byte kept", 0x07FFFFFFFFFFFFFFull, 0xF800000000000000ull },
        { "0x80 and 0x81 name nothing", 0xFFFFFFFFFFFF8180ull, 0 },
    };
    // In the rotation the lowest order byte is 7, which brings F8 to the bottom and moves the
    // others up by one. The low three bits of 0x81 alone would pick byte 1; the expected 0 shows
    // that the whole order byte is compared with the word size.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reorderBytes(word, c.order), c.result);
    }
}

} // namespace
