/*
 * Covers reading numbers from text, two character checks for number input, trimming, and
 * shortening paths for display. The number functions take string views, so their input may be a
 * slice of a longer buffer without a terminating zero. Failed input leaves the caller's value
 * untouched, and ShortenPath reports through its result whether it changed the path.
 */
#include "editor/utilities/string_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

namespace editor {
namespace {

// Accepts decimal numbers, fractions and hexadecimal numbers up to 0x7FFFFFFF, with blanks around
// them. The whole text must be used up, so "12abc" fails instead of giving 12.
TEST(StringUtil, StringToDouble)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        { "fraction", "3/4", true, 0.75 },
        { "signed fraction with blanks", "- 1 / 2", true, -0.5 },
        { "plus fraction", "+3/4 ", true, 0.75 },
        { "hex", "0x1F", true, 31.0 },
        { "hex upper prefix, trailing blank", "0X7fffffff  ", true, 2147483647.0 },
        { "exponent", "1e3", true, 1000.0 },
        { "decimal", " -2.5", true, -2.5 },
        { "leading point", ".5", true, 0.5 },
        { "trailing letters", "12abc", false, 0 },
        { "hex beyond 32 bits signed", "0x80000000", false, 0 },
        { "two slashes", "1/2/3", false, 0 },
        { "hex prefix only", "0x", false, 0 },
        { "bad hex digit", "0x1G", false, 0 },
        { "empty", "", false, 0 },
        { "blank", "   ", false, 0 },
        { "exponent without digits", "1e", false, 0 },
        { "letter before fraction", "a1/2", false, 0 },
        { "out of range", "1e999", false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A value that no case produces, so that a write on failure would show.
        double value = -42.0;
        EXPECT_EQ(StringToDouble(c.text, value), c.ok);
        EXPECT_DOUBLE_EQ(value, c.ok ? c.value : -42.0);
    }
    double value = 0;
    // A zero denominator is not an error: the division is carried out and gives infinity.
    ASSERT_TRUE(StringToDouble("1/0", value));
    EXPECT_TRUE(std::isinf(value));
}

// A text can pass here and still not convert: "0x" passes as hexadecimal and "-" passes both
// checks, although StringToDouble refuses "0x". Hexadecimal letters need no prefix, as "12a"
// shows.
TEST(StringUtil, NumberChecks)
{
    struct Case
    {
        const char* text;
        bool hex;
        bool decimal;
    };
    const Case cases[] = {
        { "", false, false },
        { "0x1G", false, false },
        { "0x", true, false },
        { "5", true, true },
        { "0x1fA", true, false },
        { "-0x1F", true, false },
        { "-12", true, true },
        { "1.5", true, false },
        { "-", true, true },
        { "12a", true, false },
        { "12g", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsHexNumber(c.text), c.hex);
        EXPECT_EQ(IsDecimalNumber(c.text), c.decimal);
    }
}

// A number cut out of a longer text ends at the cut: what follows it is never read.
TEST(StringUtil, NumbersCutFromALongerTextEndAtTheCut)
{
    const struct {
        const char* buffer;
        std::size_t size;
        bool ok;
        // Each buffer goes on with characters that would change the result or make it fail if they
        // were read. "1/23" cut to three characters is 1/2 and gives 0.5, not 1/23; "12e3" cut to
        // two gives 12, not 12000.
        double value;
    } numbers[] = {
        { "12  x", 3, true, 12.0 }, // blanks after the number follow the cut
        { "1/23", 3, true, 0.5 },
        { "123", 2, true, 12.0 },
        { "12.5", 2, true, 12.0 },
        { "1.25", 3, true, 1.2 },
        { "12e3", 2, true, 12.0 },
        { "0x1F", 3, true, 1.0 },
    };
    for (const auto& c : numbers) {
        const std::string_view text(c.buffer, c.size);
        // The copy holds just the cut part, which gives the trace its terminated text.
        SCOPED_TRACE(std::string(text));
        double value = -1.0;
        EXPECT_EQ(StringToDouble(text, value), c.ok);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
    EXPECT_TRUE(IsDecimalNumber(std::string_view("12x", 2)));
    EXPECT_TRUE(IsHexNumber(std::string_view("0x1Fz", 4)));
}

TEST(StringUtil, TrimAndStrip)
{
    EXPECT_EQ(TrimSpaces("  a b  "), "a b");
    // Only blanks are trimmed; the tab stays.
    EXPECT_EQ(TrimSpaces(" a\t"), "a\t");
    EXPECT_EQ(TrimSpaces("   "), "");
    std::string text = "  x ";
    TrimSpacesInPlace(text);
    EXPECT_EQ(text, "x");
    // The text from the first matching character on, that character included, is replaced by three
    // points.
    EXPECT_EQ(StripAfterChar("first line\rsecond line", '\r'), "first line...");
    EXPECT_EQ(StripAfterChar("one line", '\r'), "one line");
}

// The longest folder is replaced, and the first one if several are equally long. The part before
// the first separator and the file name are never candidates. A folder no longer than the
// replacement stays, so "C:\ab\c\f" is not changed.
TEST(StringUtil, ShortenPath)
{
    struct Case
    {
        const char* name;
        const char* path;
        bool changed;
        const char* result;
    };
    const Case cases[] = {
        { "longest folder", "C:\\projects\\vehicle_network\\db\\a.dbc", true, "C:\\projects\\...\\db\\a.dbc" },
        { "file name only", "a.dbc", false, "a.dbc" },
        { "file name is not a folder", "C:\\a\\very_long_file_name.dbc", false, "C:\\a\\very_long_file_name.dbc" },
        { "prefix is kept", "abcdefgh\\x\\a.dbc", false, "abcdefgh\\x\\a.dbc" },
        { "first of equal length", "/home/alpha/omega/f", true, "/home/.../omega/f" },
        { "not shorter", "C:\\ab\\c\\f", false, "C:\\ab\\c\\f" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = c.path;
        EXPECT_EQ(ShortenPath(path, "..."), c.changed);
        EXPECT_EQ(path, c.result);
    }
}

TEST(StringUtil, ShortenPathRepeatedEnds)
{
    std::string path = "C:\\projects\\vehicle_network\\db\\a.dbc";
    int rounds = 0;
    // The first round replaces vehicle_network and the second projects. After that "db" and the
    // inserted points are too short to gain anything, so the call returns false. The limit of ten
    // keeps a failure from looping forever.
    while (ShortenPath(path, "...") && rounds < 10)
        ++rounds;
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(path, "C:\\...\\...\\db\\a.dbc");
}

} // namespace
} // namespace editor
