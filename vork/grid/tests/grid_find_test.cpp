// Type-ahead search by the full key rules, and the reflow grid.
#include "vork/grid/grid_find.h"
#include "vork/model/tests/test_models.h"
#include "vork/widgets/tests/gui_util.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

#include <wx/frame.h>
#include <wx/uiaction.h>

namespace vork::gui::wx::testing {
namespace {

using qor::testing::pumpFor;
using qor::testing::pumpUntil;

struct FindFixture
{
    FindFixture()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "find", wxPoint(40, 40));
        grid = new ModelGrid(frame, wxHSCROLL | wxVSCROLL);
        frame->SetClientSize(wxSize(300, 200));
        grid->SetSize(frame->GetClientSize());
        frame->Show();
        model.reset(new modeltest::ListModel);
        model->fill({ { "Alpha", 1 }, { "beta", 2 }, { "Bravo", 3 }, { "Charlie", 4 } });
        grid->setModel(model.get());
        grid->setSelectionBehavior(1);
        finder.attach(grid);
    }
    ~FindFixture()
    {
        finder.attach(nullptr);
        frame->Destroy();
    }
    /// Presses a key at a time stamp (with modifiers held); true when the controller passed it on.
    bool key(int code, long time, int modifiers = wxMOD_NONE)
    {
        wxKeyEvent e(wxEVT_KEY_DOWN);
        e.m_keyCode = code;
        e.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
        e.SetRawControlDown((modifiers & wxMOD_CONTROL) != 0);
        e.SetAltDown((modifiers & wxMOD_ALT) != 0);
        e.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
        e.SetTimestamp(time);
        e.Skip(false);
        finder.onKeyDown(e);
        return e.GetSkipped();
    }
    int selectedRow() { return grid->selection().isEmpty() ? -1 : grid->selection().at(0).row(); }
    void selectRow(int row) { grid->setSelection(ModelSelection(ModelIndex(row, -1))); }

    wxFrame* frame;
    ModelGrid* grid;
    RefCountedGuardedPtr<modeltest::ListModel> model;
    GridKbdFindController finder;
};

TEST(GridKbdFind, RepeatedLetterStepsThenStops)
{
    FindFixture f;
    f.selectRow(0);
    EXPECT_FALSE(f.key('B', 10000));
    EXPECT_EQ(f.selectedRow(), 1);
    EXPECT_FALSE(f.key('B', 10100));
    EXPECT_EQ(f.selectedRow(), 2);
    EXPECT_FALSE(f.key('B', 10200)); // "BBB": nothing, consumed
    EXPECT_EQ(f.selectedRow(), 2);
    EXPECT_EQ(f.finder.prefix(), String("BBB"));
}

// A letter with Alt or Ctrl held is left to the dialog's mnemonics and shortcuts (Alt+A of an
// "&Add..." button beside the list, Ctrl+C); with Shift it is typed as any letter.
TEST(GridKbdFind, ALetterWithAltOrCtrlIsPassedOnAndWithShiftIsTyped)
{
    const struct
    {
        const char* name;
        int modifiers;
        bool passedOn;
        int row;
    } cases[] = {
        { "Alt+B", wxMOD_ALT, true, 0 },
        { "Ctrl+B", wxMOD_CONTROL, true, 0 },
        { "Ctrl+Alt+B", wxMOD_CONTROL | wxMOD_ALT, true, 0 },
        { "Shift+B", wxMOD_SHIFT, false, 1 },
        { "B", wxMOD_NONE, false, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FindFixture f;
        f.selectRow(0);
        EXPECT_EQ(f.key('B', 10000, c.modifiers), c.passedOn);
        EXPECT_EQ(f.selectedRow(), c.row);
        EXPECT_EQ(f.finder.prefix(), String(c.passedOn ? "" : "B"));
    }
}

TEST(GridKbdFind, PrefixGrowsUntilThePauseSinceTheLastMatch)
{
    struct Step
    {
        int key;
        long time;
        int row;
        const char* prefix;
    };
    const Step steps[] = {
        { 'B', 10000, 1, "B" }, { 'R', 10300, 2, "BR" }, { 'X', 10800, 2, "BRX" }, { 'A', 11300, 2, "BRXA" },
        { 'C', 11900, 3, "C" }, // 1600 ms after the last match: a new text
        { 'H', 13400, 3, "CH" }, // exactly the timeout: the text goes on
        { 'A', 14901, 0, "A" }, // one past it: a new text
    };
    FindFixture f;
    f.selectRow(0);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.prefix);
        f.key(s.key, s.time);
        EXPECT_EQ(f.selectedRow(), s.row);
        EXPECT_EQ(f.finder.prefix(), String(s.prefix));
    }
}

TEST(GridKbdFind, WrapsAndStartsFromTheTopWithoutSelection)
{
    FindFixture f;
    f.selectRow(3);
    f.key('A', 20000);
    EXPECT_EQ(f.selectedRow(), 0);
    f.grid->clearSelection();
    f.key('C', 30000);
    EXPECT_EQ(f.selectedRow(), 3);
    // a text longer than every cell matches nothing
    f.key('H', 30100);
    f.key('A', 30200);
    f.key('R', 30300);
    f.key('L', 30400);
    f.key('I', 30500);
    f.key('E', 30600);
    f.key('S', 30700);
    EXPECT_EQ(f.selectedRow(), 3);
}

// The search starts below the selected row and wraps to the top once, down to the selected row
// itself.
TEST(GridKbdFind, FindWrapsOnceToTheTop)
{
    struct Case
    {
        const char* name;
        int selected; // -1: none
        const char* text;
        bool found;
        int row;
    };
    const Case cases[] = {
        { "below the selection", 0, "B", true, 1 },
        { "wraps to the selected first row", 0, "A", true, 0 },
        { "wraps to the selected last row", 3, "C", true, 3 },
        { "wraps past the selection", 2, "beta", true, 1 },
        { "from the top without a selection", -1, "C", true, 3 },
        { "nothing anywhere", 1, "Z", false, 1 },
    };
    FindFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.selected < 0)
            f.grid->clearSelection();
        else
            f.selectRow(c.selected);
        EXPECT_EQ(f.finder.find(String(c.text)), c.found);
        EXPECT_EQ(f.selectedRow(), c.row);
    }
}

// A name typed on the list as a user types it (through the toolkit, Shift for capitals and '_')
// finds its own row among rows that start alike: the search takes the character typed, not the key
// pressed ("GPSi_" searched "GPSI-", matched nothing from the '_' on, and left the row its first
// letters had stepped to, GPSi_Latitude), and a longer text stays on the row a shorter one found
// while that row still starts with it.
TEST(GridKbdFind, ANameTypedWholeFindsItsOwnRowAmongRowsStartingAlike)
{
    struct Case
    {
        const char* typed;
        const char* found;
    };
    const Case cases[] = {
        { "GPSi_Speed", "GPSi_Speed" }, { "GPSi_Latitude", "GPSi_Latitude" }, { "GPSi_Lo", "GPSi_LongLat" },
        { "Temperature", "Temperature" }, { "Temperature D", "Temperature Difference" }, { "gpsi_c", "GPSi_Course" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FindFixture f;
        f.model->insertRows(4, { { "GPSi_Altitude", 1 }, { "GPSi_Course", 2 }, { "GPSi_Latitude", 3 }, { "GPSi_LongLat", 4 },
            { "GPSi_Longitude", 5 }, { "GPSi_Speed", 6 }, { "Temperature", 7 }, { "Temperature Difference", 8 } });
        f.selectRow(0);
        ASSERT_TRUE(focusForTyping(f.grid->viewport()));
        wxUIActionSimulator sim;
        sim.Text(c.typed);
        const std::string typed = c.typed;
        // every key handled: the controller's text has them all
        ASSERT_TRUE(pumpUntil([&] { return f.finder.prefix().length() == typed.length(); }))
            << vork::toUtf8(f.finder.prefix());
        EXPECT_EQ(vork::toUtf8(f.finder.prefix()).size(), typed.size());
        ASSERT_GE(f.selectedRow(), 0);
        EXPECT_EQ(vork::toUtf8(f.grid->cellText(f.selectedRow(), 0)), c.found);
    }
}

// A letter typed on the first row goes on to the next row starting with it, as on any other row.
TEST(GridKbdFind, ALetterOnTheFirstRowGoesToTheNextRowStartingWithIt)
{
    FindFixture f;
    f.model->insertRows(4, { { "Avocado", 5 } });
    f.selectRow(0);
    EXPECT_TRUE(f.finder.find(String("A")));
    EXPECT_EQ(f.selectedRow(), 4) << "stayed on Alpha";
    EXPECT_TRUE(f.finder.find(String("A")));
    EXPECT_EQ(f.selectedRow(), 0) << "back to the top";
}

TEST(GridKbdFind, OtherKeysPassAndOddCases)
{
    FindFixture f;
    f.selectRow(0);
    for (int code : { WXK_LEFT, WXK_DOWN, WXK_ESCAPE, WXK_BACK, WXK_TAB, WXK_RETURN, WXK_F2 })
        EXPECT_TRUE(f.key(code, 1000)) << code;
    EXPECT_TRUE(f.finder.prefix().empty());
    EXPECT_FALSE(f.key(' ', 1000)); // printable: kept, consumed
    EXPECT_EQ(f.finder.prefix(), String(" "));
    // a clock that went back keeps the text
    f.key('B', 50000);
    EXPECT_EQ(f.selectedRow(), 1);
    f.key('R', 40000);
    EXPECT_EQ(f.finder.prefix(), String("BR"));
    EXPECT_EQ(f.selectedRow(), 2);
    // a dead grid finds nothing
    f.finder.attach(nullptr);
    EXPECT_FALSE(f.finder.find(String("A")));
}

TEST(GridKbdFind, KeyCodesOutsideTheCharacterRangeAreNotTyped)
{
    // a UTF-8 character table, where a lookup past its end can read as printable
    const char* was = std::setlocale(LC_CTYPE, nullptr);
    const std::string previous = was ? was : "C";
    std::setlocale(LC_CTYPE, "C.UTF-8");
    struct Restore
    {
        std::string name;
        ~Restore() { std::setlocale(LC_CTYPE, name.c_str()); }
    } restore { previous };

    FindFixture f;
    f.selectRow(0);
    struct Case
    {
        int code;
        bool typed;
    };
    const Case cases[] = {
        { 31, false },
        { '~', true },
        { 127, false },
        { 256, false },
        { WXK_START, false },
        { WXK_F1, false },
        { WXK_F24, false },
        { WXK_NUMPAD0, false },
        { WXK_LAUNCH_APP2, false },
        { 510, false },
        { 511, false },
        { 1000, false },
        { -1, false },
        { -100, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.code);
        const String before = f.finder.prefix();
        EXPECT_EQ(f.key(c.code, 1000), !c.typed);
        EXPECT_EQ(f.finder.prefix().length(), before.length() + (c.typed ? 1 : 0));
        EXPECT_EQ(f.selectedRow(), 0);
    }
    // the text goes on from where the skipped keys left it
    f.key('b', 300000);
    f.key(WXK_F5, 300001);
    f.key(510, 300002);
    f.key('r', 300003);
    EXPECT_EQ(f.finder.prefix(), String("br"));
    EXPECT_EQ(f.selectedRow(), 2);
}

// Return, with no key held, runs the list's Return action (a dialog's default button) and is taken;
// with a key held, or without an action, it goes on to the grid.
TEST(GridKbdFind, ReturnRunsTheActionWithoutAModifier)
{
    struct Case
    {
        const char* name;
        int code;
        int modifiers;
        bool action;
        int runs;
    };
    const Case cases[] = {
        { "Return", WXK_RETURN, wxMOD_NONE, true, 1 },
        { "keypad Enter", WXK_NUMPAD_ENTER, wxMOD_NONE, true, 1 },
        { "Shift+Return", WXK_RETURN, wxMOD_SHIFT, true, 0 },
        { "Ctrl+Return", WXK_RETURN, wxMOD_CONTROL, true, 0 },
        { "Alt+Return", WXK_RETURN, wxMOD_ALT, true, 0 },
        { "Return without an action", WXK_RETURN, wxMOD_NONE, false, 0 },
        { "Escape", WXK_ESCAPE, wxMOD_NONE, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FindFixture f;
        f.selectRow(2);
        int runs = 0;
        if (c.action)
            f.finder.setReturnAction([&] { ++runs; });
        EXPECT_EQ(f.key(c.code, 1000, c.modifiers), c.runs == 0) << "passed on";
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(f.selectedRow(), 2);
        EXPECT_TRUE(f.finder.prefix().empty());
    }
}

// An action that ends the controller with its list (a dialog closed by Return) is safe.
TEST(GridKbdFind, ReturnMayEndTheController)
{
    FindFixture f;
    auto finder = std::make_unique<GridKbdFindController>();
    finder->attach(f.grid);
    finder->setReturnAction([&] { finder.reset(); });
    wxKeyEvent e(wxEVT_KEY_DOWN);
    e.m_keyCode = WXK_RETURN;
    finder->onKeyDown(e);
    EXPECT_EQ(finder, nullptr);
}

// On tiles every cell is an entry, read left to right and then down: a typed name chooses the first
// tile after the chosen one that starts with it, wrapping once, and the tiles past the last entry
// (empty cells of the last row) are never chosen.
TEST(GridKbdFind, OnTilesTheTypedNameChoosesTheTileInReadingOrder)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tiles", wxPoint(40, 40));
    auto* grid = new ReflowGrid(frame);
    frame->SetClientSize(wxSize(500, 200));
    frame->Show();
    RefCountedGuardedPtr<modeltest::ListModel> model(new modeltest::ListModel);
    // three tiles a row: Zeta Qwil Wumbo / Qwilla Zorb Quan / Wump
    model->fill({ { "Zeta", 0 }, { "Qwil", 1 }, { "Wumbo", 2 }, { "Qwilla", 3 }, { "Zorb", 4 }, { "Quan", 5 }, { "Wump", 6 } });
    grid->setListModel(model.get());
    grid->setTileWidth(100);
    grid->SetSize(wxSize(350 + (grid->GetSize().x - grid->GetClientSize().x), 200));
    ASSERT_TRUE(pumpUntil([&] { return grid->GetClientSize().x == 350; }));
    grid->reflow();
    ASSERT_EQ(grid->columnCount(), 3);
    ASSERT_EQ(grid->rowCount(), 3);
    GridKbdFindController finder;
    finder.attach(grid);
    finder.setTiles(true);
    struct Case
    {
        const char* name;
        int selected; ///< the entry chosen before (-1: none)
        const char* text;
        bool found;
        const char* chosen;
    };
    const Case cases[] = {
        { "none chosen: the first tile", -1, "Q", true, "Qwil" },
        { "across a row", 1, "Qwilla", true, "Qwilla" },
        { "down to the next row", 1, "Q", true, "Qwilla" },
        { "a longer name stays where it still fits", 3, "Qwil", true, "Qwilla" },
        { "in the next column of the row", 3, "Zo", true, "Zorb" },
        { "the last tile", 0, "wump", true, "Wump" },
        { "wraps to the top", 6, "Ze", true, "Zeta" },
        { "wraps onto the chosen tile itself", 5, "Quan", true, "Quan" },
        { "nothing starts with it", 2, "Xy", false, "Wumbo" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.selected < 0)
            grid->clearSelection();
        else
            grid->selectSource(ModelSelection(ModelIndex(c.selected, 0)));
        EXPECT_EQ(finder.find(String(c.text)), c.found);
        const ModelSelection& s = grid->selection();
        ASSERT_EQ(s.size(), 1);
        EXPECT_EQ(vork::toUtf8(grid->cellText(s.at(0).row(), s.at(0).column())), c.chosen);
    }
    finder.attach(nullptr);
    frame->Destroy();
}

TEST(GridKbdFind, TypingOnTheViewport)
{
    FindFixture f;
    ASSERT_TRUE(focusForTyping(f.grid->viewport()));
    wxUIActionSimulator sim;
    sim.Char('c');
    ASSERT_TRUE(pumpUntil([&] { return f.selectedRow() == 3; }));
    sim.Char(WXK_UP); // reaches the grid: the selection moves up
    ASSERT_TRUE(pumpUntil([&] { return f.selectedRow() == 2; }));
}

TEST(ReflowGrid, TilesFlowIntoTheWidthAndKeepTheSelection)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "reflow", wxPoint(40, 40));
    auto* grid = new ReflowGrid(frame);
    frame->SetClientSize(wxSize(500, 200));
    frame->Show();
    RefCountedGuardedPtr<modeltest::ListModel> model(new modeltest::ListModel);
    std::vector<modeltest::Row> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back({ String::Format("item %d", i), i });
    model->fill(rows);
    grid->setListModel(model.get());
    grid->setTileWidth(100);
    auto sizeTo = [&](int width) {
        grid->SetSize(wxSize(width + (grid->GetSize().x - grid->GetClientSize().x), 200));
        pumpUntil([&] { return grid->GetClientSize().x == width; });
        grid->reflow();
    };
    sizeTo(350);
    EXPECT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->cellText(1, 1), String("item 4"));
    grid->selectSource(ModelSelection(ModelIndex(7, 0)));
    EXPECT_TRUE(grid->isCellSelected(2, 1));
    sizeTo(60);
    EXPECT_EQ(grid->columnCount(), 1);
    EXPECT_TRUE(grid->isCellSelected(7, 0));
    sizeTo(450);
    EXPECT_EQ(grid->columnCount(), 4);
    EXPECT_TRUE(grid->isCellSelected(1, 3));
    saveScreenshot(frame, "reflow-grid");
    frame->Destroy();
}

// Column count for each tile width over a fixed client width: as many whole tiles as fit, never
// fewer than one, and one column with tiles one pixel wide when the width is not positive.
TEST(ReflowGrid, ColumnCountForEachTileWidth)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "reflow widths", wxPoint(40, 40));
    auto* grid = new ReflowGrid(frame);
    frame->SetClientSize(wxSize(400, 200));
    frame->Show();
    RefCountedGuardedPtr<modeltest::ListModel> model(new modeltest::ListModel);
    std::vector<modeltest::Row> rows;
    for (int i = 0; i < 5; ++i)
        rows.push_back({ String::Format("t%d", i), i });
    model->fill(rows);
    grid->setListModel(model.get());
    const int width = 60;
    grid->SetSize(wxSize(width + (grid->GetSize().x - grid->GetClientSize().x), 200));
    ASSERT_TRUE(pumpUntil([&] { return grid->GetClientSize().x == width; }));
    struct Case
    {
        const char* name;
        int tile;
        int columns;
        float columnWidth;
    };
    const Case cases[] = {
        { "negative", -4, 1, 1.0f },
        { "zero", 0, 1, 1.0f },
        { "one pixel", 1, 60, 1.0f },
        { "two pixels", 2, 30, 2.0f },
        { "seven", 7, 8, 7.0f },
        { "exact half", 30, 2, 30.0f },
        { "just over half", 31, 1, 31.0f },
        { "exact width", 60, 1, 60.0f },
        { "wider than the grid", 61, 1, 61.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->setTileWidth(c.tile);
        EXPECT_EQ(grid->tileWidth(), c.tile);
        EXPECT_EQ(grid->columnCount(), c.columns);
        EXPECT_EQ(grid->reflowProxy()->columnCount(), c.columns);
        EXPECT_EQ(grid->columnAxis()->count(), c.columns);
        EXPECT_FLOAT_EQ(grid->columnAxis()->uniformSize(), c.columnWidth);
        const int expectRows = (5 + c.columns - 1) / c.columns;
        EXPECT_EQ(grid->rowCount(), expectRows);
        // Item i sits in row i / columns, column i % columns.
        EXPECT_EQ(grid->cellText(4 / c.columns, 4 % c.columns), String("t4"));
    }
    frame->Destroy();
}

} // namespace
} // namespace vork::gui::wx::testing
