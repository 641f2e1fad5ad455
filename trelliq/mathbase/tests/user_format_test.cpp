// User display format texts: parse errors with their columns, and numbers, hexadecimal, binary,
// clock times, dates and labels formatted by hand-computed expectations.
#include "trelliq/mathbase/formatter.h"
#include "trelliq/mathbase/user_format_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using vork::Number;

// Packs one byte per field: minutes lowest, then hours, hundredths and seconds. 13:05:07 becomes
// 0x07000D05. The order is not by size, so swapping two shifts would mix up the fields.
Number clock(int hours, int minutes, int seconds, int hundredths = 0)
{
    return Number::fromBits(Number::U64,
        std::uint64_t(minutes) | (std::uint64_t(hours) << 8) | (std::uint64_t(hundredths) << 16)
            | (std::uint64_t(seconds) << 24));
}

// Day, month and year sit above the 32 bits used by clock(), so one number can hold a time and a
// date. The casts must come before the shifts, since shifting a 32-bit int by 32 or more is
// undefined.
Number date(int day, int month, int year)
{
    return Number::fromBits(
        Number::U64, (std::uint64_t(day) << 32) | (std::uint64_t(month) << 40) | (std::uint64_t(year) << 48));
}

TEST(UserFormatText, Formats)
{
    // A 0 or 5 as the last digit before the point sets a rounding step: "##0" turns 1235 into
    // 1240, and "##5" turns 1232 into 1230 but 1233 into 1235. A leading minus reserves the sign,
    // so positive numbers and zero get a plus.
    struct Case
    {
        const char* name;
        const char* format;
        // The number's type matters as well as its value. Binary writes as many digits as the type
        // has bits, 8 for U8 and 16 for S16, while hexadecimal extends a negative S8 to 64 bits.
        Number value;
        // Spaces count: clock fields are padded with a blank, so 13:05 on the 12-hour clock reads
        // " 1: 5". Hours 0 and 12 both read 12.
        const char* text;
    };
    // Doubles outside the 64-bit range are held at its limit: 1e300 in hexadecimal is sixteen f
    // digits, and not-a-number becomes 0. A format that does not parse, such as "Q", falls back to
    // the general number text.
    const Case cases[] = {
        { "one decimal", "##.#", Number::fromDouble(3.14159), "3.1" },
        { "sign after rounding", "##.#", Number::fromDouble(-2.25), "-2.3" },
        { "plus and zero padding", "-99.99", Number::fromDouble(1.5), "+01.50" },
        { "zero takes the plus", "-9", Number::fromSigned(0), "+0" },
        { "point always written", "#", Number::fromDouble(3.7), "4.0" },
        { "round to tens", "##0", Number::fromSigned(1234), "1230" },
        { "round half up to tens", "##0", Number::fromSigned(1235), "1240" },
        { "round to fives down", "##5", Number::fromSigned(1232), "1230" },
        { "round to fives up", "##5", Number::fromSigned(1233), "1235" },
        { "negative integer", "99", Number::fromSigned(-7), "-07" },
        { "a five after the point rounds a double to whole units", "#.5", Number::fromDouble(3.7), "3" },
        { "a five after two fraction digits too", "99.#5", Number::fromDouble(-12.99), "-12" },
        { "a five after the point on an integer", "#.5", Number::fromSigned(41), "41" },
        { "optional digit before the padded ones", "#9", Number::fromSigned(5), "5" },
        { "optional digit after a padded one pads too", "9#", Number::fromSigned(5), "05" },
        { "a rounding zero after a padded digit pads too", "990", Number::fromSigned(3), "000" },
        { "a rounding five after a padded digit pads too", "95", Number::fromSigned(3), "05" },
        { "empty text", "", Number::fromSigned(12), "12" },
        { "hexadecimal", "X", Number::fromUnsigned(255, Number::U8), "0xff" },
        { "hexadecimal of a negative", "x", Number::fromSigned(-1, Number::S8), "0xffffffffffffffff" },
        { "binary byte", "B", Number::fromUnsigned(5, Number::U8), "00000101" },
        { "binary word", "b", Number::fromSigned(-2, Number::S16), "1111111111111110" },
        { "label", "VN", Number::fromSigned(1), "Network 255.255.255.255" },
        { "label V", "VV", Number::fromSigned(1), "Version x.xx" },
        { "label lower case", "vp", Number::fromSigned(1), "CPU: 132, BUS: 396 MHz" },
        { "24-hour clock", "HMS", clock(13, 5, 7), "13: 5: 7" },
        { "12-hour clock", "hM", clock(13, 5, 7), " 1: 5" },
        { "midnight on 12 hours", "h", clock(0, 30, 0), "12:30" },
        { "noon on 12 hours", "h", clock(12, 30, 0), "12:30" },
        { "fractions", "SFF", clock(0, 0, 9, 47), " 9.47" },
        { "numeric date", "Y", date(5, 3, 21), "05-03-21" },
        { "named date", "Z", date(5, 3, 21), "05 Mar 21" },
        { "January", "Z", date(1, 1, 0), "01 Jan 00" },
        { "named date after a time", "HZ", date(31, 12, 99), " 0: 0 31 Dec 99" },
        { "unknown month", "Z", date(1, 13, 0), "01 ??? 00" },
        { "not parsed", "Q", Number::fromDouble(1234567.8), "1234568" },
        { "hexadecimal of a negative double", "x", Number::fromDouble(-1.0), "0xffffffffffffffff" },
        { "hexadecimal of a double above 2^63", "x", Number::fromDouble(1.5 * 9223372036854775808.0),
            "0xc000000000000000" },
        { "hexadecimal of a double beyond 64 bits", "x", Number::fromDouble(1e300), "0xffffffffffffffff" },
        { "hexadecimal of not-a-number", "x", Number::fromDouble(std::nan("")), "0x0" },
        { "rounded double beyond 64 bits", "##0", Number::fromDouble(-1e300), "-9223372036854775800" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const zdm::UserFormatText f(c.format);
        EXPECT_EQ(f.format(c.value), c.text);
    }
}

TEST(UserFormatText, AnIntegerUnderMoreFractionDigitsThanADoubleScalesIsWrittenWhole)
{
    // Past about 308 digits the scale is infinite and the rounding step zero.
    const std::string format = "#." + std::string(320, '#');
    // An integer has no fraction to show, so neither a point nor a row of zeros follows the 12.
    EXPECT_EQ(zdm::UserFormatText(format).format(Number::fromSigned(12)), "12");
    EXPECT_EQ(zdm::UserFormatText(format).format(Number::fromSigned(-3)), "-3");
}

// The same value goes to each format, so the second letter alone selects the text, in either case.
TEST(UserFormatText, EachLabelLetterNamesItsText)
{
    const struct
    {
        const char* format;
        const char* text;
    } cases[] = {
        { "VV", "Version x.xx" },
        { "VS", "Serial number 25xxx" },
        { "VL", "Logging status" },
        { "VD", "CANDrv x.xx" },
        { "VN", "Network 255.255.255.255" },
        { "VF", "FRAM OK" },
        { "VU", "Used: 0 Hrs" },
        { "VR", "Reset Count: XXXXXX" },
        { "VC", "Current File Name" },
        { "VA", "fps:20" },
        { "VP", "CPU: 132, BUS: 396 MHz" },
        { "vs", "Serial number 25xxx" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(zdm::UserFormatText(c.format).format(Number::fromSigned(1)), c.text);
    }
}

// Columns count from 1 and name the offending character, not the start of the text: in "## #" the
// blank is column 3.
TEST(UserFormatText, ParseErrorsNameTheColumn)
{
    struct Case
    {
        const char* format;
        const char* error;
    };
    // The last three rows concern order. A 0 is a rounding digit only before the point, a 5 before
    // the point rules out a later point, and nothing but the end may follow a 5 after the point.
    const Case cases[] = {
        { "#X", "Error at column 2: 'X' may only be placed at the start of the format text." },
        { "#-", "Error at column 2: '-' may only be placed at the start of the format text." },
        { "## #", "Error at column 3: Unexpected character ' '." },
        { "VQ", "Error at column 2: Unexpected character 'Q'." },
        { "#L", "Error at column 2: Unexpected character 'L'." },
        { "##.#0", "Error at column 5: '0': floating point already specified earlier in the format text." },
        { "#5.5", "Error at column 3: Rounding mode already specified before '.'." },
        { "#.5#", "Error at column 4: Rounding mode already specified before '#'." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const zdm::UserFormatText f(c.format);
        EXPECT_FALSE(f.parsed());
        EXPECT_EQ(vork::toUtf8(f.errorText()), c.error);
    }
    // Unlike the 0 in "##.#0", a closing 5 is accepted after the point. Empty text is a valid
    // format too, not an error.
    EXPECT_TRUE(zdm::UserFormatText("##.#5").parsed());
    EXPECT_TRUE(zdm::UserFormatText("").parsed());
}

// Covers the wrapper used through its base class: the format goes in as wide text and the result
// comes back as a vork string, with 2.04 cut to one decimal.
TEST(UserFormatter, WideTextInAndOut)
{
    const vork::RCPtr<zdm::Formatter> f(new zdm::UserFormatter(vork::String(L"##.#")));
    EXPECT_EQ(f->format(Number::fromDouble(2.04)), vork::String("2.0"));
}

} // namespace
