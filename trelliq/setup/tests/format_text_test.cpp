// The narrow-text printing helpers.
#include "trelliq/setup/format_text.h"

#include <gtest/gtest.h>

namespace {

// Seven digits round 1234567.8 to 1234568. The exponent form is used from 1e7 upwards and below
// 0.0001, so 0.0001 stays plain and 0.00001 becomes 1e-05.
TEST(FormatText, GeneralNumbersFollowSevenSignificantDigits)
{
    const std::pair<double, const char*> cases[] = {
        { 0.1, "0.1" },
        { 1234567.8, "1234568" },
        { 12.5, "12.5" },
        { 1e7, "1e+07" },
        { 0.00001, "1e-05" },
        { 0.0001, "0.0001" },
        { -3.0, "-3" },
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(formatGeneral(value), text);
    }
}

TEST(FormatText, FixedFormats)
{
    std::string out = "old";
    // The numbers come in pairs of digit count and value: 7 in three digits, then 5 in two. The
    // old text is replaced, not extended.
    formatFixedPoint(out, "-", 3, 7, 2, 5);
    EXPECT_EQ(out, "-007.05");
    EXPECT_EQ(formatDayMonthYear("", 1, "Jan", 9), "01 Jan 09");
    EXPECT_EQ(formatDayMonthYear("/", 31, "???", 99), "/31 ??? 99");
}

TEST(FormatText, CallersFormats)
{
    EXPECT_EQ(formatShort("%02d:", 7), "07:");
    // The sign counts towards the width, so -5 already fills the two places.
    EXPECT_EQ(formatShort("%2d:", -5), "-5:");
    EXPECT_EQ(formatByteText("%02d%s", 4, ":"), "04:");
    EXPECT_EQ(formatByteText("%02d%s", 59, ""), "59");
    EXPECT_EQ(formatUIntText("%d%s", 125, "."), "125.");
    EXPECT_EQ(formatByte("%d", 9), "9");
    EXPECT_EQ(formatTextBytes3("%s%02d-%02d-%02d", "D", 1, 2, 3), "D01-02-03");
    EXPECT_EQ(formatText("mm%s", ":"), "mm:");
    std::string out = "old";
    formatUInt(out, "0x%x", 255);
    EXPECT_EQ(out, "0xff");
}

TEST(FormatText, CharacterArgumentOfAMessage)
{
    vork::FormatArgs message(vork::String("Unexpected character '%0'"));
    // The char16_t goes into the message as its letter, not as its character code.
    EXPECT_EQ(vork::toUtf8(messageArgChar(message, u'x').str()), "Unexpected character 'x'");
}

} // namespace
