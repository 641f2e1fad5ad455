/*
 * Exercises Number, a type code with a 64-bit payload, through conversion, arithmetic, comparison,
 * text, interpolation and archives, along with the packed 16-bit codec and NumberPointList. Short
 * helpers build numbers, and show() turns one into "code:value", so a single string comparison
 * covers type and value together. Code 0 marks an empty number, which is also what a failed
 * fromString returns. A payload may be wider than its type: arithmetic and parse leave it whole,
 * while convertTo cuts it. Archive tests write first and then read back in the same order, because
 * one exchange call serves both directions.
 */
#include "vork/value/number.h"
#include "vork/value/packed16.h"

#include "vork/stream/archive.h"
#include "vork/xml/archive_xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

using namespace vork;
using N = Number;

namespace {

std::string text(const String& s)
{
    // Comparing as UTF-8 lets the expectations be ordinary narrow strings and keeps failure
    // messages readable.
    return toUtf8(s);
}

N s(std::int64_t v, std::uint32_t code = N::S64)
{
    return N::fromSigned(v, code);
}

N u(std::uint64_t v, std::uint32_t code = N::U64)
{
    return N::fromUnsigned(v, code);
}

N d(double v)
{
    return N::fromDouble(v);
}

N f(float v)
{
    return N::fromFloat(v);
}

// "code:value" for compact expectations.
std::string show(const N& n)
{
    // With the code in front, equal values of different types stay apart: 44 is "1:44" as u8 and
    // "129:44" as s8.
    return std::to_string(n.type()) + ":" + text(n.toString());
}

} // namespace

TEST(Packed16, Codec)
{
    struct Unpack
    {
        // The low 13 bits hold the value and bit 0x2000 selects flags 2, otherwise 1: 0x2005 is 5
        // with flags 2. Words from 0x7F00 to 0x7FFF are a separate form, the low byte with flags
        // 65. The all-zero word gives flags 0, yet 0x8000 gives value 0 with flags 1.
        std::uint16_t packed;
        std::uint32_t value;
        std::uint8_t flags;
    } unpacks[] = {
        { 0x7F00, 0x00, 65 },
        { 0x7FFF, 0xFF, 65 },
        { 0x0000, 0, 0 },
        { 0x0005, 5, 1 },
        { 0x2005, 5, 2 },
        { 0x2000, 0, 2 },
        { 0x8000, 0, 1 },
        { 0x8005, 5, 1 },
        { 0xE001, 1, 2 },
        { 0x7EFF, 0x1EFF, 2 },
    };
    for (const auto& c : unpacks) {
        SCOPED_TRACE(c.packed);
        EXPECT_EQ(vorkcom::unpackPacked16(c.packed), (vorkcom::PackedRecord { c.value, c.flags }));
    }
    struct Pack
    {
        // Packing loses information. Values are cut to 13 bits, so 0x3FFF becomes 0x1FFF, or to 8
        // bits when flag 0x40 is set. Flags 2, 4, 5 and 7 all give 0x2005 for the value 5, which
        // unpacks with flags 2, and flags without any of 1, 2, 4 or 0x40 give 0.
        std::uint32_t value;
        std::uint8_t flags;
        std::uint16_t packed;
    } packs[] = {
        { 0x142, 0x40, 0x7F42 },
        { 5, 0, 0 },
        { 5, 1, 5 },
        { 0x3FFF, 1, 0x1FFF },
        { 5, 2, 0x2005 },
        { 5, 4, 0x2005 },
        { 5, 5, 0x2005 },
        { 5, 7, 0x2005 },
        { 5, 8, 0 },
        { 0x7FFF, 2, 0x3FFF },
        { 0x4001, 3, 0x2001 },
        { 0x4001, 6, 0x2001 },
        { 0xFF, 0x41, 0x7FFF },
    };
    for (const auto& c : packs) {
        // Joins both inputs into one number for the trace: value 5 with flags 2 shows as 5002.
        // Flags stay below 1000, so rows cannot collide.
        SCOPED_TRACE(c.value * 1000 + c.flags);
        EXPECT_EQ(vorkcom::packPacked16({ c.value, c.flags }), c.packed);
    }
}

// Narrow targets take the low bits after truncation: 300.7 becomes 300, and 300 - 256 = 44.
// Doubles out of range pass through a 32-bit step first: 1e10 gives 0x80000000 there, so s32 gets
// the minimum and s16 gets its low 16 bits, 0. Packed numbers carry their flags along: 0x010123 in
// 24 bits is 0x123 with flags 1, which is 0x0123 or 291 in 16 bits.
TEST(Number, Conversions)
{
    struct Case
    {
        const char* name;
        N from;
        std::uint32_t to;
        std::string result;
    } cases[] = {
        { "300.7 to u8", d(300.7), N::U8, "1:44" },
        { "300.7 to s8", d(300.7), N::S8, "129:44" },
        { "-1.5 to u32", d(-1.5), N::U32, "4:4294967295" },
        { "1e30 to s64", d(1e30), N::S64, "136:-9223372036854775808" },
        { "1e30 to u64", d(1e30), N::U64, "8:9223372036854775808" },
        { "1e19 to u64", d(1e19), N::U64, "8:10000000000000000000" },
        { "1e10 to s32", d(1e10), N::S32, "132:-2147483648" },
        { "1e10 to s16", d(1e10), N::S16, "130:0" },
        { "nan to s64", N::nan(), N::S64, "136:-9223372036854775808" },
        { "-1 to s24", d(-1), N::S24, "131:-1" },
        { "positive with bit 23 to s24", s(0x800000, N::S32), N::S24, "131:8388608" },
        { "-8388609 to s24", s(-8388609, N::S32), N::S24, "131:-8388609" },
        // The 3-byte target keeps bits 0-23 and takes its sign from bit 31 of the 32-bit intermediate.
        { "-16777217 to s24 drops bits 24-30", s(-16777217, N::S32), N::S24, "131:-1" },
        { "0x1234567 to s24 drops bits 24-30", s(0x1234567, N::S32), N::S24, "131:2311527" },
        { "0x7F800000 to s24 is positive", s(0x7F800000, N::S32), N::S24, "131:8388608" },
        { "-16777216 to s24 keeps bit 31", s(-16777216, N::S32), N::S24, "131:-16777216" },
        { "-1e10 to s24", d(-1e10), N::S24, "131:-16777216" },
        { "u64 to u32 keeps low bits", u(0x100000005ull), N::U32, "4:5" },
        { "s8 -1 to u16", s(-1, N::S8), N::U16, "2:65535" },
        { "u32 max to s16", u(0xFFFFFFFFu, N::U32), N::S16, "130:-1" },
        { "u64 max to s64", u(std::numeric_limits<std::uint64_t>::max()), N::S64, "136:-1" },
        { "int to double", s(5, N::S32), N::Double, "72:5" },
        { "u64 max to double", u(std::numeric_limits<std::uint64_t>::max()), N::Double,
            "72:18446744073709551616" },
        { "float to double", f(0.5f), N::Double, "72:0.5" },
        { "double to float", d(0.25), N::Float, "68:0.25" },
        { "-0.0 to bool", d(-0.0), N::Boolean, "17:1" },
        { "0.0 to bool", d(0.0), N::Boolean, "17:0" },
        { "7 to bool", s(7, N::S32), N::Boolean, "17:1" },
        { "packed 24 to packed 16", N::fromBits(N::Packed24, 0x010123), N::Packed16, "34:291" },
        { "packed 16 to packed 32", N::fromBits(N::Packed16, 0x7F42), N::Packed32, "36:16777282" },
        { "packed 32 to packed 24", N::fromBits(N::Packed32, 0x22000005), N::Packed24, "35:2228229" },
        { "unknown code", s(5, N::S32), 99, "132:5" },
        { "same code", d(2.5), N::Double, "72:2.5" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // convertTo changes the number in place, so it works on a copy of the row.
        N n = c.from;
        n.convertTo(c.to);
        EXPECT_EQ(show(n), c.result);
    }
    N n = d(2.5);
    // Converting to None drops the type but leaves the payload bits, so the result is not the same
    // as a fresh empty number.
    n.convertTo(N::None);
    EXPECT_EQ(n.type(), 0u);
    EXPECT_EQ(n.payload(), d(2.5).payload());
}

// A double on either side makes the result a double, then a float makes it a float; otherwise the
// left type holds. Sums are not cut, so 250 + 10 stays 260 under the u8 code. A packed left side
// is taken as a plain word: 0x2005 + 1 = 8198 with code 2. Integer division by zero returns the
// left operand, and the minimum divided by -1 returns the minimum, two cases that plain C++
// division leaves undefined.
TEST(Number, Arithmetic)
{
    struct Case
    {
        const char* name;
        // Worked out while the table is being built, before any row has a trace.
        N result;
        std::string expected;
    } cases[] = {
        { "int add", s(5, N::S32) + s(3, N::S32), "132:8" },
        { "not cut to width", u(250, N::U8) + u(10, N::U8), "1:260" },
        { "signed division", s(7, N::S32) / s(-2, N::S32), "132:-3" },
        { "unsigned division", u(7, N::U32) / s(-2, N::S32), "4:0" },
        { "int and double", s(5, N::S32) + d(0.5), "72:5.5" },
        { "double and int", d(1.5) * s(2, N::S32), "72:3" },
        { "int and float", s(3, N::S32) + f(0.25f), "68:3.25" },
        { "double and float", d(1) + f(0.5f), "72:1.5" },
        { "float and int", f(1.5f) / s(2, N::S32), "68:0.75" },
        { "subtract", u(3, N::U64) - u(5, N::U64), "8:18446744073709551614" },
        { "packed left", N::fromBits(N::Packed16, 0x2005) + u(1, N::U8), "2:8198" },
        { "division by zero", s(5, N::S32) / s(0, N::S32), "132:5" },
        { "minimum by -1", s(std::numeric_limits<std::int64_t>::min()) / s(-1), "136:-9223372036854775808" },
        { "double division by zero", d(1) / d(0), "72:inf" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(c.result), c.expected);
    }
}

TEST(Number, Comparisons)
{
    const N u64max = u(std::numeric_limits<std::uint64_t>::max());
    struct Case
    {
        const char* name;
        N a;
        N b;
        // The three results are listed apart because they do not exclude one another. The largest
        // u64 and the s64 value -1 have the same payload bits and count as equal, while the
        // ordering reads each by its own type and finds the first greater.
        bool equal;
        bool less;
        bool greater;
    } cases[] = {
        { "u64 max and s64 -1", u64max, s(-1), true, false, true },
        { "s8 -1 and s64 -1", s(-1, N::S8), s(-1), true, false, false },
        { "s32 -1 and u32 0", s(-1, N::S32), u(0, N::U32), false, true, false },
        { "u64 2^63 and s64 max", u(1ull << 63), s(std::numeric_limits<std::int64_t>::max()), false, false,
            true },
        { "nan", N::nan(), N::nan(), false, false, false },
        { "double and int", d(1), s(1, N::S32), true, false, false },
        { "float and double", f(0.5f), d(0.5), true, false, false },
        { "double order", d(-0.5), s(0, N::S32), false, true, false },
        { "packed forms", N::fromBits(N::Packed16, 0x2005), N::fromBits(N::Packed24, 0x020005), true, true,
            false },
        { "int codes by payload", s(5, N::S16), u(5, N::U8), true, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a < c.b, c.less);
        EXPECT_EQ(c.a > c.b, c.greater);
        // Built from equal and less rather than from the negation of greater, which would be true
        // for a NaN; all five comparisons have to be false there.
        EXPECT_EQ(c.a <= c.b, c.equal || c.less);
        EXPECT_EQ(c.a >= c.b, c.equal || c.greater);
    }
}

TEST(Number, AbsAndShifts)
{
    EXPECT_EQ(show(d(-2.5).abs()), "72:2.5");
    EXPECT_EQ(show(f(-2.5f).abs()), "68:2.5");
    // The magnitude keeps the signed code; abs does not switch to an unsigned type.
    EXPECT_EQ(show(s(-7, N::S16).abs()), "130:7");
    EXPECT_EQ(show(u(7, N::U8).abs()), "1:7");
    // A signed number shifts its sign in from the left, so -8 becomes -4 and not a large positive
    // value.
    EXPECT_EQ(show(s(-8, N::S32).shiftRight(1)), "132:-4");
    // The count wraps at 64: shifting by 65 acts like shifting by 1, and 0x80 becomes 64.
    EXPECT_EQ(show(u(0x80, N::U8).shiftRight(65)), "1:64");
    // The result is not cut to the eight bits of the type, in line with the arithmetic.
    EXPECT_EQ(show(u(1, N::U8).shiftLeft(9)), "1:512");
}

TEST(Number, TextForms)
{
    struct Case
    {
        const char* name;
        N n;
        std::string plain;
        // Digits are padded to the width of the type: -2 shows two hex digits as s8 and four as
        // s16. Floating-point numbers give the same decimal text whatever the base.
        std::string hex;
        std::string binary;
    } cases[] = {
        { "s8 -2", s(-2, N::S8), "-2", "0xFE", "0b11111110" },
        { "s16 -2", s(-2, N::S16), "-2", "0xFFFE", "0b1111111111111110" },
        { "u32 42", u(42, N::U32), "42", "0x0000002A", "0b00000000000000000000000000101010" },
        { "u64 max", u(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615",
            "0xFFFFFFFFFFFFFFFF", "0b" + std::string(64, '1') },
        { "bool", N::fromBits(N::Boolean, 1), "1", "0x01", "0b00000001" },
        { "double", d(2.5), "2.5", "2.5", "2.5" },
        { "whole double", d(3), "3", "3", "3" },
        { "tenth", d(0.1), "0.1", "0.1", "0.1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(c.n.toString()), c.plain);
        String out;
        ASSERT_TRUE(c.n.toTextInBase(16, out));
        EXPECT_EQ(text(out), c.hex);
        // The same string receives all three results, so every call has to replace its content,
        // not append to it.
        ASSERT_TRUE(c.n.toTextInBase(2, out));
        EXPECT_EQ(text(out), c.binary);
        ASSERT_TRUE(c.n.toTextInBase(10, out));
        EXPECT_EQ(text(out), c.plain);
    }
    String untouched = L"keep";
    // Base 7 is not offered: the call returns false and leaves the output string alone.
    EXPECT_FALSE(s(5).toTextInBase(7, untouched));
    EXPECT_EQ(text(untouched), "keep");
    EXPECT_EQ(text(d(12345).toText('e', 2)), "1.23e+04");
    // Format letter and precision apply to floating-point types; an integer ignores them.
    EXPECT_EQ(text(s(-3).toText('e', 2)), "-3");
}

// Without a prefix the text picks the type. Short decimals become doubles, even whole ones, while
// long whole numbers become u64, or s64 with a minus, where a fraction keeps them double. Hex
// takes code 4 while it fits 32 bits, and 0x1FFFFFFFF needs 33, so it gets code 8. A prefix such
// as @u1: forces the type and cuts to it: 300 becomes 44.
TEST(Number, Parsing)
{
    struct Case
    {
        const char* text;
        // "0:0" is the empty number that stands for a text that could not be read.
        std::string result;
    } cases[] = {
        { "1.5", "72:1.5" },
        { "42", "72:42" },
        { "-5", "72:-5" },
        { "0x2A", "4:42" },
        { "b101", "4:5" },
        { "0b101 ", "4:10" },
        { "0b102", "0:0" },
        { "0b1000000000000000000000000000000000000000000000000000000000000000111", "8:9223372036854775808" },
        { "0x1FFFFFFFF", "8:8589934591" },
        { "300000000000000", "8:300000000000000" },
        { "-300000000000000", "136:-300000000000000" },
        { "300000000000000.5", "72:300000000000000.5" },
        { "@i2:-5", "130:-5" },
        { "@u1:300", "1:44" },
        { "@i4:0x10", "132:16" },
        { "@f8:2.5", "72:2.5" },
        { "@f4:0.25", "68:0.25" },
        { "@f2:1", "0:0" },
        { "@i2:zz", "0:0" },
        { "", "0:0" },
        { "abc", "0:0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(show(N::fromString(c.text)), c.result);
    }
    // Starts as true, so the failed call below has to clear it; the next call then has to set it
    // again.
    bool ok = true;
    EXPECT_EQ(N::parseAs(L"zz", N::S32, &ok).type(), 0u);
    EXPECT_FALSE(ok);
    // Hex digits are read as the bit pattern of the type: 0xFFFE in 16 signed bits is -2.
    EXPECT_EQ(show(N::parseAs(L"0xFFFE", N::S16, &ok)), "130:-2");
    EXPECT_TRUE(ok);

    std::uint32_t code = 0;
    std::size_t length = 0;
    struct Prefix
    {
        const char* text;
        bool ok;
        // The digit is the width in bytes and the letter the family: i1 is 128 + 1 and f4 is 64 +
        // 4. What follows the colon is not looked at, so "@u8:x" passes, but the colon itself is
        // required.
        std::uint32_t code;
    } prefixes[] = { { "@i1:", true, 129 }, { "@u8:x", true, 8 }, { "@u3:", true, 3 }, { "@f4:", true, 68 },
        { "@f8:", true, 72 }, { "@i5:", false, 0 }, { "@f2:", false, 0 }, { "@x4:", false, 0 },
        { "@i4", false, 0 }, { "i4:1", false, 0 } };
    for (const auto& p : prefixes) {
        SCOPED_TRACE(p.text);
        // Cleared for each row, so a code left by the row before cannot pass for a fresh one.
        code = 0;
        EXPECT_EQ(N::parseTypePrefix(p.text, code, length), p.ok);
        if (p.ok) {
            EXPECT_EQ(code, p.code);
            // Counts the at sign, the letter, the digit and the colon, so the number itself starts
            // at this offset.
            EXPECT_EQ(length, 4u);
        }
    }
}

// Packed types report the range of their raw words, not of the value inside. An unknown code keeps
// its code and has zero for both ends.
TEST(Number, Ranges)
{
    struct Case
    {
        std::uint32_t code;
        std::string minimum;
        std::string maximum;
    } cases[] = {
        { N::U8, "1:0", "1:255" },
        { N::U24, "3:0", "3:16777215" },
        { N::U64, "8:0", "8:18446744073709551615" },
        { N::S8, "129:-128", "129:127" },
        { N::S16, "130:-32768", "130:32767" },
        { N::S24, "131:-8388608", "131:8388607" },
        { N::S32, "132:-2147483648", "132:2147483647" },
        { N::S64, "136:-9223372036854775808", "136:9223372036854775807" },
        { N::Boolean, "17:0", "17:1" },
        { N::Packed16, "34:0", "34:65535" },
        { N::Packed24, "35:0", "35:16777215" },
        { N::Packed32, "36:0", "36:4294967295" },
        { 99, "99:0", "99:0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(show(N::minimumOf(c.code)), c.minimum);
        EXPECT_EQ(show(N::maximumOf(c.code)), c.maximum);
    }
    EXPECT_EQ(N::maximumOf(N::Float).toDouble(), static_cast<double>(3.4028235e38f));
    // The minimum of a double is the largest finite value with a minus sign, not the smallest
    // positive one as in std::numeric_limits::min.
    EXPECT_EQ(N::minimumOf(N::Double).toDouble(), -1.7976931348623157e308);
    EXPECT_TRUE(N::nan().isNanOrEmpty());
    // A number without a type counts as empty.
    EXPECT_TRUE(N().isNanOrEmpty());
    EXPECT_TRUE(f(std::nanf("")).isNanOrEmpty());
    // Zero has an all-zero payload just like an empty number, so the type code has to tell them
    // apart.
    EXPECT_FALSE(d(0).isNanOrEmpty());
}

TEST(Number, CodesAndStorageIndexes)
{
    // Plain integer codes gain 128, so 4 becomes 132; the float and packed codes on the next lines
    // come back unchanged.
    EXPECT_EQ(N::makeSigned(4), 132u);
    EXPECT_EQ(N::makeSigned(72), 72u);
    EXPECT_EQ(N::makeSigned(34), 34u);
    EXPECT_EQ(N::signedCodeOf(2), 130u);
    // The sign bit 128 is not part of the width: 136 - 128 leaves 8.
    EXPECT_EQ(N::widthOf(136), 8u);

    // Pairs of type code and storage index. 255 is the answer for a code that has no index, which
    // covers both the empty code 0 and the unknown 99.
    const std::pair<std::uint32_t, std::uint32_t> reverse[] = { { 72, 0 }, { 68, 1 }, { 4, 3 }, { 132, 5 },
        { 2, 7 }, { 130, 9 }, { 129, 10 }, { 1, 11 }, { 8, 20 }, { 136, 22 }, { 3, 24 }, { 131, 26 },
        { 34, 27 }, { 35, 28 }, { 36, 29 }, { 17, 35 }, { 0, 255 }, { 99, 255 } };
    for (const auto& [code, index] : reverse) {
        SCOPED_TRACE(code);
        EXPECT_EQ(N::storageIndex(code), index);
    }
    // Indexes for which fromStorageIndex raises its flag. None of them appears among the results
    // of storageIndex in the table above.
    const std::uint32_t flaggedIndexes[] = { 2, 4, 6, 8, 19, 21, 23, 25, 30, 31, 32, 33, 34 };
    for (std::uint32_t index = 0; index < 40; ++index) {
        SCOPED_TRACE(index);
        // Starts raised, so the unflagged indexes prove that the function lowers it.
        bool flagged = true;
        const std::uint32_t code = N::fromStorageIndex(index, flagged);
        EXPECT_EQ(flagged,
            std::find(std::begin(flaggedIndexes), std::end(flaggedIndexes), index)
                != std::end(flaggedIndexes));
        // The way back is demanded just for unflagged indexes; a flagged one can share its code
        // with another index, and storageIndex returns a single index per code.
        if (code != 0 && !flagged) {
            EXPECT_EQ(N::storageIndex(code), index);
        }
        // This gap has no types: the code must be 0, and as these indexes are missing from the
        // list above, the flag must be down as well.
        if (index >= 12 && index <= 18) {
            EXPECT_EQ(code, 0u);
        }
    }
}

// narrowToInteger settles on s32, u32, s64 or u64 when one of them holds the double exactly. 3e9
// is too large for s32 and becomes u32, while -3e9 has to go to s64. A fraction, or a value past
// the u64 range, leaves the double untouched and returns false.
TEST(Number, NarrowingAndSteps)
{
    struct Case
    {
        N n;
        bool narrowed;
        std::string result;
    } cases[] = {
        { d(5.0), true, "132:5" },
        { d(5.5), false, "72:5.5" },
        { d(-1), true, "132:-1" },
        { d(3e9), true, "4:3000000000" },
        { d(-3e9), true, "136:-3000000000" },
        { d(1e19), true, "8:10000000000000000000" },
        { d(1e30), false, "72:1000000000000000019884624838656" },
    };
    // Taken by value, because narrowing rewrites the number in the row.
    for (auto c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(c.n.narrowToInteger(), c.narrowed);
        EXPECT_EQ(show(c.n), c.result);
    }

    N n = d(100);
    n.stepBy(10);
    EXPECT_EQ(show(n), "72:110");
    n = u(3, N::U8);
    // An unsigned number stops at 0 instead of wrapping round to a huge value; the signed one
    // below goes on to -2.
    n.stepBy(-5);
    EXPECT_EQ(show(n), "1:0");
    n = s(3, N::S32);
    n.stepBy(-5);
    EXPECT_EQ(show(n), "132:-2");
    n = N::fromBits(N::Packed16, 5);
    // Stepping has no effect on a packed number, whose bits mix value and flags.
    n.stepBy(3);
    EXPECT_EQ(show(n), "34:5");
    EXPECT_EQ(N::nearestFraction(0.51), 1.0);
    // An exact half goes down; anything past it, such as 0.51, goes up.
    EXPECT_EQ(N::nearestFraction(0.5), 0.0);
}

// Fractions are cut toward zero, and results out of range stop at the limits. The unsigned form
// differs below zero: -2.9 wraps to 2^64 - 2, and values under the signed range give 2^63. A NaN
// gives 0 here, whereas convertTo turns it into the s64 minimum, so the two ways are not
// interchangeable.
TEST(Number, TruncationToWholeNumbers)
{
    const double nan = std::nan("");
    const double two63 = 9223372036854775808.0;
    struct Case
    {
        const char* name;
        double d;
        std::int64_t whole;
        std::uint64_t word;
    } cases[] = {
        { "zero", 0.0, 0, 0 },
        { "toward zero", -2.9, -2, std::uint64_t(-2) },
        { "positive", 7.99, 7, 7 },
        { "not a number", nan, 0, 0 },
        { "above the signed range", two63, INT64_MAX, std::uint64_t(1) << 63 },
        { "below the signed range", -1e30, INT64_MIN, std::uint64_t(1) << 63 },
        { "above the word range", 1e30, INT64_MAX, UINT64_MAX },
        { "infinity", HUGE_VAL, INT64_MAX, UINT64_MAX },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vork::truncateToInt64(c.d), c.whole);
        EXPECT_EQ(vork::truncateToWord64(c.d), c.word);
        // The 32-bit expectation is the 64-bit one clamped further. This holds for all rows, since
        // cutting the fraction first does not change which limit applies.
        const std::int64_t narrow = c.whole > INT32_MAX ? INT32_MAX : c.whole < INT32_MIN ? INT32_MIN : c.whole;
        EXPECT_EQ(vork::truncateToInt32(c.d), narrow);
    }
    // The value lies above INT32_MAX just by its fraction, which is cut, so the limit itself is
    // the right answer; the next line does the same at the lower end.
    EXPECT_EQ(vork::truncateToInt32(2147483647.9), INT32_MAX);
    EXPECT_EQ(vork::truncateToInt32(-2147483648.5), INT32_MIN);
}

// Two 64-bit integers are interpolated as integers and keep the left type, which cuts 2.5 to 2 and
// 7.5 to 7. Narrower integers give a double, so 10 to 0 at 0.25 is 7.5.
TEST(Number, Interpolation)
{
    struct Case
    {
        const char* name;
        N a;
        N b;
        double t;
        std::string result;
    } cases[] = {
        { "u64 fixed point", u(0), u(10), 0.25, "8:2" },
        { "double", d(0), d(10), 0.25, "72:2.5" },
        { "narrow ints in double", s(10, N::S32), s(0, N::S32), 0.25, "72:7.5" },
        { "signed 64", s(-10), u(10), 0.5, "136:0" },
        { "reversed u64", u(10), u(0), 0.25, "8:7" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(c.a.interpolate(c.b, c.t)), c.result);
    }

    // The end point is far above the 64-bit integer range, so doubles have to stay doubles all the
    // way.
    EXPECT_DOUBLE_EQ(d(0).interpolate(d(2e24), 0.5).toDouble(), 1e24);
    // A fraction far outside 0..1 saturates the fixed-point step instead of overflowing.
    EXPECT_EQ(show(u(0).interpolate(u(10), 1e30)), show(u(0).interpolate(u(10), 1e20)));
    // fraction goes the other way from interpolate: it returns where the number lies between two
    // ends.
    EXPECT_DOUBLE_EQ(s(5, N::S32).fraction(s(0, N::S32), s(10, N::S32)), 0.5);
    // The ends may be given in reverse: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_DOUBLE_EQ(d(2.5).fraction(d(10), d(0)), 0.75);
    // Equal ends give 0 instead of dividing by zero.
    EXPECT_EQ(d(3).fraction(d(1), d(1)), 0.0);
    const N top = u(std::numeric_limits<std::uint64_t>::max());
    EXPECT_NEAR(u(1ull << 63).fraction(u(0), top), 0.5, 1e-12);
    // From the s64 minimum to the u64 maximum is about 3 * 2^63, and zero lies 2^63 above the
    // start, hence one third. The span does not fit 64 bits, so a plain integer subtraction would
    // overflow.
    EXPECT_NEAR(s(0).fraction(s(std::numeric_limits<std::int64_t>::min()), top), 1.0 / 3.0, 1e-12);
    EXPECT_DOUBLE_EQ(d(1e25).fraction(d(0), d(2e25)), 0.5);
}

// Each byte of the map, lowest first, names the source byte for that place, and FF marks places
// past the width. For four bytes, order 2 reverses them all, order 3 swaps the bytes within each
// pair, and order 4 swaps the pairs. The unknown order 7 behaves like order 1.
TEST(Number, ByteOrderMaps)
{
    struct Case
    {
        int order;
        int width;
        std::uint64_t map;
    } cases[] = {
        { 1, 4, 0xFFFFFFFF03020100ull },
        { 2, 4, 0xFFFFFFFF00010203ull },
        { 3, 4, 0xFFFFFFFF02030001ull },
        { 4, 4, 0xFFFFFFFF01000302ull },
        { 2, 8, 0x0001020304050607ull },
        { 1, 8, 0x0706050403020100ull },
        { 2, 1, 0xFFFFFFFFFFFFFF00ull },
        { 3, 2, 0xFFFFFFFFFFFF0001ull },
        { 7, 2, 0xFFFFFFFFFFFF0100ull },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.order) + "/" + std::to_string(c.width));
        EXPECT_EQ(N::byteOrderMap(c.order, c.width), c.map);
    }
    // For a 3-byte value the word orders name source byte 3: order 4 takes the top three entries of
    // 6 7 4 5 2 3 0 1.
    EXPECT_EQ(N::byteOrderMap(3, 3), 0xFFFFFFFFFF030001ull);
    EXPECT_EQ(N::byteOrderMap(4, 3), 0xFFFFFFFFFF010003ull);
    // With odd widths, order 4 names a source byte past the width, here byte 1 for a one-byte
    // value, so whoever applies the map needs that byte to exist.
    EXPECT_EQ(N::byteOrderMap(4, 1), 0xFFFFFFFFFFFFFF01ull);
    EXPECT_EQ(N::byteOrderMap(4, 5), 0xFFFFFF0100030205ull);
}

TEST(NumberArchive, BinaryFormRoundTrip)
{
    const N values[]
        = { s(-2, N::S8), s(-5, N::S24), u(0xABCDEF, N::U24), u(std::numeric_limits<std::uint64_t>::max()),
              d(-2.5), f(0.75f), N::fromBits(N::Boolean, 1), N(), N::fromBits(N::Packed16, 0x7F42) };
    std::stringstream stream;
    {
        // A stringstream is both an input and an output stream, so the cast picks the direction.
        Archive out(static_cast<std::ostream*>(&stream), 0);
        // Copied, because exchangeBinary serves loading as well and therefore needs a number it
        // may change.
        for (N v : values)
            v.exchangeBinary(out);
    }
    Archive in(static_cast<std::istream*>(&stream), ArchiveLoad);
    for (const N& v : values) {
        SCOPED_TRACE(show(v));
        N back;
        back.exchangeBinary(in);
        // Type and payload are compared directly; operator== also accepts equal values of
        // different types and would hide a lost code.
        EXPECT_EQ(back.type(), v.type());
        EXPECT_EQ(back.payload(), v.payload());
    }
}

TEST(NumberArchive, BinaryLayout)
{
    std::stringstream stream;
    Archive out(static_cast<std::ostream*>(&stream), 0);
    N v = s(-2, N::S16);
    v.exchangeBinary(out);
    // The code 130 comes first as two bytes, low byte first, then -2 in the two bytes of its type.
    // The length is given because the second byte is zero and would end the string early.
    EXPECT_EQ(stream.str(), std::string("\x82\x00\xFE\xFF", 4));
}

TEST(NumberArchive, NamedFormInXml)
{
    ArchiveXml out(ArchiveMode(0));
    out.beginGroup(L"root");
    out.beginGroup(L"math");
    N offset = s(-5, N::S16);
    // The value and its type code go into two attributes of the current group. Without the code,
    // the reader could not tell an s16 from a double.
    offset.exchangeNamed(out, L"offset", L"offset_t");
    out.endGroup();
    out.beginGroup(L"real");
    N real = d(2.5);
    real.exchangeNamed(out, L"offset", L"offset_t");
    out.endGroup();
    out.endGroup();
    const String xml = out.toString(false);
    EXPECT_NE(text(xml).find("offset_t=\"130\""), std::string::npos) << text(xml);
    EXPECT_NE(text(xml).find("offset=\"-5\""), std::string::npos) << text(xml);

    ArchiveXml in(ArchiveLoad);
    in.fromString(L"<root><math offset_t=\"130\" offset=\"-5\"/><real offset_t=\"72\" offset=\"2.5\"/>"
                  L"<old offset=\"1.25\"/><none offset_t=\"0\" offset=\"18446744073709551615\"/></root>");
    ASSERT_TRUE(in.beginGroup(L"root"));
    // Reused for all four groups, so every load has to replace what the one before left behind.
    N back;
    ASSERT_TRUE(in.beginGroup(L"math"));
    back.exchangeNamed(in, L"offset", L"offset_t");
    in.endGroup();
    EXPECT_EQ(show(back), "130:-5");
    ASSERT_TRUE(in.beginGroup(L"real"));
    back.exchangeNamed(in, L"offset", L"offset_t");
    in.endGroup();
    EXPECT_EQ(show(back), "72:2.5");
    ASSERT_TRUE(in.beginGroup(L"old"));
    back.exchangeNamed(in, L"offset", L"offset_t");
    in.endGroup();
    // A value without a type attribute is read as a double.
    EXPECT_EQ(show(back), "72:1.25");
    ASSERT_TRUE(in.beginGroup(L"none"));
    back.exchangeNamed(in, L"offset", L"offset_t");
    in.endGroup();
    EXPECT_EQ(back.type(), 0u);
    // Type 0 still restores the payload, so even the bits of a number without a type survive.
    EXPECT_EQ(back.payload(), std::numeric_limits<std::uint64_t>::max());
}

namespace {

NumberPointList samplePoints()
{
    NumberPointList list;
    // The extremes are spread out: the second point has the lowest x and the highest y, the third
    // the highest x and the lowest y. Bounds taken from just the first or last point would be
    // wrong.
    list.points().push_back({ s(1, N::S32), d(0.5) });
    list.points().push_back({ s(-3, N::S32), d(2.5) });
    list.points().push_back({ s(7, N::S32), d(-1) });
    list.headerFirst = 3;
    list.headerSecond = 9;
    list.headerName = L"curve";
    list.extra = u(12, N::U16);
    // Has to come after the points are in, since they are pushed straight into the container.
    list.updateBounds();
    return list;
}

} // namespace

TEST(NumberPointList, Bounds)
{
    NumberPointList list = samplePoints();
    EXPECT_EQ(show(list.xMin()), "132:-3");
    EXPECT_EQ(show(list.xMax()), "132:7");
    EXPECT_EQ(show(list.yMin()), "72:-1");
    EXPECT_EQ(show(list.yMax()), "72:2.5");
    NumberPointList empty;
    // Without points there is no smallest or largest value, so the bounds stay without a type.
    empty.updateBounds();
    EXPECT_EQ(empty.xMin().type(), 0u);
    EXPECT_EQ(empty.yMax().type(), 0u);
}

TEST(NumberPointList, StreamVersions)
{
    for (int version : { 30, 31, 33, 34 }) {
        SCOPED_TRACE(version);
        NumberPointList list = samplePoints();
        std::stringstream stream;
        {
            Archive out(static_cast<std::ostream*>(&stream), 0);
            list.exchange(out, version);
        }
        NumberPointList back;
        // A leftover point that loading must replace; appending would give four points instead of
        // three.
        back.points().push_back({ d(99), d(99) });
        Archive in(static_cast<std::istream*>(&stream), ArchiveLoad);
        back.exchange(in, version);
        // Reading must use up exactly what was written, or whatever follows the list in a larger
        // stream would be read from the wrong place.
        EXPECT_EQ(stream.peek(), std::char_traits<char>::eof());
        ASSERT_EQ(back.points().size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(back.points()[i].x == list.points()[i].x);
            EXPECT_TRUE(back.points()[i].y == list.points()[i].y);
        }
        EXPECT_EQ(show(back.xMin()), "132:-3");
        EXPECT_EQ(show(back.yMax()), "72:2.5");
        // Version 33 brings the first header number, the name and the extra number, and version 34
        // the second header number. With older streams, the fields of a fresh list keep their
        // defaults.
        EXPECT_EQ(back.headerFirst, version >= 33 ? 3 : 0);
        EXPECT_EQ(back.headerSecond, version >= 34 ? 9 : 0);
        EXPECT_EQ(text(back.headerName), version >= 33 ? "curve" : "");
        EXPECT_EQ(show(back.extra), version >= 33 ? "2:12" : "0:0");
    }
}

// From version 31 each number is stored as its 16-bit type code and its bytes; before, x values
// as 32-bit integers and y values as doubles.
TEST(NumberPointList, StreamBytesByVersion)
{
    const struct
    {
        int version;
        // Summed in stream order: two x bounds, two y bounds, the point count, then three points.
        // Version 30 gives 64 bytes and versions 31 and 32 give 84, because the ten numbers gain
        // two bytes of type code each.
        std::size_t size;
        // The minimum is -3, stored low byte first as FD FF FF FF. From version 31 the code 132
        // comes before it as 84 00.
        std::string start; // the stored x minimum
    } cases[] = {
        { 30, 4 + 4 + 8 + 8 + 4 + 3 * (4 + 8), std::string("\xFD\xFF\xFF\xFF", 4) },
        { 31, 2 * (2 + 4) + 2 * (2 + 8) + 4 + 3 * (2 + 4 + 2 + 8), std::string("\x84\x00\xFD\xFF\xFF\xFF", 6) },
        { 32, 2 * (2 + 4) + 2 * (2 + 8) + 4 + 3 * (2 + 4 + 2 + 8), std::string("\x84\x00\xFD\xFF\xFF\xFF", 6) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        NumberPointList list = samplePoints();
        std::stringstream stream;
        {
            Archive out(static_cast<std::ostream*>(&stream), 0);
            list.exchange(out, c.version);
        }
        const std::string bytes = stream.str();
        EXPECT_EQ(bytes.size(), c.size);
        EXPECT_EQ(bytes.substr(0, c.start.size()), c.start);
    }
}

TEST(NumberPointList, XmlRoundTrip)
{
    NumberPointList list = samplePoints();
    ArchiveXml out(ArchiveMode(0));
    out.beginGroup(L"curve");
    // Version 34 is the first that carries every header field, which the check of headerSecond
    // below relies on.
    list.exchange(out, 34);
    out.endGroup();
    const String xml = out.toString(false);
    EXPECT_NE(text(xml).find("length=\"3\""), std::string::npos) << text(xml);

    ArchiveXml in(ArchiveLoad);
    in.fromString(xml);
    NumberPointList back;
    ASSERT_TRUE(in.beginGroup(L"curve"));
    back.exchange(in, 34);
    in.endGroup();
    ASSERT_EQ(back.points().size(), 3u);
    EXPECT_EQ(show(back.points()[1].x), "132:-3");
    EXPECT_EQ(show(back.points()[2].y), "72:-1");
    EXPECT_EQ(show(back.yMin()), "72:-1");
    EXPECT_EQ(text(back.headerName), "curve");
    EXPECT_EQ(back.headerSecond, 9);
}

// Unlike parseAs, parse does not fit the number to its type: 0x1FF stays 0x1FF under the u8 code,
// and -300 keeps its sign across all 64 bits. Hex and binary digits for a floating-point type are
// its raw bits, so 0x3FF0000000000000 is 1.0, whereas decimal text is converted, and 1.5 gives
// 0x3FF8000000000000.
TEST(NumberText, ParseKeepsThePayloadWhole)
{
    struct Case
    {
        const char* name;
        const wchar_t* text;
        std::uint32_t code;
        bool ok;
        std::uint64_t payload;
    } cases[] = {
        { "hex into a byte keeps every bit", L"0x1FF", N::U8, true, 0x1FF },
        { "hex into a double is its bit pattern", L"0x3FF0000000000000", N::Double, true, 0x3FF0000000000000ull },
        { "binary into a float is its bit pattern", L"b1", N::Float, true, 1 },
        { "decimal into a double", L"1.5", N::Double, true, 0x3FF8000000000000ull },
        { "decimal into a float", L"-2", N::Float, true, 0xC0000000ull },
        { "signed decimal past the width", L"-300", N::S8, true, static_cast<std::uint64_t>(-300) },
        { "unsigned decimal past the width", L"70000", N::U16, true, 70000 },
        { "no number", L"abc", N::S32, false, 0 },
        { "empty text", L"", N::U8, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of the expected answer, so each row proves that parse sets it.
        bool ok = !c.ok;
        const N n = N::parse(c.text, c.code, &ok);
        EXPECT_EQ(ok, c.ok);
        // The requested code is kept even when the text is refused; parseAs gives an empty number
        // there, so callers of parse have to look at ok.
        EXPECT_EQ(n.type(), c.code);
        EXPECT_EQ(n.payload(), c.payload);
    }
}

