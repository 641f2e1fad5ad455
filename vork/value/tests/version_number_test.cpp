// Version texts: which texts parse and into what, and the three orderings.
#include "vork/value/version_number.h"

#include <gtest/gtest.h>

using vork::VersionNumber;

TEST(VersionNumber, DefaultIsZeroZero)
{
    // No parse here: the starting state reads 0 and 0, whereas a failed parse leaves -1 and -1.
    VersionNumber v;
    EXPECT_EQ(v.text(), "");
    EXPECT_EQ(v.major(), 0);
    EXPECT_EQ(v.minor(), 0);
    EXPECT_EQ(v.separator(), 0);
}

TEST(VersionNumber, Parse)
{
    const struct
    {
        const char* name;
        const char* text;
        bool valid;
        int major;
        int minor;
        char separator;
    } cases[] = {
        { "plain", "2.1", true, 2, 1, '.' },
        { "letter separator", "2b1", true, 2, 1, 'b' },
        { "leading text skipped", "V3.12", true, 3, 12, '.' },
        { "leading blanks and text", "  fw 10_004", true, 10, 4, '_' },
        { "no separator", "12", false, -1, -1, 0 },
        { "no minor", "1.", false, -1, -1, '.' },
        { "third number", "1.2.3", false, -1, -1, '.' },
        { "trailing text", "1.2a", false, -1, -1, '.' },
        { "empty", "", false, -1, -1, 0 },
        { "no digits", "version", false, -1, -1, 0 },
        { "blank separator", "4 7", true, 4, 7, ' ' },
        { "nines and zeros", "v90.09", true, 90, 9, '.' },
        { "colon after the digits is a separator", "9:0", true, 9, 0, ':' },
        { "slash before the digits is skipped", "/0/9", true, 0, 9, '/' },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row, so no row can pass on numbers left behind by the one before
        // it.
        VersionNumber v;
        EXPECT_EQ(v.parse(c.text), c.valid);
        EXPECT_EQ(v.major(), c.major);
        EXPECT_EQ(v.minor(), c.minor);
        // The stored text is the whole input, with the skipped lead and the zeros kept: "  fw
        // 10_004" stays as it is although its numbers are 10 and 4.
        EXPECT_EQ(v.text(), c.valid ? std::string(c.text) : std::string());
        // The separator is compared only for texts that parse, so the character given in a failing
        // row, such as '.' for "1.2.3", has no effect on the result.
        if (c.valid) {
            EXPECT_EQ(v.separator(), c.separator);
        }
    }
}

TEST(VersionNumber, FailedParseClearsAnEarlierValue)
{
    VersionNumber v;
    // ASSERT rather than EXPECT: unless 5.6 was really stored, the checks below would not show
    // that anything was cleared.
    ASSERT_TRUE(v.parse("5.6"));
    EXPECT_FALSE(v.parse("5.6.7"));
    EXPECT_EQ(v.text(), "");
    EXPECT_EQ(v.major(), -1);
    EXPECT_EQ(v.minor(), -1);
}

// Each operator has its own expected flag because they do not exclude one another. "2.1" against
// "2b1" is both less and equal: the numbers match, so == holds, while < goes on to the separator
// and > does not. Minor numbers are ordered by value, so 1.9 comes before 1.10 because 9 is below
// 10.
TEST(VersionNumber, Ordering)
{
    const struct
    {
        const char* a;
        const char* b;
        bool less;
        bool equal;
        bool greater;
    } cases[] = {
        { "2.1", "2b1", true, true, false }, // '.' sorts before 'b'
        { "2b1", "2.1", false, true, false }, { "1.9", "1.10", true, false, false },
        { "2.0", "1.99", false, false, true }, { "3.4", "3.4", false, true, false },
        { "bad", "0.0", true, false, false }, // invalid before any valid one
        { "0.0", "bad", false, false, true },
        { "bad", "1.2.3", false, true, false }, // both invalid: equal empty texts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        VersionNumber a;
        VersionNumber b;
        // The results of parse() are ignored on purpose, as "bad" is meant to fail and leave an
        // invalid version to compare.
        a.parse(c.a);
        b.parse(c.b);
        EXPECT_EQ(a < b, c.less);
        EXPECT_EQ(a == b, c.equal);
        EXPECT_EQ(a > b, c.greater);
    }
}

// A version never parsed is a valid 0.0 with no separator and no text: after every invalid one,
// before any parsed 0.x.
TEST(VersionNumber, UnparsedOrdersAsZeroZero)
{
    const struct
    {
        const char* name;
        const char* a; // null: never parsed
        const char* b;
        bool less;
        bool equal;
        bool greater;
    } cases[] = {
        { "invalid vs unparsed", "bad", nullptr, true, false, false },
        { "unparsed vs invalid", nullptr, "bad", false, false, true },
        { "unparsed vs unparsed", nullptr, nullptr, false, true, false },
        { "unparsed vs 0.0", nullptr, "0.0", true, true, false }, // separator 0 before '.'
        { "0.0 vs unparsed", "0.0", nullptr, false, true, false },
        { "unparsed vs 0.1", nullptr, "0.1", true, false, false },
        { "0.1 vs unparsed", "0.1", nullptr, false, false, true },
        { "invalid vs 0.1", "bad", "0.1", true, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VersionNumber a;
        VersionNumber b;
        // A null text skips parse() altogether. Passing "" instead would fail to parse and give an
        // invalid version, not the untouched one these rows need.
        if (c.a)
            a.parse(c.a);
        if (c.b)
            b.parse(c.b);
        EXPECT_EQ(a < b, c.less);
        EXPECT_EQ(a == b, c.equal);
        EXPECT_EQ(a > b, c.greater);
    }
}
