// The four text builders of user display formats, with the printf texts written out by hand.
#include "trelliq/mathbase/user_format_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Seven significant digits are kept and trailing zeros dropped. 1234567.8 still fits as 1234568,
// while 12345678 needs an exponent, as does anything below 0.0001.
TEST(ValueTexts, General)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        { 1234567.8, "1234568" },
        { 12345678, "1.234568e+07" },
        { 0.0001, "0.0001" },
        { 0.00001, "1e-05" },
        { 0.0, "0" },
        { -2.5, "-2.5" },
        { 1e100, "1e+100" },
        { std::numeric_limits<double>::infinity(), "inf" },
        { -std::numeric_limits<double>::infinity(), "-inf" },
        { std::nan(""), "nan" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(zdm::formatGeneral(c.value), c.text);
    }
}

TEST(ValueTexts, PaddedIntegerAndFixed)
{
    // The same string serves every call, starting with leftover text, so each builder must replace
    // the content rather than append to it.
    std::string out = "old content";
    zdm::formatPaddedInteger(out, "-", 3, 5);
    EXPECT_EQ(out, "-005");
    // The number is a minimum count of digits, without the sign, so 0 means no padding.
    zdm::formatPaddedInteger(out, "", 0, 42);
    EXPECT_EQ(out, "42");
    zdm::formatPaddedInteger(out, "+", 2, 123);
    EXPECT_EQ(out, "+123");
    zdm::formatPaddedInteger(out, "", 30, 7);
    EXPECT_EQ(out, std::string(29, '0') + "7"); // never truncated
    EXPECT_EQ(out.size(), 30u);

    // The fraction is passed as an integer and padded on the left: 5 in two digits is written as
    // 05, giving 3.05.
    zdm::formatPaddedFixed(out, "", 1, 3, 2, 5);
    EXPECT_EQ(out, "3.05");
    zdm::formatPaddedFixed(out, "-", 3, 12, 1, 7);
    EXPECT_EQ(out, "-012.7");
    zdm::formatPaddedFixed(out, "+", 0, 0, 3, 1234);
    EXPECT_EQ(out, "+0.1234"); // a fraction wider than its digits is written whole
}

TEST(ValueTexts, DatePart)
{
    EXPECT_EQ(zdm::formatDatePart(" ", 5, "Mar", 21), " 05 Mar 21");
    EXPECT_EQ(zdm::formatDatePart("", 31, "Dec", 99), "31 Dec 99");
    // Two digits are the minimum for the year, so 123 is written in full.
    EXPECT_EQ(zdm::formatDatePart("", 1, "???", 123), "01 ??? 123");
}

} // namespace
