// The readers of a number typed into a cell: the whole text must be the number, else nothing is read.
#include "editor/viewdata/internal/number_entry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace editor {
namespace {

// Table-driven checks of three readers that turn cell text into a 32-bit integer, an identifier or
// a double. Each table row holds a text, whether the reader must accept it and the value expected
// then. The output variable starts as 99, which no accepted row expects, so one loop shows both
// that an accepted text is stored and that a refused one leaves the caller's variable alone. The
// readers do not share one syntax: 0x10 is refused as an integer but reads as 16 for the double
// reader.
TEST(NumberEntry, AWholeNumberIsReadAndAnyOtherTextIsNot)
{
    struct Case
    {
        const char* text;
        bool read;
        std::int32_t value;
    };
    // The lowest value is spelled -2147483647 - 1 because the literal 2147483648 does not fit a
    // 32-bit int before the minus applies.
    const Case cases[] = {
        { "42", true, 42 }, { " 42 ", true, 42 }, { "-7", true, -7 }, { "0", true, 0 },
        { "2147483647", true, 2147483647 }, { "-2147483648", true, -2147483647 - 1 },
        { "2147483648", false, 0 }, { "12345678901", false, 0 }, { "", false, 0 }, { " ", false, 0 },
        { "-", false, 0 }, { "abc", false, 0 }, { "4x", false, 0 }, { "x4", false, 0 }, { "1.5", false, 0 },
        { "0x10", false, 0 }, { "+3", false, 0 }, { "1 2", false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        std::int32_t value = 99;
        EXPECT_EQ(ReadEntryInteger(c.text, value), c.read);
        EXPECT_EQ(value, c.read ? c.value : 99) << "a refused text leaves the value";
    }
}

TEST(NumberEntry, AnIdentifierIsReadInItsDisplayForm)
{
    struct Case
    {
        const char* text;
        int mode;
        bool read;
        std::uint32_t value;
    };
    // Mode 2 takes bare digits as hex and mode 1 as decimal, while a 0x prefix means hex in both:
    // C9 is refused in mode 1, yet 0XC9 passes there. 4294967295 is the largest 32-bit value, so
    // 4294967296 is refused instead of wrapping to 0.
    const Case cases[] = {
        { "C9", 2, true, 0xC9 }, { "0xC9", 2, true, 0xC9 }, { "0XC9", 1, true, 0xC9 }, { "c9", 2, true, 0xC9 },
        { "201", 1, true, 201 }, { " 201 ", 1, true, 201 }, { "FFFFFFFF", 2, true, 0xFFFFFFFFu },
        { "4294967295", 1, true, 4294967295u }, { "4294967296", 1, false, 0 }, { "123456789", 2, false, 0 },
        { "C9", 1, false, 0 }, { "0x", 2, false, 0 }, { "0x", 1, false, 0 }, { "G1", 2, false, 0 },
        { "", 2, false, 0 }, { "-1", 1, false, 0 }, { "12ab", 1, false, 0 }, { "0xC9h", 2, false, 0 },
        { "12345678901", 1, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' in mode " + std::to_string(c.mode));
        std::uint32_t value = 99;
        EXPECT_EQ(ReadEntryHexOrDecimal(c.text, c.mode, value), c.read);
        EXPECT_EQ(value, c.read ? c.value : 99u);
    }
}

TEST(NumberEntry, AFloatingPointNumberIsReadWithItsForms)
{
    struct Case
    {
        const char* text;
        bool read;
        double value;
    };
    const Case cases[] = {
        { "2.5", true, 2.5 }, { " -40.5 ", true, -40.5 }, { "1e3", true, 1000 }, { "1/4", true, 0.25 },
        { "0x10", true, 16 }, { "7", true, 7 }, { "", false, 0 }, { "  ", false, 0 }, { "abc", false, 0 },
        { "12abc", false, 0 }, { "1e", false, 0 }, { "2.5 kg", false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        double value = 99;
        EXPECT_EQ(ReadEntryNumber(c.text, value), c.read);
        // Exact comparison is fine here, as 2.5, -40.5 and 0.25 have exact binary forms.
        EXPECT_EQ(value, c.read ? c.value : 99.0);
    }
    EXPECT_EQ(NotANumber().Type(), 190);
    EXPECT_EQ(NotAnInteger().Type(), 191);
}

} // namespace
} // namespace editor
