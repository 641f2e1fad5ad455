// Format patterns: how far each pattern is read and what it writes, worked out by hand.
#include "trelliq/ecu/format_pattern.h"

#include <gtest/gtest.h>

namespace {

using vork::Number;
using vorkcom::FormatPattern;

// Checks FormatPattern in two stages: what the constructor reads from a pattern, seen through the
// accessors, and the text that formatting then writes. The two meet in the step factor, the
// reciprocal of the step to which decimal output is rounded: "#.5" has factor 2 and moves in
// halves. A character that breaks the rules ends the reading, but what was read before it still
// counts. The last test covers fractions so close to one that rounding could carry them into the
// integer part.
TEST(FormatPattern, ParseStopsWhereTheRulesBreak)
{
    struct Case
    {
        const char* name;
        const wchar_t* pattern;
        // 0 is decimal, 1 is base 16 and 2 is base 2.
        int mode;
        // After the point each hash multiplies the factor by 10 and a five by 2, so "#.#5" gives
        // 20. Before the point a zero multiplies it by 0.1 and a five by 0.2.
        double factor;
        bool point;
        bool sign;
        // Counted from the first nine up to the point, hashes included: "#9##.#" gives 3.
        int minDigits;
        unsigned fraction;
        // Turns counted steps into digits when the fraction ends in a five. In "#.#5", 0.37 is 7.4
        // twentieths, which rounds to 7, and 7 times 5 gives the digits 35.
        int multiplier;
    } cases[] = {
        { "hundredths", L"#.##", 0, 100, true, false, 0, 2, 1 },
        { "halves", L"#.5", 0, 2, true, false, 0, 1, 5 },
        { "twentieths", L"#.#5", 0, 20, true, false, 0, 2, 5 },
        { "tens", L"#0", 0, 0.1, false, false, 0, 0, 1 },
        { "fives", L"#5", 0, 0.2, false, false, 0, 0, 1 },
        { "two nines", L"99", 0, 1, false, false, 2, 0, 1 },
        { "digits after the first nine", L"#9##.#", 0, 10, true, false, 3, 1, 1 },
        { "B first is base 2 whatever follows", L"B#.##", 2, 1, false, false, 0, 0, 1 },
        { "x first is base 16", L"x", 1, 1, false, false, 0, 0, 1 },
        { "B after a hash ends the parse", L"#B.##", 0, 1, false, false, 0, 0, 1 },
        { "a second point ends the parse", L"#.#.#", 0, 10, true, false, 0, 1, 1 },
        { "a second five ends the parse", L"#.55", 0, 2, true, false, 0, 1, 5 },
        { "minus first", L"-#.#", 0, 10, true, true, 0, 1, 1 },
        { "minus later ends the parse", L"#-.#", 0, 1, false, false, 0, 0, 1 },
        { "zero after the point ends the parse", L"#.0#", 0, 1, true, false, 0, 0, 1 },
        { "hash after a five before the point", L"5#", 0, 0.2 * 0.1, false, false, 0, 0, 1 },
        { "point after a five ends the parse", L"5.#", 0, 0.2, false, false, 0, 0, 1 },
        { "other characters are skipped", L"# ,#.a#", 0, 10, true, false, 0, 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FormatPattern p(c.pattern);
        EXPECT_EQ(p.patternMode(), c.mode);
        // Compared with tolerance, because factors such as 0.2 * 0.1 are not exact in binary.
        EXPECT_DOUBLE_EQ(p.stepFactor(), c.factor);
        EXPECT_EQ(p.hasPoint(), c.point);
        EXPECT_EQ(p.explicitSign(), c.sign);
        EXPECT_EQ(p.minIntegerDigits(), c.minDigits);
        EXPECT_EQ(p.fractionDigits(), c.fraction);
        EXPECT_EQ(p.fractionMultiplier(), c.multiplier);
    }
}

// The value is counted in steps, rounded and scaled back. For "#.5", 3.7 is 7.4 halves and gives
// 3.5, while 3.8 is 7.6 halves and gives 4.0; for "#0", 1236 is 123.6 tens and gives 1240. In base
// 16 and base 2 the width follows the type of the number: a U16 fills four digits, a U8 eight.
TEST(FormatPattern, Formats)
{
    struct Case
    {
        const char* name;
        const wchar_t* pattern;
        Number value;
        const wchar_t* text;
    } cases[] = {
        { "halves", L"#.5", Number::fromDouble(3.7), L"3.5" },
        { "negative halves", L"#.5", Number::fromDouble(-3.7), L"-3.5" },
        { "halves round up", L"#.5", Number::fromDouble(3.8), L"4.0" },
        { "explicit plus", L"-#.#", Number::fromDouble(2.04), L"+2.0" },
        { "two digits at least", L"99", Number::fromSigned(7, Number::S32), L"07" },
        { "tens", L"#0", Number::fromDouble(1234.0), L"1230" },
        { "tens round up", L"#0", Number::fromDouble(1236.0), L"1240" },
        { "twentieths", L"#.#5", Number::fromDouble(0.37), L"0.35" },
        { "two decimals of a negative value", L"#.##", Number::fromDouble(-1.235), L"-1.24" },
        { "integers need no rounding step", L"#", Number::fromUnsigned(41, Number::U8), L"41" },
        { "negative integer", L"#", Number::fromSigned(-41, Number::S16), L"-41" },
        { "float", L"#.##", Number::fromFloat(2.5f), L"2.50" },
        { "fives", L"#5", Number::fromSigned(7, Number::S32), L"5" },
        { "base 16", L"X", Number::fromUnsigned(0x1F, Number::U16), L"0x001F" },
        { "base 2", L"b", Number::fromUnsigned(5, Number::U8), L"0b00000101" },
        { "a factor below one leaves no fraction", L"#00.#", Number::fromDouble(12.0), L"10.0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormatPattern p(c.pattern);
        EXPECT_EQ(p.formatToString(c.value), vork::String(c.text));
        // Starts with a text to show that format replaces the string and does not append to it.
        vork::String out = "old";
        p.format(out, c.value);
        EXPECT_EQ(out, vork::String(c.text));
    }
    // Enough zeros before the point make the factor vanish.
    EXPECT_EQ(FormatPattern(L"#000000000").formatToString(Number::fromDouble(1)), vork::String("+inf"));
    // So many that it underflows to exactly zero: still +inf.
    EXPECT_EQ(FormatPattern(vork::String(L"#") + vork::String(400, L'0')).formatToString(Number::fromDouble(1)),
        vork::String("+inf"));
}

// With five or more digits after the point a fraction of .99999 or more stays in the fraction:
// 2.99999 is not carried into a 3.
TEST(FormatPattern, AFractionJustBelowOneLeavesTheIntegerPart)
{
    // With one digit after the point the carry does happen: 2.96 is 29.6 tenths, rounds to 30 and
    // gives 3.0. -1.999994 at five digits is ordinary rounding, from 199999.4 steps to 199999.
    const struct
    {
        const wchar_t* pattern;
        double value;
        const char* text;
    } cases[] = {
        { L"#.#####", 2.99999, "2.99999" },
        { L"#.######", 2.999995, "2.999995" },
        { L"#.######", 0.999999, "0.999999" },
        { L"#.#####", 3.000004, "3.00000" },
        { L"#.#####", -1.999994, "-1.99999" },
        { L"#.#", 2.96, "3.0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatPattern(c.pattern).formatToString(Number::fromDouble(c.value)), vork::String(c.text));
    }
}

} // namespace
