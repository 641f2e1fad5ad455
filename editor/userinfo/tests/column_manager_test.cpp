/*
 * Checks a column manager through its public calls and the four layout values it stores. Fixed
 * columns come first and one column for each attribute definition follows, so with five fixed
 * columns the third definition is column 7. A display order holds positions among the visible
 * columns, not column numbers, so hiding or removing a column renumbers it. A typical test calls
 * Setup with the column count, the definition ids and default widths, then compares the getters;
 * layout tests store values and call Load first.
 */
#include "editor/userinfo/column_manager.h"

#include "editor/settings/accessors.h"
#include "editor/shell/output.h"
#include "editor/shell/settings.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace editor {
namespace {

namespace reg = platform::registry;

std::vector<std::string> fixedNames(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("F" + std::to_string(i));
    return names;
}

// Column i gets the width base + i, so a width in a result tells which column it came from. The
// layout cases store widths from 50 and pass defaults from 10: { 50, 51, 52, 13 } is three stored
// widths and one default.
std::vector<int> widthsOf(int count, int base)
{
    std::vector<int> widths;
    for (int i = 0; i < count; ++i)
        widths.push_back(base + i);
    return widths;
}

std::vector<int> range(int count)
{
    return widthsOf(count, 0);
}

// A manager with a stored layout as Load would leave it.
struct Stored
{
    std::vector<int> hidden;
    // Positions among the visible columns, from left to right. With columns 2 and 3 of five
    // hidden, { 2, 0, 1 } means columns 4, 0, 1.
    std::vector<int> order;
    std::vector<int> definitions;
    // One width for each column, hidden ones included. The widths less the definitions give the
    // fixed count the layout was stored with.
    std::vector<int> widths;
};

// Goes through the real storage: the values are written to the registry as text and read back with
// Load. The returned manager has not been set up yet; the check against the actual columns happens
// in Setup, which the tests call afterwards.
VSgbColumnManager loaded(const Stored& s, int fixed)
{
    const std::string section = "Test_Layout";
    WriteLayoutValue(section, "HIDDEN", FormatLayoutList(s.hidden), {}, false);
    WriteLayoutValue(section, "ORDER", FormatLayoutList(s.order), {}, false);
    WriteLayoutValue(section, "DEFINITIONS", FormatLayoutList(s.definitions), {}, false);
    WriteLayoutValue(section, "COLUMNWIDTHS", FormatLayoutList(s.widths), {}, false);
    VSgbColumnManager manager(fixedNames(fixed), "mTestColMan");
    manager.Load({}, section, false);
    return manager;
}

// Clearing before a test keeps out values left by an aborted run, clearing after it keeps its own
// out of the next. INI files are not covered, so tests that write one remove it themselves.
class ColumnManager : public ::testing::Test
{
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear() { reg::deleteTree(reg::HKEY_CURRENT_USER, L"Software\\Korvid\\Sigbase++"); }
};

// Parsing stops at the first piece that is not a number and keeps what it has, so "5,x,7," gives
// only 5. Comma and semicolon separate, a blank alone does not: "1 2" ends after 1. Negative
// numbers pass, as the parser knows nothing of column ranges. Formatting puts a comma behind the
// last value too.
TEST(LayoutList, ParseAndFormat)
{
    struct Case
    {
        const char* text;
        std::vector<int> values;
    };
    const Case cases[] = {
        { "0,2,1,", { 0, 2, 1 } },
        { "", {} },
        { "5,x,7,", { 5 } },
        { " 3 ; 4 ;", { 3, 4 } },
        { "-1,2", { -1, 2 } },
        { "1 2", { 1 } },
        { "abc", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseLayoutList(c.text), c.values);
    }
    EXPECT_EQ(FormatLayoutList({ 0, 2, 1 }), "0,2,1,");
    EXPECT_EQ(FormatLayoutList({}), "");
}

// A hidden set with column 0 or a number past the last column is dropped whole and the order
// returns to column order, as it does for an order with a repeated value, a wrong length or a
// position out of range. Stored widths survive these repairs. Another fixed count discards them
// too, because the stored numbers would then mean other columns.
TEST_F(ColumnManager, SetupKeepsOrRepairsTheStoredLayout)
{
    struct Case
    {
        const char* name;
        Stored stored;
        int fixed;
        std::vector<long> ids;
        std::vector<int> hidden;
        std::vector<int> order;
        std::vector<int> widths;
    };
    // In "another fixed count resets", seven widths less two definitions mean five stored fixed
    // columns, but Setup brings six, so all eight columns start again with widths 10 to 17. With
    // two new definitions and column 1 hidden, the visible columns 0 and 2 hold positions 0 and 1,
    // and the new columns take 2 and 3.
    const Case cases[] = {
        { "fits", { { 2, 3 }, { 2, 0, 1 }, {}, widthsOf(5, 50) }, 5, {}, { 2, 3 }, { 2, 0, 1 }, widthsOf(5, 50) },
        { "first column hidden drops the hidden set", { { 0, 3 }, { 0, 1, 2 }, {}, widthsOf(5, 50) }, 5, {}, {},
            range(5), widthsOf(5, 50) },
        { "hidden beyond the last", { { 2, 5 }, { 0, 1, 2 }, {}, widthsOf(5, 50) }, 5, {}, {}, range(5),
            widthsOf(5, 50) },
        { "order with a value twice", { {}, { 0, 1, 1 }, {}, widthsOf(3, 50) }, 3, {}, {}, range(3), widthsOf(3, 50) },
        { "order too short", { {}, { 1, 0 }, {}, widthsOf(3, 50) }, 3, {}, {}, range(3), widthsOf(3, 50) },
        { "order beyond the last", { {}, { 0, 1, 3 }, {}, widthsOf(3, 50) }, 3, {}, {}, range(3), widthsOf(3, 50) },
        { "another fixed count resets", { { 2 }, { 4, 3, 2, 1, 0, 5 }, { 11, 12 }, widthsOf(7, 50) }, 6, { 11, 12 },
            {}, range(8), widthsOf(8, 10) },
        { "nothing stored", {}, 4, {}, {}, range(4), widthsOf(4, 10) },
        { "new definition goes right", { {}, { 1, 0, 2 }, {}, widthsOf(3, 50) }, 3, { 77 }, {}, { 1, 0, 2, 3 },
            { 50, 51, 52, 13 } },
        { "two new definitions with a hidden column", { { 1 }, { 1, 0 }, {}, widthsOf(3, 50) }, 3, { 8, 9 }, { 1 },
            { 1, 0, 2, 3 }, { 50, 51, 52, 13, 14 } },
        { "only definition columns", {}, 0, { 5, 6 }, {}, range(2), widthsOf(2, 10) },
        { "no columns at all", {}, 0, {}, {}, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbColumnManager manager = loaded(c.stored, c.fixed);
        // Goes in as the defaults and comes out as the widths in force.
        std::vector<int> widths = widthsOf(c.fixed + static_cast<int>(c.ids.size()), 10);
        manager.Setup(c.fixed + static_cast<int>(c.ids.size()), c.ids, widths);
        EXPECT_EQ(manager.GetHiddenColumns(), c.hidden);
        EXPECT_EQ(manager.GetDisplayOrder(), c.order);
        EXPECT_EQ(widths, c.widths);
        EXPECT_EQ(manager.GetColumns(), c.widths);
        EXPECT_EQ(manager.GetDefinitions(), c.ids);
    }
}

TEST_F(ColumnManager, AFixedColumnHiddenOnSetupSurvivesTheLayoutRepair)
{
    struct Case
    {
        const char* name;
        Stored stored;
        int setUpBefore; ///< fixed columns of a Setup before the call, 0 for none
        int column;
        int fixed; ///< fixed columns of the Setup after the call
        std::vector<int> hidden;
        std::vector<int> shown; ///< the columns shown, in display order
    };
    // In "stored layout kept" column 2 is hidden, so { 3, 1, 0, 2 } shows columns 4, 1, 0, 3, and
    // hiding column 4 leaves 1, 0, 3. The two waiting cases name a column the present set lacks:
    // the request stays pending until a Setup brings that column.
    const Case cases[] = {
        { "nothing stored", {}, 0, 4, 5, { 4 }, { 0, 1, 2, 3 } },
        { "stored layout kept", { { 2 }, { 3, 1, 0, 2 }, {}, widthsOf(5, 50) }, 0, 4, 5, { 2, 4 }, { 1, 0, 3 } },
        { "already set up", {}, 5, 3, 5, { 3 }, { 0, 1, 2, 4 } },
        { "already hidden", { { 4 }, { 0, 1, 2, 3 }, {}, widthsOf(5, 50) }, 0, 4, 5, { 4 }, { 0, 1, 2, 3 } },
        { "beyond a smaller set", {}, 3, 4, 3, {}, { 0, 1, 2 } },
        { "waits for a larger set", {}, 3, 4, 6, { 4 }, { 0, 1, 2, 3, 5 } },
        { "the first column past the set waits too", {}, 3, 3, 5, { 3 }, { 0, 1, 2, 4 } },
        { "no column", {}, 0, -1, 5, {}, { 0, 1, 2, 3, 4 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbColumnManager manager = loaded(c.stored, c.fixed);
        if (c.setUpBefore) {
            std::vector<int> widths = widthsOf(c.setUpBefore, 10);
            manager.Setup(c.setUpBefore, {}, widths);
        }
        manager.HideFixedColumnOnSetup(c.column);
        std::vector<int> widths = widthsOf(c.fixed, 10);
        manager.Setup(c.fixed, {}, widths);
        EXPECT_EQ(manager.GetHiddenColumns(), c.hidden);
        EXPECT_EQ(manager.GetDisplayColumns(), c.shown);
        // hidden once: the user may show it again and a later Setup leaves it shown
        if (c.hidden.empty() || c.column < 0)
            continue;
        EXPECT_TRUE(manager.ShowColumn(c.column));
        manager.Setup(c.fixed, {}, widths);
        EXPECT_TRUE(manager.IsColumnVisible(c.column));
    }
}

TEST_F(ColumnManager, RemovedDefinitionTakesItsColumn)
{
    struct Case
    {
        const char* name;
        Stored stored;
        std::vector<long> ids;
        std::vector<int> hidden;
        std::vector<int> order;
        std::vector<int> widths;
    };
    // Five fixed columns and four attribute columns (definitions 21 to 24 in columns 5 to 8).
    const std::vector<int> nine = widthsOf(9, 50);
    // Without definition 23 column 7 goes, and width 57 with it. The order { 8, 7, 0, ... } loses
    // position 7 and its 8 becomes 7. A removed column that was hidden held no position, so the
    // order stays as stored. In the last case column 5 goes, and hidden columns 7 and 8 become 6
    // and 7.
    const Case cases[] = {
        { "column 7 of 9", { {}, range(9), { 21, 22, 23, 24 }, nine }, { 21, 22, 24 }, {}, range(8),
            { 50, 51, 52, 53, 54, 55, 56, 58 } },
        { "order kept around the removed column", { {}, { 8, 7, 0, 1, 2, 3, 4, 5, 6 }, { 21, 22, 23, 24 }, nine },
            { 21, 22, 24 }, {}, { 7, 0, 1, 2, 3, 4, 5, 6 }, { 50, 51, 52, 53, 54, 55, 56, 58 } },
        { "hidden column with a visible one behind it", { { 6 }, range(8), { 21, 22, 23, 24 }, nine },
            { 21, 23, 24 }, {}, range(8), { 50, 51, 52, 53, 54, 55, 57, 58 } },
        { "hidden last column", { { 8 }, { 7, 0, 1, 2, 3, 4, 5, 6 }, { 21, 22, 23, 24 }, nine }, { 21, 22, 23 }, {},
            { 7, 0, 1, 2, 3, 4, 5, 6 }, { 50, 51, 52, 53, 54, 55, 56, 57 } },
        { "hidden columns behind move down", { { 7, 8 }, range(7), { 21, 22, 23, 24 }, nine }, { 22, 23, 24 },
            { 6, 7 }, range(6), { 50, 51, 52, 53, 54, 56, 57, 58 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbColumnManager manager = loaded(c.stored, 5);
        std::vector<int> widths = widthsOf(8, 10);
        manager.Setup(8, c.ids, widths);
        EXPECT_EQ(manager.GetHiddenColumns(), c.hidden);
        EXPECT_EQ(manager.GetDisplayOrder(), c.order);
        EXPECT_EQ(widths, c.widths);
    }
}

// Columns 7 and 8 are hidden, but only 7 by a category. Dropping definition 21 removes column 5,
// so they become 6 and 7. The category flag has to move along: left at 7, it would sit on the
// column hidden without a category.
TEST_F(ColumnManager, RemovedColumnBelowHiddenOnesKeepsTheirFlags)
{
    VSgbColumnManager manager = loaded({ {}, range(9), { 21, 22, 23, 24 }, widthsOf(9, 50) }, 5);
    std::vector<int> widths = widthsOf(9, 10);
    manager.Setup(9, { 21, 22, 23, 24 }, widths);
    manager.HideColumn(7, true);
    manager.HideColumn(8, false);
    manager.Setup(8, { 22, 23, 24 }, widths);
    EXPECT_EQ(manager.GetHiddenColumns(), (std::vector<int> { 6, 7 }));
    EXPECT_EQ(manager.GetCategoryHiddenColumns(), std::vector<int> { 6 });
}

TEST_F(ColumnManager, ShowAndHide)
{
    VSgbColumnManager manager(fixedNames(5), "mTestColMan");
    std::vector<int> widths = widthsOf(5, 10);
    manager.Setup(5, {}, widths);
    manager.SetDisplayOrder({ 4, 3, 2, 1, 0 });

    manager.HideColumn(2, false);
    EXPECT_FALSE(manager.IsColumnVisible(2));
    // Column 2 gives up position 2 and the higher positions drop by one, so 4, 3, 2, 1, 0 becomes
    // 3, 2, 1, 0. The visible columns are now 0, 1, 3, 4, which is why position 2 means column 3
    // and column 4 has position 3.
    EXPECT_EQ(manager.GetDisplayOrder(), (std::vector<int> { 3, 2, 1, 0 }));
    EXPECT_EQ(manager.GetDisplayColumns(), (std::vector<int> { 4, 3, 1, 0 }));
    EXPECT_EQ(manager.ColumnFromPosition(2), 3);
    EXPECT_EQ(manager.PositionFromColumn(4), 3);

    EXPECT_TRUE(manager.ShowColumn(2));
    EXPECT_TRUE(manager.IsColumnVisible(2));
    // Column 2 gets position 2 back, which raises 3 and 2 to 4 and 3, but it appears at the right
    // end and not in its former place.
    EXPECT_EQ(manager.GetDisplayOrder(), (std::vector<int> { 4, 3, 1, 0, 2 }));

    std::vector<std::string> trace;
    // Showing a visible column fails, reports a text and leaves the order alone. The previous sink
    // is put back right after the call because the lambda refers to a local vector.
    const DebugOutputSink previous = SetDebugOutputSink([&](const std::string& text) { trace.push_back(text); });
    EXPECT_FALSE(manager.ShowColumn(2));
    SetDebugOutputSink(previous);
    EXPECT_EQ(trace, std::vector<std::string> { "Problem, Column Added !" });
    EXPECT_EQ(manager.GetDisplayOrder(), (std::vector<int> { 4, 3, 1, 0, 2 }));

    // Hidden by a category: showing it leaves it hidden.
    manager.HideColumn(1, true);
    const std::vector<int> order = manager.GetDisplayOrder();
    EXPECT_TRUE(manager.ShowColumn(1));
    EXPECT_FALSE(manager.IsColumnVisible(1));
    EXPECT_TRUE(manager.IsHiddenByCategory(1));
    EXPECT_EQ(manager.GetDisplayOrder(), order);

    // Position 0 is the visible column with the lowest number, column 0, and not the leftmost on
    // screen, which is column 4 at this point.
    manager.HideColumnAt(0);
    EXPECT_FALSE(manager.IsColumnVisible(0));
    EXPECT_FALSE(manager.IsHiddenByCategory(0));
}

TEST_F(ColumnManager, WidthsByVisiblePosition)
{
    VSgbColumnManager manager(fixedNames(4), "mTestColMan");
    std::vector<int> widths = widthsOf(4, 10);
    manager.Setup(4, {}, widths);
    manager.HideColumn(1, false);
    // The three widths go to the visible columns 0, 2 and 3 in column order. Hidden column 1 is
    // passed over and keeps 11; without that skip, 300 would land on it.
    manager.SetColumnWidths({ 100, 300, 400 });
    EXPECT_EQ(manager.GetColumns(), (std::vector<int> { 100, 11, 300, 400 }));
}

// Names need not be unique: a call by name reaches columns 0 and 2 alike. The visibility queries
// answer 1 for visible, 0 for hidden and -1 for an unknown name or definition.
TEST_F(ColumnManager, NamedAndAttributeColumns)
{
    VSgbColumnManager manager({ "Name", "Comment", "Name" }, "mTestColMan");
    std::vector<int> widths = widthsOf(5, 10);
    manager.Setup(5, { 40, 41 }, widths);
    EXPECT_EQ(manager.IsColumnNamedVisible("Name"), 1);
    EXPECT_EQ(manager.IsColumnNamedVisible("Unit"), -1);
    manager.HideColumnsNamed("Name", false);
    EXPECT_EQ(manager.GetHiddenColumns(), (std::vector<int> { 0, 2 }));
    EXPECT_EQ(manager.IsColumnNamedVisible("Name"), 0);
    // A column that is already hidden can still gain the category flag, and from then on showing
    // it by name has no effect.
    manager.HideColumnsNamed("Name", true);
    EXPECT_EQ(manager.GetCategoryHiddenColumns(), (std::vector<int> { 0, 2 }));
    manager.ShowColumnsNamed("Name");
    EXPECT_EQ(manager.IsColumnNamedVisible("Name"), 0);

    EXPECT_EQ(manager.AttributeColumnIndex(41), 4);
    EXPECT_EQ(manager.AttributeColumnIndex(99), -1);
    EXPECT_EQ(manager.GetAttributeColumnVisibility(41), 1);
    EXPECT_TRUE(manager.HideAttributeColumn(41, false));
    EXPECT_EQ(manager.GetAttributeColumnVisibility(41), 0);
    EXPECT_FALSE(manager.IsAttributeColumnHiddenByCategory(41));
    EXPECT_TRUE(manager.HideAttributeColumn(41, true));
    EXPECT_TRUE(manager.IsAttributeColumnHiddenByCategory(41));
    EXPECT_FALSE(manager.HideAttributeColumn(99, true));
    EXPECT_FALSE(manager.ShowAttributeColumn(99));
    EXPECT_EQ(manager.GetAttributeColumnVisibility(99), -1);
    // Definition 40 was visible all along. True means that the definition has a column, unlike
    // ShowColumn, which returns false for a visible one.
    EXPECT_TRUE(manager.ShowAttributeColumn(40));
    EXPECT_EQ(manager.GetAttributeColumnVisibility(40), 1);
}

TEST_F(ColumnManager, RuleHiddenDefinitionsFollowTheRuleAndArriveHidden)
{
    // two fixed columns, definitions 40 and 41 behind them
    VSgbColumnManager manager(fixedNames(2), "mTestColMan");
    std::vector<int> widths = widthsOf(4, 10);
    manager.Setup(4, { 40, 41 }, widths);
    manager.HideAttributeColumn(41, true); // a category hid 41
    // Each call replaces the whole rule set. Definition 40 is hidden at once, while 42 is
    // remembered until Setup lists it.
    manager.SetRuleHiddenDefinitions({ 40, 42 }); // 42 is not listed yet
    EXPECT_EQ(manager.GetAttributeColumnVisibility(40), 0);
    EXPECT_EQ(manager.GetDisplayColumns(), (std::vector<int> { 0, 1 }));

    // 42 arrives hidden, 43 visible at the right
    widths = widthsOf(6, 10);
    manager.Setup(6, { 40, 41, 42, 43 }, widths);
    EXPECT_EQ(manager.GetAttributeColumnVisibility(42), 0);
    EXPECT_EQ(manager.GetAttributeColumnVisibility(43), 1);
    EXPECT_EQ(manager.GetDisplayColumns(), (std::vector<int> { 0, 1, 5 }));

    // the rule lets 40 and 42 go and names 41: the category keeps 41 hidden all the same
    manager.SetRuleHiddenDefinitions({ 41 });
    EXPECT_EQ(manager.GetAttributeColumnVisibility(40), 1);
    EXPECT_EQ(manager.GetAttributeColumnVisibility(42), 1);
    EXPECT_TRUE(manager.IsAttributeColumnHiddenByCategory(41));
    manager.SetRuleHiddenDefinitions({});
    EXPECT_EQ(manager.GetAttributeColumnVisibility(41), 0);
    // Sorted, because the place where released columns return does not matter here.
    std::vector<int> shown = manager.GetDisplayColumns();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<int> { 0, 1, 2, 4, 5 }));
}

// Both names are listed, but HasPlugInColumn answers true only for the one added with true, so
// being listed is not enough for it.
TEST_F(ColumnManager, PlugInColumns)
{
    VSgbColumnManager manager(fixedNames(2), "mTestColMan");
    EXPECT_EQ(manager.AddPlugInColumn("Message(s)", true), 0);
    EXPECT_EQ(manager.AddPlugInColumn("PGN", false), 1);
    EXPECT_EQ(manager.GetPlugInColumnNames(), (std::vector<std::string> { "Message(s)", "PGN" }));
    EXPECT_TRUE(manager.HasPlugInColumn("Message(s)"));
    EXPECT_FALSE(manager.HasPlugInColumn("PGN"));
}

// Makes the same round trip through the registry and then through an INI file. The path is passed
// both times; the last argument decides which storage is used.
TEST_F(ColumnManager, SaveAndLoadBack)
{
    const std::filesystem::path ini = std::filesystem::path(::testing::TempDir()) / "column_layout_test.ini";
    std::filesystem::remove(ini);
    for (bool separately : { false, true }) {
        SCOPED_TRACE(separately ? "INI file" : "registry");
        VSgbColumnManager manager(fixedNames(3), "mTestColMan");
        std::vector<int> widths = { 80, 90, 100, 110 };
        manager.Setup(4, { 7 }, widths);
        manager.HideColumn(2, true);
        manager.SetDisplayOrder({ 2, 0, 1 });
        manager.Save(ini.string(), "View_Test", separately);

        EXPECT_EQ(ReadLayoutValue("View_Test", "HIDDEN", ini.string(), separately), "2,");
        EXPECT_EQ(ReadLayoutValue("View_Test", "ORDER", ini.string(), separately), "2,0,1,");
        EXPECT_EQ(ReadLayoutValue("View_Test", "DEFINITIONS", ini.string(), separately), "7,");
        EXPECT_EQ(ReadLayoutValue("View_Test", "COLUMNWIDTHS", ini.string(), separately), "80,90,100,110,");

        VSgbColumnManager back(fixedNames(3), "mTestColMan");
        back.Load(ini.string(), "View_Test", separately);
        EXPECT_EQ(back.GetHiddenColumns(), std::vector<int> { 2 });
        EXPECT_FALSE(back.IsHiddenByCategory(2)); // flags are not stored
        EXPECT_EQ(back.GetDisplayOrder(), (std::vector<int> { 2, 0, 1 }));
        EXPECT_EQ(back.GetFixedCount(), 3);
        // These differ from all stored widths, so the comparison fails if Setup keeps the
        // defaults.
        std::vector<int> defaults = { 1, 1, 1, 1 };
        back.Setup(4, { 7 }, defaults);
        EXPECT_EQ(defaults, (std::vector<int> { 80, 90, 100, 110 }));
    }
    EXPECT_TRUE(std::filesystem::exists(ini));
    EXPECT_EQ(GetAppProfileString("Views\\View_Test", "ORDER", ""), "2,0,1,");
    std::filesystem::remove(ini);
}

TEST_F(ColumnManager, LongValueIsCut)
{
    WriteLayoutValue("View_Test", "ORDER", std::string(6000, '1'), {}, false);
    EXPECT_EQ(ReadLayoutValue("View_Test", "ORDER", {}, false).size(), 4999u);
}

// From 5000 characters on, a read returns the first 4999 in both storages, while the write still
// reports success.
TEST_F(ColumnManager, ValuesAreKeptUpToTheLayoutBufferLessItsTerminator)
{
    const std::filesystem::path ini = std::filesystem::path(::testing::TempDir()) / "column_layout_cut.ini";
    const struct
    {
        std::size_t written;
        std::size_t read;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 4998, 4998 }, { 4999, 4999 }, { 5000, 4999 }, { 5001, 4999 } };
    for (bool separately : { false, true }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(separately ? "INI file, " : "registry, ") + std::to_string(c.written));
            std::string text(c.written, '5');
            // The first case writes an empty text, on which back() is undefined. Only the last
            // character differs from the rest: with 5000 written, a result that had kept the end
            // would contain the comma.
            if (!text.empty())
                text.back() = ','; // the cut must drop the end, not the start
            ASSERT_TRUE(WriteLayoutValue("View_Cut", "ORDER", text, ini.string(), separately));
            const std::string back = ReadLayoutValue("View_Cut", "ORDER", ini.string(), separately);
            EXPECT_EQ(back.size(), c.read);
            EXPECT_TRUE(back == text.substr(0, c.read)) << "not the start of the written text";
        }
    }
    std::filesystem::remove(ini);
}

} // namespace
} // namespace editor
