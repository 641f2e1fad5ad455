// Format texts: grammar, errors, decimal, hexadecimal, time and label output.
#include "trelliq/setup/display_format.h"

#include <gtest/gtest.h>

#include "document_helpers.h"
#include "trelliq/setup/setup_undo_scope.h"

namespace {

// Feeds tables of format texts and numbers to DisplayFormat and compares the printed text, the
// sample text and the error message. A format is parsed when it is constructed, or again through
// parse, and isValid tells whether it can be used; an invalid one still prints the plain number.
// Times and dates are packed into a double by packTime and so take the same path as other values.
// Most labels print fixed text here, but the setup version label prints real data once a setup is
// passed in.
struct ValueCase
{
    const char* format;
    double value;
    const char* text;
};

TEST(DisplayFormat, DecimalValues)
{
    // A 5 or 0 among the digits sets a rounding step: "#.5" rounds to halves (2.3 becomes 2.5),
    // "#.#5" to 0.05, "##0" to tens and "#5" to fives (13 becomes 15). A leading 9 pads with
    // zeros, so "9##" prints 7 as 007, but "#9" does not pad. A leading "-" shows a plus sign too.
    // Halves round away from zero (-1.25 becomes -01.3), and 1e12 stops at the largest 32-bit
    // integer.
    const ValueCase cases[] = {
        { "", 12.6, "13" },
        { "-##.#", 5, "+5.0" },
        { "-##.#", -5, "-5.0" },
        { "#.##", 3.14159, "3.14" },
        { "#.5", 2.3, "2.5" },
        { "#.5", 2.2, "2.0" },
        { "#.#5", 1.23, "1.25" },
        { "#.#5", 1.22, "1.20" },
        { "##0", 123, "120" },
        { "#5", 13, "15" },
        { "9##", 7, "007" },
        { "9#", 3, "03" },
        { "#9", 3, "3" },
        { "99.9", -1.25, "-01.3" },
        { "V", 4, "4" },
        { "##", 1e12, "2147483647" },
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.value));
        DisplayFormat format(c.format);
        ASSERT_TRUE(format.isValid()) << vork::toUtf8(format.errorText());
        EXPECT_EQ(format.format(c.value), c.text);
        // Both ways of output must agree, one as a standard string and one as a vork::String.
        EXPECT_EQ(format.formatToString(c.value), vork::String(c.text));
    }
}

TEST(DisplayFormat, HexadecimalBinaryAndLabels)
{
    // Hexadecimal output drops the fraction (255.7 prints as ff) and shows a negative number as
    // its 32 bits, so -1 is ffffffff. The labels ignore the value.
    const ValueCase cases[] = {
        { "XFF", 255.7, "0xff" },
        { "x", -1, "0xffffffff" },
        { "B12", 3, "BINARY" },
        { "Vv", 0, "Version x.xx" },
        { "VV", 0, "XXvXX" },
        { "Vs", 0, "Serial number 25xxx" },
        { "VF", 0, "FRAM OK" },
        { "Vw", 0, "Boot version XX.xx" },
        { "V#a", 0, "fps:20" },
        { "Vp", 0, "CPU:396 MHz, BUS:132 MHz" },
        { "VP", 0, "CPU:396 MHz, BUS:132 MHz" },
        { "VA", 0, "fps:20" },
        { "Vl", 0, "Logging status" },
        { "VL", 0, "Logging status" },
        { "Vd", 0, "CANDrv x.xx" },
        { "VN", 0, "Network 255.255.255.255" },
        { "Vu", 0, "Used: 0 Hrs" },
        { "VR", 0, "Reset Count: XXXXXX" },
        { "Vc", 0, "Current File Name" },
        { "VS", 0, "Serial number 25xxx" },
        { "Vf", 0, "FRAM OK" },
        { "VW", 0, "Boot version XX.xx" },
        { "Vx", 0, "Unknown version" },
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.format);
        // No setup is passed, so "Vx" can only print "Unknown version".
        DisplayFormat format(c.format);
        ASSERT_TRUE(format.isValid());
        EXPECT_EQ(format.format(c.value), c.text);
        // Labels serve as their own sample, while a hexadecimal format always shows 0x0. The ||
        // binds tighter than the ?:, so either case of the letter selects 0x0.
        EXPECT_EQ(format.sampleText(), c.format[0] == 'X' || c.format[0] == 'x' ? "0x0" : c.text);
    }
}

// The setup version label prints page 0's version: the major number, the letter in the top byte
// of the minor one and its low ten bits in three digits ("R" and 0 when the minor one is missing).
TEST(DisplayFormat, TheSetupVersionLabelPrintsPageZerosVersion)
{
    setuptest::Document doc;
    SetupItemPtr page = doc.setup->pageItem(0);
    ASSERT_TRUE(page);
    const struct
    {
        const char* name;
        std::int32_t major;
        // 64 bits wide, so that -1 can mean "none" beside every unsigned 32-bit number. The letter
        // sits in bits 24 to 31; of 0x7FF = 2047 the low ten bits leave 1023.
        std::int64_t minor; ///< -1: none stored
        const char* text;
    } cases[] = {
        { "letter and number", 2, (std::int64_t('S') << 24) | 45, "2S045" },
        { "only the low ten bits", 3, (std::int64_t('B') << 24) | 0x7FF, "3B1023" },
        { "no minor number", 12, -1, "12R000" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            SetupUndoScope scope(*doc.setup, vork::String("version"));
            page->insertValueT<std::int32_t>(VID_SETUP_VER_MAJOR, c.major);
            // The cases share one page, so a case without a minor number must delete the one
            // stored before it; otherwise the last case would print 12B1023.
            if (c.minor >= 0)
                page->insertValueT<std::uint32_t>(VID_SETUP_VER_MINOR, static_cast<std::uint32_t>(c.minor));
            else if (page->hasValue(VID_SETUP_VER_MINOR))
                page->deleteValue(VID_SETUP_VER_MINOR);
        }
        EXPECT_EQ(DisplayFormat("Vx", doc.setup.get()).format(0), c.text);
    }
}

TEST(DisplayFormat, ErrorsNameColumnAndCharacter)
{
    const struct
    {
        const char* format;
        // Columns count from 1 and point at the character that does not fit: in "##.##.#" the
        // second point is the sixth one. The last two formats are invalid with an empty message,
        // so validity must be asked of isValid and not read from the text.
        const char* error;
    } cases[] = {
        { "#-", "Error at column 2: '-' may only be placed at the start of the format text." },
        { "##.##.#", "Error at column 6: '.': floating point already specified earlier in the format text." },
        { "#.#0", "Error at column 4: '0': floating point already specified earlier in the format text." },
        { "#0.#", "Error at column 3: Rounding mode already specified before '.'." },
        { "#5#.5", "Error at column 4: Rounding mode already specified before '.'." },
        { "#.55", "Error at column 4: Rounding mode already specified before '5'." },
        { "#Q", "Error at column 2: Unexpected character 'Q'." },
        { "VQ", "Error at column 2: Unexpected character 'Q'." },
        { "#a", "Error at column 2: Unexpected character 'a'." },
        { "#b", "Error at column 2: 'b' may only be placed at the start of the format text." },
        { "#X", "" },
        { "w", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        DisplayFormat format(c.format);
        EXPECT_FALSE(format.isValid());
        EXPECT_EQ(vork::toUtf8(format.errorText()), c.error);
        // an invalid format prints the plain value
        EXPECT_EQ(format.format(1.5), "1.5");
    }
}

TEST(DisplayFormat, ParsingAgainClearsTheError)
{
    DisplayFormat format("#Q");
    ASSERT_FALSE(format.isValid());
    // parse can be used on an existing object: it returns whether the new text is valid and
    // replaces the old state, message included.
    EXPECT_TRUE(format.parse("##.#"));
    EXPECT_TRUE(format.errorText().empty());
}

TEST(DisplayFormat, TimesAndDates)
{
    // The arguments are hours, minutes, seconds and hundredths, then day, month and two-digit
    // year, then a digit for thousandths and a flag for negative times.
    const double t130509 = DisplayFormat::packTime(13, 5, 9, 47);
    const double date = DisplayFormat::packTime(13, 5, 0, 0, 5, 11, 21);
    const ValueCase cases[] = {
        { "Hsff", t130509, "13:05:09.47" },
        { "hm", DisplayFormat::packTime(13, 5, 0), " 1:05" },
        { "hm", DisplayFormat::packTime(0, 5, 0), "12:05" },
        { "Ms", DisplayFormat::packTime(1, 30, 9), "90:09" },
        { "MS", DisplayFormat::packTime(1, 30, 9), "905409" },
        { "Ms", DisplayFormat::packTime(1, 30, 9, 0, 0, 0, 0, 0, true), "-90:09" },
        { "-Hs", t130509, "+13:05:09" },
        { "Hsfff", DisplayFormat::packTime(1, 2, 3, 45, 0, 0, 0, 6), "01:02:03.456" },
        { "YZ", date, "05-11-2105 Nov 21" },
        { "HY", date, "13:05 05-11-21" },
        { "Z", DisplayFormat::packTime(0, 0, 0, 0, 1, 13, 9), "01 ??? 09" },
        { "Z", DisplayFormat::packTime(0, 0, 0, 0, 31, 12, 9), "31 Dec 09" },
        { "Z", DisplayFormat::packTime(0, 0, 0, 0, 1, 1, 10), "01 Jan 10" },
        { "Z", DisplayFormat::packTime(0, 0, 0, 0, 2, 0, 9), "02 ??? 09" },
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.format);
        DisplayFormat format(c.format);
        ASSERT_TRUE(format.isValid());
        EXPECT_TRUE(format.isTime());
        EXPECT_EQ(format.format(c.value), c.text);
    }
}

TEST(DisplayFormat, SampleTexts)
{
    // In a sample each "#" becomes 0 and the sign a plus. Times show 24 or 12 for the hour,
    // according to "H" or "h", and letters for the rest.
    const struct
    {
        const char* format;
        const char* sample;
    } cases[] = {
        { "##.#", "00.0" },
        { "-#", "+0" },
        { "b", "BINARY" },
        { "Hsff", "24:mm:ss.ff" },
        { "hm", "12:mm" },
        { "MS", "mmSS" },
        { "Hsfff", "24:mm:ss.fff" },
        { "YZ", " 01-01-09 01 Jan 09" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(DisplayFormat(c.format).sampleText(), c.sample);
    }
}

} // namespace
