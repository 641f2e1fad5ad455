// Display format labels: parsing, numbers, hexadecimal, times and the system information lines.
#include "firmware_fixture.h"

#include "displaysim/format_label.h"
#include "displaysim/screen_mgr.h"
#include "displaysim/singletons.h"
#include "displaysim/store.h"

#include <cmath>
#include <limits>

namespace {

using namespace displaysim;
using dstest::FirmwareTest;

// Checks how a format string is parsed and how numbers, times and system lines come out as text,
// mostly from tables of rows. Numbers and system lines go through number(), which parses the
// format into a new label per call and formats into a local buffer; parsing and times use a label
// directly. The system lines need a booted firmware, because their text comes from its memory and
// the simulated inputs, so those tests use the fixture and the others do without it.
std::string number(const char* format, double value)
{
    FormatLabel label(format);
    // Filled beforehand so that a call that writes nothing can be told from one that writes an
    // empty text: the HH:MM row expects this word back.
    char text[FormatLabel::kTextSize] = "unchanged";
    label.formatNumber(text, value);
    return text;
}

TEST(FormatLabel, Numbers)
{
    // A final 5 or 0 in the format is a rounding step: with "#5", 12 becomes 10 and 13 becomes 15;
    // with "#0", 1236 becomes 1240; with "#.5", 3.3 becomes 3.5. Halves go away from zero, so
    // -2.25 gives -2.3. A 9 pads with zeros where # does not, and a leading minus in the format
    // asks for a plus sign too. Hexadecimal takes four digits up to 0xFFFF and eight from 0x10000
    // on.
    const struct {
        const char* format;
        double value;
        const char* expected;
    } rows[] = {
        { "-##.#", -2.25, "-2.3" },
        { "-##.#", 2.25, "+2.3" },
        { "999", 7, "007" },
        { "#9", 7, "7" },
        { "9#", 7, "07" },
        { "95", 7, "05" },
        { "90", 3, "00" },
        { "##.##", 3.14159, "3.14" },
        { "#.#", 3.0, "3.0" },
        { "##.##", 12.0, "12.00" },
        { "#.5", 3.0, "3.0" },
        { "#0", 1234, "1230" },
        { "#0", 1236, "1240" },
        { "#5", 12, "10" },
        { "#5", 13, "15" },
        { "#.5", 3.3, "3.5" },
        { "####", -42, "-42" },
        { "", 3.6, "4" },
        { "#.##", 0.005, "0.01" },
        { "9.99", 0.5, "0.50" },
        { "x", 0x1234, "0x1234" },
        { "x", 0x12345, "0x00012345" },
        { "x", 0xFFFF, "0xffff" },
        { "x", 0x10000, "0x00010000" },
        { "X", 0xABCDE, "0x000ABCDE" },
        { "b", 5, "BINARY" },
        { "###", std::numeric_limits<double>::quiet_NaN(), "NaN" },
        { "###", 1e300, "+inf" },
        { "###", -1e300, "-inf" },
        { "HH:MM", 5, "unchanged" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.format) + " " + std::to_string(row.value));
        EXPECT_EQ(number(row.format, row.value), row.expected);
    }
}

TEST(FormatLabel, Parsing)
{
    // A step digit 5 or 0 is refused when more follows it, as in "9.5#" or "50", and "#.0" is
    // refused although "#.5" works in the number rows. An unknown letter after V is accepted as a
    // plain number ("Vq"). Case matters for "Vv" and "VV", which get types 1 and 12, yet "vu"
    // equals "VU".
    const struct {
        const char* format;
        bool accepted;
        std::uint16_t kind;
        std::uint8_t labelType;
        std::uint16_t timeFlags;
    } rows[] = {
        { "9.5#", false, 1, 0, 0 },
        { "5.5", false, 1, 0, 0 },
        { "55", false, 1, 0, 0 },
        { "5.", false, 1, 0, 0 },
        { "50", false, 1, 0, 0 },
        { "#.0", false, 1, 0, 0 },
        { "#-#", false, 1, 0, 0 },
        { "1x", false, 1, 0, 0 },
        { "#b", false, 1, 0, 0 },
        { "A", false, 1, 0, 0 },
        { "L", false, 1, 0, 0 },
        { "", true, 1, 0, 0 },
        { "Vq", true, 1, 0, 0 },
        { "HH:MM:SS", true, 5, 0, 0x00D },
        { "hh:mm", true, 5, 0, 0x006 },
        { "Ms", true, 5, 0, 0x408 },
        { "S.FFF", true, 5, 0, 0x330 },
        { "YZ", true, 5, 0, 0x0C0 },
        { "Vv", true, 1, 1, 0 },
        { "VS", true, 1, 2, 0 },
        { "VL", true, 1, 3, 0 },
        { "VD", true, 1, 4, 0 },
        { "VN", true, 1, 5, 0 },
        { "VF", true, 1, 6, 0 },
        { "VU", true, 1, 7, 0 },
        { "VR", true, 1, 8, 0 },
        { "VC", true, 1, 9, 0 },
        { "VA", true, 6, 10, 0 },
        { "VW", true, 1, 11, 0 },
        { "VV", true, 1, 12, 0 },
        { "VX", true, 1, 13, 0 },
        { "vu", true, 1, 7, 0 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.format);
        FormatLabel label;
        EXPECT_EQ(label.parse(row.format), row.accepted);
        // The remaining columns of a refused row are fillers, so they are not compared.
        if (!row.accepted)
            continue;
        EXPECT_EQ(label.kind, row.kind);
        EXPECT_EQ(label.labelType, row.labelType);
        EXPECT_EQ(label.timeFlags, row.timeFlags);
    }
}

TEST(FormatLabel, Times)
{
    // The fraction is split over two fields: 87 hundredths and 6 thousandths print as .876. The
    // date is the same for all rows, 7 March 24.
    const auto time = [](int hours, int minutes, int seconds, int hundredths = 0, int thousandths = 0) {
        TimeValue t;
        t.hours = static_cast<std::uint8_t>(hours);
        t.minutes = static_cast<std::uint8_t>(minutes);
        t.seconds = static_cast<std::uint8_t>(seconds);
        t.hundredths = static_cast<std::uint8_t>(hundredths);
        t.thousandths = static_cast<std::uint8_t>(thousandths);
        t.day = 7;
        t.month = 3;
        t.year = 24;
        return t;
    };
    // Bit 7 of the hours is the sign, so 0x80 | 1 prints as -01. Without an hours field the larger
    // unit is carried down: 1:02:05 as "Ms" is 60 + 2 = 62 minutes, and 1:02:03 as "S" is 3600 +
    // 120 + 3 = 3723. The hh form runs from 12 through 11, so hour 0 shows 12 and hour 13 shows 1.
    const struct {
        const char* format;
        TimeValue time;
        const char* expected;
    } rows[] = {
        { "HH:MM:SS", time(0x80 | 1, 2, 3), "-01:02:03" },
        { "HH:MM:SS", time(13, 2, 3), "13:02:03" },
        { "-HH:MM", time(1, 2, 3), "+01:02" },
        { "hh:mm", time(13, 5, 0), "1:05" },
        { "hh:mm", time(0, 5, 0), "12:05" },
        { "hh:mm", time(12, 5, 0), "12:05" },
        { "hh:mm", time(11, 5, 0), "11:05" },
        { "Ms", time(0, 2, 5), "2:05" },
        { "Ms", time(1, 2, 5), "62:05" },
        { "S", time(1, 2, 3), "3723" },
        { "mm:ss.F", time(0, 1, 2, 34), "01:02.3" },
        { "MM:SS.F", time(0, 1, 2, 34), "162.3" },
        { "SS.FFF", time(0, 0, 9, 87, 6), "9.876" },
        { "HH:MM Y", time(8, 30, 0), "08:30 07-03-24" },
        { "Z", time(8, 30, 0), "07 Mar 24" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.format);
        FormatLabel label(row.format);
        // A copy, since formatTime takes the record by reference and clears its sign bit.
        TimeValue t = row.time;
        char text[FormatLabel::kTextSize] = "";
        label.formatTime(text, t);
        EXPECT_STREQ(text, row.expected);
    }
    TimeValue negative = time(0x81, 0, 0);
    char text[FormatLabel::kTextSize];
    FormatLabel("HH").formatTime(text, negative);
    EXPECT_EQ(negative.hours, 1) << "the sign bit is cleared in the given record";
    TimeValue odd = time(1, 1, 1);
    odd.month = 13;
    FormatLabel("Z").formatTime(text, odd);
    EXPECT_STREQ(text, "07 ??? 24");
    // Both ends of the valid months and the value just below them; 13 was tried above.
    const struct
    {
        int month;
        const char* expected;
    } months[] = { { 0, "07 ??? 24" }, { 1, "07 Jan 24" }, { 12, "07 Dec 24" } };
    for (const auto& row : months) {
        SCOPED_TRACE(row.month);
        TimeValue t = time(1, 1, 1);
        t.month = static_cast<std::uint8_t>(row.month);
        FormatLabel("Z").formatTime(text, t);
        EXPECT_STREQ(text, row.expected);
    }
}

TEST_F(FirmwareTest, SystemInformationLines)
{
    boot();
    // The bytes are stored low byte first: 0x3039 is the 12345 that the serial number row expects.
    host.write(3, 16, { 0x39, 0x30, 0, 0 });
    // Written after the boot, so that start-up cannot replace it. 181 minutes show as 3 whole
    // hours.
    framWriteU32(FramUsageMinutes, 181);
    const struct {
        const char* format;
        double value;
        const char* expected;
    } rows[] = {
        { "Vv", 0, "Version: 15x10" },
        { "VS", 0, "Serial number: 12345" },
        { "VL", 0, "Logging not supported" },
        { "VD", 0, "Integrated CAN" },
        { "VN", 0, "No Ethernet" },
        { "VF", 0, "FRAM 256Kb" },
        { "VU", 0, "Used: 3 hrs" },
        { "VR", 0, "Reset Count: 1" },
        { "VC", 0, "File name not set" },
        { "VA", 24.6, "fps:25" },
        { "VW", 0, "Boot version: -- --" },
        { "VV", 0, "15x10" },
        { "VX", 0, "0R000" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.format);
        EXPECT_EQ(number(row.format, row.value), row.expected);
    }
    // number() makes a new label, so the changed input shows at once. TearDown resets the inputs,
    // which keeps this from reaching the next test.
    simulatedInputs().loggingSupported = 1;
    EXPECT_EQ(number("VL", 0), "Logging supported");
}

TEST_F(FirmwareTest, TheSystemLineNamesTheSmallFram)
{
    // Has to come before boot(), so that the firmware starts on the small memory.
    host.useSmallFram();
    boot();
    EXPECT_EQ(number("VF", 0), "FRAM 16Kb");
}

} // namespace
