// Number reading of the identifier dialogs' texts and the filling of "%s" in their messages.
#include "editor/matrix/internal/c_scan.h"

#include <gtest/gtest.h>

#include <limits>

namespace editor::matrix_detail {
namespace {

// Numbers outside the range of long long are expected to stop at these two limits instead of
// wrapping round.
constexpr long long kMax = std::numeric_limits<long long>::max();
constexpr long long kMin = std::numeric_limits<long long>::min();

// A value of nullopt means that no number could be read, which is different from reading 0. The
// text is a view, so a case can end before its literal does.
struct ScanCase
{
    const char* name;
    std::string_view text;
    std::optional<long long> value;
};

// Leading white space and one sign are skipped, then the prefix picks the base: 0x for
// hexadecimal, a plain 0 for octal, otherwise decimal. Reading stops at the first character that
// is no digit of that base, so "018" gives 1. The zero of a prefix already counts as a number:
// "0x" and "08" give 0, not nullopt.
TEST(CScan, IntegerReadsPrefixSignAndBase)
{
    const ScanCase cases[] = {
        { "decimal", "42", 42 },
        { "single nine", "9", 9 },
        { "ten", "10", 10 },
        { "zero", "0", 0 },
        { "blank", " 5", 5 },
        { "tab", "\t5", 5 },
        { "new line", "\n5", 5 },
        { "return", "\r5", 5 },
        { "form feed", "\f5", 5 },
        { "vertical tab", "\v5", 5 },
        { "several blanks", " \t 12", 12 },
        { "plus", "+7", 7 },
        { "minus", "-7", -7 },
        { "sign alone", "-", std::nullopt },
        { "sign then blank", "- 3", std::nullopt },
        { "empty", "", std::nullopt },
        { "blanks only", "   ", std::nullopt },
        { "letters", "abc", std::nullopt },
        { "text after the number", "12abc", 12 },
        { "decimal stops at a letter", "12a", 12 },
        { "hex lower", "0x1f", 31 },
        { "hex upper prefix and digits", "0X1F", 31 },
        { "hex digit ends", "0xaA", 170 },
        { "hex digit other ends", "0xfF", 255 },
        { "hex nine", "0x9", 9 },
        { "negative hex", "-0x10", -16 },
        { "blank then hex", " 0x10", 16 },
        { "hex prefix without digit", "0xg", 0 },
        { "hex prefix capital G", "0xG", 0 },
        { "hex prefix alone", "0x", 0 },
        { "hex stops at g", "0x1g", 1 },
        { "octal", "017", 15 },
        { "octal stops at eight", "018", 1 },
        { "octal eight alone", "08", 0 },
        { "octal stops at nine", "019", 1 },
        { "largest", "9223372036854775807", kMax },
        { "one beyond the largest", "9223372036854775808", kMax },
        { "far beyond", "99999999999999999999", kMax },
        { "largest negated", "-9223372036854775807", -kMax },
        { "smallest", "-9223372036854775808", kMin },
        { "largest in hex", "0x7fffffffffffffff", kMax },
        { "largest in hex negated", "-0x7FFFFFFFFFFFFFFF", -kMax },
        { "hex beyond", "0x8000000000000000", kMax },
        { "largest in octal", "0777777777777777777777", kMax },
        { "largest in octal negated", "-0777777777777777777777", -kMax },
        // the view ends before the characters behind it
        { "view ends inside the digits", std::string_view("129", 2), 12 },
        { "view ends behind the hex prefix", std::string_view("0x1", 2), 0 },
        { "view ends behind a zero", std::string_view("0x1", 1), 0 },
    };
    for (const auto& c : cases) {
        // Names the failing case, as all cases share one expectation; EXPECT lets the remaining
        // ones run after a failure.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScanInteger(c.text), c.value);
    }
}

// The base is fixed at 16 here, so a leading zero does not switch to octal: "010" gives 16, where
// ScanInteger would read 8, and "99" gives 9 * 16 + 9 = 153. The value "10000000000000000" is 2 to
// the power of 64 and stops at kMax, its negation at kMin.
TEST(CScan, HexReadsDigitsWithOrWithoutPrefix)
{
    const ScanCase cases[] = {
        { "digits", "1F", 31 },
        { "lower digits", "ff", 255 },
        { "leading zero stays hex", "010", 16 },
        { "decimal looking", "99", 153 },
        { "prefix", "0x1F", 31 },
        { "capital prefix", "0XaB", 171 },
        { "blank and sign", "  -a", -10 },
        { "prefix without digit", "0xz", 0 },
        { "stops at g", "abg1", 171 },
        { "no digit", "g", std::nullopt },
        { "empty", "", std::nullopt },
        { "largest", "7FFFFFFFFFFFFFFF", kMax },
        { "beyond", "10000000000000000", kMax },
        { "beyond negated", "-10000000000000000", kMin },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScanHex(c.text), c.value);
    }
}

// A text cut out of a longer one ends at the cut: what follows it is never read.
TEST(CScan, TextsCutFromALongerOneEndAtTheCut)
{
    // Each literal goes on with a valid digit behind the cut, so reading too far would show as 5
    // instead of 0 and as 123 instead of 12.
    const ScanCase integers[] = {
        { "a prefix whose digit follows the cut", std::string_view("0x5", 2), 0 },
        { "digits that follow the cut", std::string_view("123", 2), 12 },
    };
    for (const auto& c : integers) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScanInteger(c.text), c.value);
    }
    // Reading past the cut would give 31.
    EXPECT_EQ(ScanHex(std::string_view("1F", 1)), 1);
}

// Each "%s" takes the next argument from left to right; places without an argument stay in the
// text, and surplus arguments are ignored. Inserted text is not searched again: "%s%s" with "%s"
// and "b" gives "%sb". Unlike in printf, "%%" is no escape, so in "%%s" the first percent sign
// stays and the rest is a place, giving "%x" for the argument "x".
TEST(CScan, FillStringsTakesArgumentsInOrder)
{
    // The arguments are a vector so that a case can pass none, or more or fewer than the pattern
    // has places.
    const struct
    {
        const char* name;
        const char* pattern;
        std::vector<std::string> args;
        const char* result;
    } cases[] = {
        { "two in order", "%s is used by %s.", { "0x10", "Engine" }, "0x10 is used by Engine." },
        { "at both ends", "%s-%s", { "a", "b" }, "a-b" },
        { "more places than arguments", "%s %s %s", { "a", "b" }, "a b %s" },
        { "no arguments", "%s", {}, "%s" },
        { "other conversions stay", "%d %s", { "x" }, "%d x" },
        { "percent at the end", "100%", { "x" }, "100%" },
        { "percent before the place", "%%s", { "x" }, "%x" },
        { "no places", "plain", { "x" }, "plain" },
        { "empty pattern", "", { "x" }, "" },
        { "argument with a place in it", "%s%s", { "%s", "b" }, "%sb" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FillStrings(c.pattern, c.args), c.result);
    }
}

} // namespace
} // namespace editor::matrix_detail
