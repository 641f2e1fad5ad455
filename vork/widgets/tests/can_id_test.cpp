// CAN identifier text forms.
#include "vork/widgets/can_id.h"

#include <gtest/gtest.h>

namespace {

using namespace vork::gui::wx;

TEST(CanIdText, Format)
{
    struct Case
    {
        const char* name;
        std::uint32_t id;
        std::uint8_t flags;
        const char* text;
    };
    // The aligned form moves the identifier to the top of a 16 or 32 bit field: 11 bits move up by
    // 5, 0x123 to 0x2460, and 29 bits by 3, 0x900 to 0x4800. The top two bits of the number are
    // dropped and do not make it extended.
    const Case cases[] = {
        { "standard", 0x123, 0, "0x123" },
        { "standard padded", 0x7, 0, "0x007" },
        { "standard aligned", 0x123, canFormatAligned, "0x2460" },
        { "extended", 0x100 | canExtendedBit, 0, "0x00000100" },
        { "extended aligned", 0x900 | canExtendedBit, canFormatAligned, "0x00004800" },
        { "decimal", 0x123, canFormatDecimal, "291" },
        { "decimal ignores alignment", 0x123, canFormatDecimal | canFormatAligned, "291" },
        { "upper bits ignored", 0xC0000123, 0, "0x123" },
        { "upper-case digits", 0x7AB, 0, "0x7AB" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatCanId(c.id, c.flags), c.text);
    }
}

TEST(CanIdText, Read)
{
    struct Case
    {
        const char* name;
        const char* text;
        std::uint8_t flags;
        bool ok;
        std::uint32_t value;
    };
    // Digits without a prefix are read as hex unless the decimal flag is set. Both b forms would
    // be valid hex digits, yet they are refused as binary.
    const Case cases[] = {
        { "plain hex", "7FF", 0, true, 0x7FF },
        { "0x prefix", "0x1A", 0, true, 0x1A },
        { "dollar prefix", "$800", 0, true, 0x800 },
        { "letter first is hex", "A5", 0, true, 0xA5 },
        { "binary prefix invalid", "0b101", 0, false, 0 },
        { "b prefix invalid", "b1", 0, false, 0 },
        { "decimal", "4096", canFormatDecimal, true, 4096 },
        { "decimal rejects hex letters", "A1", canFormatDecimal, false, 0 },
        { "garbage", "xyz", 0, false, 0 },
        { "empty", "", 0, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of what is expected, so a reader that leaves the flag alone
        // fails.
        bool ok = !c.ok;
        std::uint32_t v = readCanIdNumber(c.text, c.flags, &ok);
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
}

TEST(CanIdText, ParseUndoesAlignment)
{
    bool ok = false;
    // 0x4800 moved down by 3 is 0x900, and the extended bit is added to the result.
    EXPECT_EQ(parseExtendedCanId("0x00004800", canFormatAligned, &ok), 0x900u | canExtendedBit);
    EXPECT_TRUE(ok);
    EXPECT_EQ(parseStandardCanId("0x2460", canFormatAligned, &ok), 0x123u);
    // A number that is too large is cut to its 11 bits, not refused.
    EXPECT_EQ(parseStandardCanId("FFFF", 0, &ok), 0x7FFu);
    // All 29 identifier bits are kept, and the extended bit just above them makes it 0x3FFFFFFF.
    EXPECT_EQ(parseExtendedCanId("FFFFFFFF", 0, &ok), 0x3FFFFFFFu);
}

} // namespace
