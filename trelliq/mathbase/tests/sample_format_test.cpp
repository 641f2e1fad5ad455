// Extraction steps: applying them, building one from a raw value format, byte-mask shuffles and
// stored data kinds.
#include "trelliq/mathbase/sample_format.h"

#include <gtest/gtest.h>

namespace {

using zdm::RawValueFormat;
using zdm::SampleExtractStep;

// Packs byte numbers with the first one lowest: entry i names the source byte that ends up at
// position i of the result. The callers give eight entries, because a missing one would stay 0 and
// select source byte 0 instead of clearing the position.
std::uint64_t selection(std::initializer_list<int> bytes)
{
    std::uint64_t s = 0;
    int i = 0;
    for (int b : bytes)
        s |= std::uint64_t(b & 0xFF) << (8 * i++);
    return s;
}

// A default step changes nothing. A set step masks, shifts and then extends the sign: 0x0F80 &
// 0x0FF0 shifted right by 4 is 0xF8, and as bit 0x80 is set the result is -8. 0x0770 gives 0x77
// with that bit clear and stays positive.
TEST(SampleExtractStep, Apply)
{
    SampleExtractStep step;
    EXPECT_TRUE(step.isIdentity());
    EXPECT_EQ(step.apply(0x1122334455667788ull), 0x1122334455667788ull);

    step.andMask = 0x0FF0;
    step.rightShift = 4;
    step.signMask = 0x80;
    EXPECT_EQ(step.apply(0x0F80), std::uint64_t(-8));
    EXPECT_EQ(step.apply(0x0770), 0x77u);

    SampleExtractStep reverse;
    // Swaps the two lowest bytes, 0x1234 to 0x3412. Entries with the high bit set, 0x80 as well as
    // 0xFF, clear their position, so 0xAABBCCDD is gone from the result.
    reverse.byteSelection = selection({ 1, 0, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF });
    EXPECT_EQ(reverse.apply(0xAABBCCDD1234ull), 0x3412u);

    SampleExtractStep shifts;
    shifts.leftShift = 66; // modulo 64
    EXPECT_EQ(shifts.apply(1), 4u);
}

// A little-endian field is masked in place: start 4 and length 8 give 0x0FF0 and a right shift of
// 4. For a big-endian field all eight bytes are reversed first, so byte 0 lands at bits 56-63.
// Start bit 12 is bit 4 of byte 1, which lands at 48-55, hence a shift of 48 + 4 = 52. Without a
// field only as many bytes as the size are reversed.
TEST(SampleExtractStep, FromRawFormat)
{
    struct Case
    {
        const char* name;
        RawValueFormat format;
        std::uint32_t width;
        std::uint64_t selection;
        std::uint64_t andMask;
        int left;
        int right;
        std::uint64_t sign;
    };
    // Arguments in order: size, byte order (2 is big-endian), start bit, bit length, bit mask,
    // value class (2 is signed) and bit shift.
    auto f = [](std::uint32_t size, std::uint32_t order, std::uint8_t start, std::uint8_t length,
                 std::uint64_t mask, std::uint32_t valueClass, std::int16_t shift) {
        RawValueFormat r;
        r.size = size;
        r.byteOrder = order;
        r.startBit = start;
        r.bitLength = length;
        r.bitMask = mask;
        r.valueClass = valueClass;
        r.bitShift = shift;
        return r;
    };
    const std::uint64_t identity = SampleExtractStep::kIdentitySelection;
    // The sign mask is the top bit of the value after the shift: mask 0x0FF0 leaves eight bits, so
    // 0x80. The 64-bit and 63-bit fields guard the mask arithmetic, since shifting a 64-bit value
    // by 64 is undefined in C++.
    const Case cases[] = {
        { "little-endian field", f(2, 1, 4, 8, 0, 1, 0), 0, identity, 0x0FF0, 0, 4, 0 },
        { "big-endian first byte", f(8, 2, 0, 8, 0, 1, 0), 0, 0x0001020304050607ull, 0xFF00000000000000ull, 0,
            56, 0 },
        { "big-endian width 8", f(2, 2, 0, 8, 0, 1, 0), 8, 0x0001020304050607ull, 0xFF00000000000000ull, 0,
            56, 0 },
        { "big-endian bit 12", f(8, 2, 12, 4, 0, 1, 0), 0, 0x0001020304050607ull, 0x00F0000000000000ull, 0,
            52, 0 },
        { "big-endian two bytes", f(2, 2, 0, 0, 0, 1, 0), 2,
            selection({ 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }), ~0ull, 0, 0, 0 },
        { "big-endian three bytes", f(3, 2, 0, 0, 0, 1, 0), 0,
            selection({ 2, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }), ~0ull, 0, 0, 0 },
        { "big-endian one byte", f(1, 2, 0, 0, 0, 1, 0), 0,
            selection({ 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }), ~0ull, 0, 0, 0 },
        { "big-endian no size", f(0, 2, 0, 0, 0, 1, 0), 0, identity, ~0ull, 0, 0, 0 },
        { "signed bit mask", f(2, 0, 0, 0, 0x0FF0, 2, 0), 0, identity, 0x0FF0, 0, 4, 0x80 },
        { "signed 64 bits", f(8, 0, 0, 0, 0, 2, 0), 0, identity, ~0ull, 0, 0, 1ull << 63 },
        { "signed 16 bits", f(2, 0, 0, 0, 0, 2, 0), 0, identity, 0xFFFF, 0, 0, 0x8000 },
        { "bit shift 2", f(1, 0, 0, 0, 0, 1, 2), 0, identity, 0xFF, 2, 0, 0 },
        { "identity", f(2, 0, 0, 0, 0, 1, 0), 0, identity, ~0ull, 0, 0, 0 },
        { "a field of all 64 bits", f(8, 1, 0, 64, 0, 1, 0), 0, identity, ~0ull, 0, 0, 0 },
        { "a field of 63 bits from bit 1", f(8, 1, 1, 63, 0, 1, 0), 0, identity, ~1ull, 0, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SampleExtractStep s = SampleExtractStep::fromRawFormat(c.format, c.width);
        EXPECT_EQ(s.byteSelection, c.selection);
        EXPECT_EQ(s.andMask, c.andMask);
        EXPECT_EQ(s.leftShift, c.left);
        EXPECT_EQ(s.rightShift, c.right);
        EXPECT_EQ(s.signMask, c.sign);
    }
    EXPECT_TRUE(SampleExtractStep::fromRawFormat(f(2, 0, 0, 0, 0, 1, 0), 0).isIdentity());
}

// Steps run one after another, each on the result of the one before: five shifts by one turn 1
// into 32. With no steps the value passes through unchanged. Five also shows that the list grows
// beyond three and can still be emptied.
TEST(SampleExtractSteps, MoreThanThreeSteps)
{
    zdm::SampleFormat format;
    EXPECT_EQ(zdm::applyExtractSteps(format, 77), 77u);
    for (int i = 0; i < 5; ++i) {
        SampleExtractStep add;
        add.leftShift = 1;
        format.steps.push_back(add);
    }
    EXPECT_EQ(format.steps.size(), 5u);
    EXPECT_EQ(zdm::applyExtractSteps(format, 1), 32u);
    format.steps.clear();
    EXPECT_TRUE(format.steps.empty());
}

TEST(RawValueFormat, ByteMaskShuffleAndKinds)
{
    // Each set bit of the mask takes the next source byte in turn: 0x05 has bits 0 and 2, so
    // position 0 gets byte 0 and position 2 gets byte 1. Positions with a clear bit are zeroed.
    EXPECT_EQ(zdm::shuffleFromByteMask(0x05), selection({ 0, 0xFF, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }));
    EXPECT_EQ(zdm::shuffleFromByteMask(0xFF), SampleExtractStep::kIdentitySelection);
    EXPECT_EQ(zdm::shuffleFromByteMask(0x00), ~0ull);

    RawValueFormat f;
    // Here all ones in the second argument means that no shuffle is given, so it is worked out
    // from the mask. The size is the number of set bits, two for 0x0C.
    f.setByteMask(0x0C, ~0ull);
    EXPECT_EQ(f.size, 2u);
    EXPECT_EQ(f.typeCode, 0x8002u);
    EXPECT_EQ(f.width(), 8u);
    EXPECT_EQ(f.byteSelection, selection({ 0xFF, 0xFF, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF }));
    RawValueFormat g;
    // With an empty mask the given shuffle is stored as it is, and the type code lacks the 0x8000
    // bit seen above.
    g.setByteMask(0, 0x1234);
    EXPECT_EQ(g.typeCode, 2u);
    EXPECT_EQ(g.width(), 2u);
    EXPECT_EQ(g.byteSelection, 0x1234u);
    RawValueFormat h; // a given shuffle wins over the mask's own
    h.setByteMask(0x03, 0x0100u);
    EXPECT_EQ(h.size, 2u);
    EXPECT_EQ(h.byteSelection, 0x0100u);

    struct Kind
    {
        int kind;
        std::uint8_t bitLengthBefore;
        std::uint32_t valueClass;
        std::uint8_t bitLength;
        int back;
    };
    // Kind 2 fills in 32 bits only when no length is set; a length of 16 given before is kept.
    // Each kind must also come back from dataKind(), while a format with no kind set gives -1.
    const Kind kinds[] = { { 0, 0, 2, 0, 0 }, { 1, 0, 1, 0, 1 }, { 2, 0, 3, 32, 2 }, { 2, 16, 3, 16, 2 },
        { 3, 0, 3, 64, 3 } };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        RawValueFormat r;
        r.bitLength = k.bitLengthBefore;
        r.setDataKind(k.kind);
        EXPECT_EQ(r.valueClass, k.valueClass);
        EXPECT_EQ(r.bitLength, k.bitLength);
        EXPECT_EQ(r.dataKind(), k.back);
    }
    EXPECT_EQ(RawValueFormat().dataKind(), -1);
    EXPECT_EQ(zdm::rawContainerCode(5), 0x8005u);
}

} // namespace
