// Texts of the number fields: normalising an edit, converting choice entries, matching typed numbers.
#include "editor/controls/number_text.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberText, ReformatEditText)
{
    const struct
    {
        const char* text;
        int current;
        int target;
        bool upper;
        const char* expected; // null: unchanged
    } cases[] = {
        { "0x1F", 10, 10, false, "31" },
        { "31", 10, 16, false, "0x1f" },
        { "31", 10, 16, true, "0x1F" },
        { "0x1f", 16, 10, false, "31" },
        { "1f", 16, 16, true, "0x1F" },
        { "  42", 10, 10, false, "42" },
        { "abc", 10, 10, false, "0" }, // no number reads as 0
        { "xyz", 16, 16, false, "0x0" },
        { "", 10, 10, false, "" },
        { "   ", 16, 16, false, "" },
        { "0x", 10, 16, false, "" },
        { "-5", 10, 10, false, "-5" },
        { "-1", 10, 16, false, "0xffffffffffffffff" },
        { "12abc", 10, 10, false, "12" },
        { "31", 0, 16, false, nullptr }, // no base: no conversion
        { "31", 10, 8, false, nullptr },
        { "", 10, 8, false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.current) + "->" + std::to_string(c.target));
        const std::optional<std::string> result = editor::ReformatNumberText(c.text, c.current, c.target, c.upper);
        if (c.expected) {
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(*result, c.expected);
        } else {
            EXPECT_FALSE(result.has_value());
        }
    }
}

TEST(NumberText, ConvertChoiceEntries)
{
    const struct
    {
        const char* text;
        int current;
        int target;
        int kind;
        bool upper;
        const char* expected; // null: unchanged
    } cases[] = {
        { "5", 10, 16, 2, true, "0x0005" },
        { "200", 10, 16, 2, true, "0x00C8" },
        { "4000", 10, 16, 2, true, "0x0FA0" },
        { "70000", 10, 16, 2, true, "0x11170" },
        { "* (Null Address)", 10, 16, 2, true, nullptr },
        { "10 ms", 10, 16, 0, false, "0xa ms" },
        { "10 ms", 10, 16, 1, false, "0x0a ms" },
        { "0x0a ms", 16, 10, 0, false, "10 ms" },
        { "ff", 16, 10, 0, false, "255" },
        { "0x1F", 10, 10, 0, false, "31" }, // a prefix reads hexadecimal in any base
        { "4294967295", 10, 10, 0, false, "-1" }, // low 32 bits, signed
        { "4294967295", 10, 16, 0, true, "0xFFFFFFFF" },
        { "12-3", 10, 16, 0, true, "0xC" }, // only letters and blanks follow
        { "1:2", 10, 16, 0, true, "0x1" }, // any other character ends the digits
        { "7@", 10, 16, 0, true, "0x7" },
        { "0x1:", 16, 10, 0, false, "1" },
        { "1G", 16, 10, 0, false, "1G" },
        { "", 10, 16, 0, true, nullptr },
        { "5", 0, 16, 0, true, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<std::string> result
            = editor::ConvertItemText(c.text, c.current, c.target, c.kind, c.upper);
        if (c.expected) {
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(*result, c.expected);
        } else {
            EXPECT_FALSE(result.has_value());
        }
    }
}

TEST(NumberText, MatchTypedTextAgainstEntries)
{
    const std::vector<std::string> addresses { "* (Null Address)", "5", "10", "0x1F", "Global", "Zone A" };
    const struct
    {
        const char* typed;
        int mode;
        int base;
        int index;
    } cases[] = {
        { "0x0A", 2, 10, 2 }, // past the entry that is no number
        { "10", 2, 10, 2 },
        { "31", 2, 10, 3 },
        { "1f", 2, 16, 3 },
        { "0x1f", 2, 16, 3 },
        { "* (null address)", 2, 10, 0 }, // equal text, any case
        { "global", 2, 10, 4 },
        { "zone a", 2, 10, 5 }, // every letter from A to Z matches its small one
        { "zo", 1, 10, 5 },
        { "7", 2, 10, -1 },
        { "nothing", 2, 10, -1 },
        { "gl", 1, 10, 4 }, // mode 1: the first entry beginning with the text
        { "0X", 1, 10, 3 },
        { "9", 1, 10, -1 },
        { "5", 0, 10, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(editor::FindMatchingEntry(addresses, c.typed, c.mode, c.base), c.index);
    }
}

// Text that is no number selects no entry by number, not even one whose number is all ones.
TEST(NumberText, TextThatIsNoNumberMatchesNoNumberedEntry)
{
    const std::vector<std::string> entries { "0xFFFFFFFE (Below)", "0xFFFFFFFF (Invalid)", "0 (Off)" };
    EXPECT_EQ(editor::FindMatchingEntry(entries, "nothing", 2, 10), -1);
    EXPECT_EQ(editor::FindMatchingEntry(entries, "zz", 2, 16), -1);
}

TEST(NumberText, ValueDescriptionEntries)
{
    EXPECT_EQ(editor::ValueDescriptionText(31, "Error", 2), "0x1F (Error)");
    EXPECT_EQ(editor::ValueDescriptionText(31, "Error", 0), "31 (Error)");
    EXPECT_EQ(editor::ValueDescriptionText(-2, "Below", 2), "0xFFFFFFFE (Below)");
    EXPECT_EQ(editor::ValueDescriptionText(-2, "Below", 1), "-2 (Below)");
    EXPECT_EQ(editor::ValueDescriptionText(0, "", 2), "0x0 ()");
}

} // namespace
