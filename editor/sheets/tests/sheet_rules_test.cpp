// The sheets' rules without windows: where Add puts a value description, how a typed cell is judged,
// how the value range of an enumeration is split and when two attribute lists hold the same values.
#include "editor/sheets/sheet_rules.h"

#include "editor/adapters/message_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"

#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

// With a row selected, the step is its value minus the one before it, or 1 if there is none or the
// difference is 0. The step is added until the value is unused: for { 0, 2, 4, 6 } with row 1
// selected the step is 2, 4 and 6 are taken, and 8 goes in at row 2.
TEST(ValueDescriptionSlot, AddStartsAtZeroAppendsOrContinuesTheSelectedStep)
{
    const struct
    {
        const char* name;
        std::vector<std::int32_t> values;
        // Zero-based index of the selected row. Both -1 and an index equal to the number of rows
        // mean no selection.
        int selected;
        std::int32_t value;
        // Where the new row goes: right after the selected one, or at the end without a selection,
        // as row 2 for { 5, 9 }.
        int row;
    } cases[] = {
        { "empty list", {}, -1, 0, 0 },
        { "no selection: first plus one, at the end", { 5, 9 }, -1, 6, 2 },
        { "first row selected: step 1", { 0, 1, 2 }, 0, 3, 1 },
        { "step of the selected row", { 0, 10, 20 }, 1, 20 + 10, 2 },
        { "used values are skipped by the step", { 0, 2, 4, 6 }, 1, 8, 2 },
        { "a selection past the rows counts as none", { 5, 9 }, 2, 6, 2 },
        { "the second row of a value listed twice: step 1, used values skipped", { 1, 1, 2 }, 1, 3, 2 },
        { "a value listed twice at the end", { 0, 4, 4 }, 2, 5, 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VValueDescriptionSlot slot = NextValueDescriptionSlot(c.values, c.selected);
        EXPECT_EQ(slot.value, c.value);
        EXPECT_EQ(slot.row, c.row);
    }
}

// The cell check depends on application settings reached through a global pointer, so each test
// installs its own.
class CellCheck : public ::testing::Test
{
protected:
    void SetUp() override { SetEditorAppSettings(&app); }
    // Runs before the fixture's members are destroyed, so the global pointer never refers to a
    // dead settings object.
    void TearDown() override { SetEditorAppSettings(nullptr); }
    VSgbAppSettings app;
    platform::ui::ScriptedUi ui;
};

TEST_F(CellCheck, ValuesAndDescriptionsAreJudgedByTheirRules)
{
    // A short limit lets the cases sit on both sides of it: 8 characters pass, 9 give 188.
    app.Settings().valueDescriptionLen = 8;
    // 16 is listed so that the text "10" collides under format 2, where it reads as 16, but not
    // under format 1, where it is ten.
    const std::vector<std::int32_t> rows = { 0, 1, 16 };
    const struct
    {
        const char* name;
        // The row being edited. Its present value does not count as taken, so row 1 may be given
        // "1" again while row 0 may not.
        int row;
        int column;
        std::string text;
        int format;
        // 0 accepts the text. For values, 195 means another row has it and 191 that the text is
        // empty or has a refused character. For descriptions, 186 is empty, 188 too long and 192 a
        // double quote or backslash. A column past these two gives 280.
        int code;
    } cases[] = {
        { "own value again", 1, 0, "1", 1, 0 },
        { "value of another row", 0, 0, "1", 1, 195 },
        { "hexadecimal 10 is 16 under format 2", 0, 0, "10", 2, 195 },
        { "decimal 10 is free", 0, 0, "10", 1, 0 },
        { "letters", 0, 0, "1g", 1, 191 },
        { "empty value", 0, 0, "", 1, 191 },
        { "empty description", 0, 1, "", 1, 186 },
        { "exactly the length", 0, 1, "12345678", 1, 0 },
        { "one more than the length", 0, 1, "123456789", 1, 188 },
        { "double quote", 0, 1, "a\"b", 1, 192 },
        { "backslash", 0, 1, "a\\b", 1, 192 },
        { "third column", 0, 2, "x", 1, 280 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckValueDescriptionCell(c.row, c.column, c.text, rows, c.format).Code(), c.code);
    }
}

// A table that lists a value twice: each of the two rows may keep that value, no other row may take it.
TEST_F(CellCheck, ARowOfAValueListedTwiceKeepsItsValue)
{
    const std::vector<std::int32_t> rows = { 1, 1, 2 };
    EXPECT_EQ(CheckValueDescriptionCell(0, 0, "1", rows, 1).Code(), 0);
    EXPECT_EQ(CheckValueDescriptionCell(1, 0, "1", rows, 1).Code(), 0);
    EXPECT_EQ(CheckValueDescriptionCell(2, 0, "1", rows, 1).Code(), 195);
    // Keeping a doubled value gives the row no further freedom: 2 belongs to row 2 and is refused,
    // while the unlisted 3 is accepted.
    EXPECT_EQ(CheckValueDescriptionCell(1, 0, "2", rows, 1).Code(), 195);
    EXPECT_EQ(CheckValueDescriptionCell(1, 0, "3", rows, 1).Code(), 0);
}

// Only the listed rows count: a value just taken off the end of the list is free again, even where
// the list's storage still holds it.
TEST_F(CellCheck, AValueRemovedFromTheEndOfTheRowsIsFree)
{
    std::vector<std::int32_t> rows;
    // Room for four keeps the later push_back from moving the storage, so the slot behind the end
    // is the one that held 7.
    rows.reserve(4);
    rows = { 0, 1 };
    rows.push_back(7);
    EXPECT_EQ(CheckValueDescriptionCell(0, 0, "7", rows, 1).Code(), 195);
    // Only the size shrinks here. A search running one element past the end could still find the 7
    // and refuse it.
    rows.pop_back();
    EXPECT_EQ(CheckValueDescriptionCell(0, 0, "7", rows, 1).Code(), 0);
    // The counterpart: the last row that is still listed must be searched, so 1 stays taken.
    EXPECT_EQ(CheckValueDescriptionCell(0, 0, "1", rows, 1).Code(), 195);
    // Row 2 equals the number of rows, so it has no present value to compare with and must not be
    // looked up in the list.
    EXPECT_EQ(CheckValueDescriptionCell(2, 0, "7", rows, 1).Code(), 0) << "a new row after the last";
}

TEST_F(CellCheck, AValueCellTakesDigitsHexLettersSignsAndBlanksOnly)
{
    // Row 0's own value 0 is the only one a text may repeat: 191 is a refused character.
    const std::vector<std::int32_t> rows = { 0 };
    // Covers both ends of each accepted range, the prefix in both cases, a minus sign, and a space
    // or tab in front.
    for (const char* text : { "0", "9", "A", "F", "a", "f", "0x1a", "0X1A", "-5", " 7", "\t7" }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CheckValueDescriptionCell(0, 0, text, rows, 2).Code(), 0);
    }
    // Mostly the direct ASCII neighbours of accepted characters: "/" and ":" around the digits,
    // "@" and "G" around A to F, "W" and "Y" around X. A plus sign and a line feed are refused
    // although a minus sign and a tab pass.
    for (const char* text : { "/", ":", "@", "G", "`", "g", "W", "Y", "w", "y", ",", ".", "+5", "\n7" }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CheckValueDescriptionCell(0, 0, text, rows, 2).Code(), 191);
    }
}

TEST(ValueDescriptionValue, HexadecimalFormatReadsAndShowsWithPrefix)
{
    EXPECT_EQ(ReadValueDescriptionValue("10", 2), 16);
    EXPECT_EQ(FormatIdValueStd(ReadValueDescriptionValue("10", 2), 2), "0x10");
    // The prefix wins over the format when reading: "0x10" gives 16 even under format 1, which
    // then shows it as plain "16".
    EXPECT_EQ(ReadValueDescriptionValue("0x10", 1), 16);
    EXPECT_EQ(FormatIdValueStd(ReadValueDescriptionValue("0x10", 1), 1), "16");
    // Unreadable text gives 0 and no error, so the result alone cannot tell it from a typed zero.
    EXPECT_EQ(ReadValueDescriptionValue("zz", 1), 0);
}

TEST(ValueRange, SplitsLinesDroppingTheirCarriageReturns)
{
    const struct
    {
        const char* name;
        std::string text;
        std::vector<std::string> values;
    } cases[] = {
        { "empty", "", { "" } },
        { "three lines", "a\r\nb\r\nc", { "a", "b", "c" } },
        { "trailing line end", "a\r\nb\r\n", { "a", "b", "" } },
        { "line feeds alone, as typed", "ab\ncd\n\ne", { "ab", "cd", "", "e" } },
        { "both kinds mixed", "ab\r\ncd\nef", { "ab", "cd", "ef" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // There is one value more than there are line ends: empty text gives one empty value, and
        // two lines that both end in CR LF give three.
        EXPECT_EQ(SplitValueRange(c.text), c.values);
    }
}

// The row's form of a typed value range: each line ends with CR LF, whatever the edit gave, and it
// splits into the typed values.
TEST(ValueRange, TheRowFormEndsEveryLineWithCrLf)
{
    const struct
    {
        const char* name;
        std::string typed;
        std::string row;
    } cases[] = {
        { "empty", "", "" },
        { "one value", "Off", "Off" },
        { "line feeds alone, as typed", "Off\nOn\nAuto", "Off\r\nOn\r\nAuto" },
        { "already CR LF", "Off\r\nOn", "Off\r\nOn" },
        { "mixed", "Off\r\nOn\nAuto\n", "Off\r\nOn\r\nAuto\r\n" },
        { "an empty line first", "\nOn", "\r\nOn" },
        { "empty lines", "a\n\nb", "a\r\n\r\nb" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string row = ValueRangeForRow(c.typed);
        EXPECT_EQ(row, c.row);
        // Adding the carriage returns must not change the values. "Off\r\nOn\nAuto\n" gains two of
        // them, none is doubled, and both forms split into Off, On, Auto and an empty value.
        EXPECT_EQ(SplitValueRange(row), SplitValueRange(c.typed));
    }
}

// A text that fits may fill the width exactly, but a shortened one stays below it. With width 7
// and margin 2, "Delay" needs 5 + 2 = 7 and stays; "Signal" needs 8 and becomes "S...", which
// takes 6, as one more letter would take all 7.
TEST(TrimToWidth, AFittingTextStaysALongOneLosesCharactersForDots)
{
    // one unit per byte, so the cases read as character counts
    const auto width = [](const std::string& text) { return static_cast<int>(text.size()); };
    const struct
    {
        const char* name;
        const char* text;
        // The dots are returned even when this is 0, so the result can be wider than the space
        // given.
        int available;
        const char* expected;
    } cases[] = {
        { "fits exactly with its margin", "Delay", 7, "Delay" },
        { "one too long: only what leaves room for the dots", "Signal", 7, "S..." },
        { "room for the dots only", "Delay", 6, "..." },
        { "no room at all", "Delay", 0, "..." },
        { "empty text", "", 2, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TrimToWidth(c.text, c.available, 2, width), c.expected);
    }
    // a character of several bytes goes as a whole
    EXPECT_EQ(TrimToWidth("ab\xc3\xa9" "cdef", 7, 0, width), "ab...");
}

// Two attribute lists hold the same values when they have as many entries and each pair either has
// no value or equal values.
class SameAttributeValuesTest : public testing::DatabaseFixture
{
};

TEST_F(SameAttributeValuesTest, ListsCompareEntryByEntry)
{
    VSgbDatabase database;
    // M has stored values for both attributes, 5 and 3, while Plain has none and falls back on the
    // defaults.
    ASSERT_EQ(OpenDbc(database,
                  "BU_: N1\nBO_ 100 M: 8 N1\nBO_ 200 Plain: 8 N1\nBA_DEF_ BO_ \"Level\" INT 0 10;\nBA_DEF_ BO_ \"Mode\" INT 0 10;\n"
                  "BA_DEF_DEF_ \"Level\" 1;\nBA_DEF_DEF_ \"Mode\" 1;\nBA_ \"Level\" BO_ 100 5;\nBA_ \"Mode\" BO_ 100 3;\n",
                  "same_values.dbc"),
        0);
    const VSgbAttributeList stored = database.FindMessage("M")->GetAttributeList();
    // The following lines call front() and back(), which need a list that is not empty.
    ASSERT_EQ(stored.size(), 2u);
    ASSERT_NE(stored.front().GetAttrValAd(), nullptr);
    const VSgbAttributeList plain = database.FindMessage("Plain")->GetAttributeList();
    // Changes a copy of the value object, so that the entry in the stored list keeps its 3 to
    // compare against.
    auto* changed = new VAttrValAd(*stored.back().GetAttrValAd());
    // The test's own reference, given back by the Release near the end.
    changed->AddRef();
    ASSERT_LT(changed->SetValue("7").Type(), 120);
    VSgbAttributeList otherValue = stored;
    otherValue.back().SetAttrValAd(changed);
    VSgbAttributeList noValue = stored;
    // Only one side of the pair is without a value now, which counts as a difference.
    noValue.back().SetAttrValAd(nullptr);
    VSgbAttributeList shorter = stored;
    shorter.pop_back();
    const struct
    {
        const char* name;
        // A reference, so the lists above must stay alive and unchanged while the table is used.
        const VSgbAttributeList& edited;
        bool same;
    } cases[] = {
        { "a copy", stored, true },
        { "another value in the last entry", otherValue, false },
        { "the last value taken away", noValue, false },
        { "one entry fewer", shorter, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SameAttributeValues(stored, c.edited), c.same);
        // Compared the other way round too, so the shorter list and the missing value are each met
        // on both sides.
        EXPECT_EQ(SameAttributeValues(c.edited, stored), c.same);
    }
    EXPECT_TRUE(SameAttributeValues(plain, plain)) << "defaults only";
    changed->Release();
    database.Close();
}

} // namespace
} // namespace editor
