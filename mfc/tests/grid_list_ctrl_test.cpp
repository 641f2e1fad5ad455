// The grid lists in a real window: the current cell and its keys, the edit requests, the in-place
// edit box and choice list, and the drawn frame of the current cell.
#include "mfc/grid_list_ctrl.h"

#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using namespace vork::gui::wx::testing;

struct EditRequest
{
    int row;
    int column;
    std::string text;
};

class GridFrame : public testing::Test
{
protected:
    GridFrame()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "grid", wxPoint(40, 40), wxSize(400, 200));
        grid = new editor::CGridListCtrlEx(frame, 1200);
        grid->SetGridStyle();
        grid->SetSize(0, 0, 400, 160);
        other = new wxButton(frame, wxID_ANY, "Other", wxPoint(10, 165), wxSize(80, 30));
        grid->InsertColumn(0, "Name", 110);
        grid->InsertColumn(1, "Id", 80);
        grid->InsertColumn(2, "Comment", 150);
        const char* rows[][3] = { { "Engine", "0x100", "front" }, { "Brake", "0x200", "rear axle" }, { "Door", "0x300", "" } };
        for (int r = 0; r < 3; ++r) {
            grid->InsertItem(r, rows[r][0]);
            grid->SetItemText(r, 1, rows[r][1]);
            grid->SetItemText(r, 2, rows[r][2]);
        }
        grid->SetItemState(1, editor::LVIS_FOCUSED | editor::LVIS_SELECTED, editor::LVIS_FOCUSED | editor::LVIS_SELECTED);
        grid->onBeginLabelEdit = [this](int row, int column, const std::string& text) {
            begins.push_back({ row, column, text });
        };
        grid->onEndLabelEdit = [this](int row, int column, const std::string* text) {
            ends.push_back({ row, column, text ? *text : "<null>" });
        };
        frame->Show();
        pumpUntil([this] { return grid->IsShownOnScreen(); });
    }
    ~GridFrame() override
    {
        grid->onBeginLabelEdit = nullptr;
        grid->onEndLabelEdit = nullptr;
        frame->Destroy();
    }

    wxFrame* frame;
    editor::CGridListCtrlEx* grid;
    wxButton* other;
    std::vector<EditRequest> begins;
    std::vector<EditRequest> ends;
};

TEST_F(GridFrame, LeftAndRightMoveTheCurrentCellWithinTheColumns)
{
    EXPECT_EQ(grid->GetCurColumn(), -1);
    EXPECT_EQ(grid->GetFocusedRow(), 1);
    const struct
    {
        int key;
        int column;
    } keys[] = { { WXK_LEFT, -1 }, { WXK_RIGHT, 0 }, { WXK_RIGHT, 1 }, { WXK_RIGHT, 2 }, { WXK_RIGHT, 2 },
        { WXK_LEFT, 1 }, { WXK_LEFT, 0 }, { WXK_LEFT, -1 }, { WXK_LEFT, -1 } };
    for (const auto& k : keys) {
        EXPECT_TRUE(grid->HandleGridKey(k.key));
        EXPECT_EQ(grid->GetCurColumn(), k.column);
    }
    // F2 asks nothing without a current cell, and the key goes on
    EXPECT_FALSE(grid->HandleGridKey(WXK_F2));
    EXPECT_TRUE(begins.empty());

    // the keys of the keyboard reach the grid
    ASSERT_TRUE(focusForTyping(grid->viewport()));
    wxUIActionSimulator sim;
    sim.Char(WXK_RIGHT);
    sim.Char(WXK_RIGHT);
    ASSERT_TRUE(pumpUntil([this] { return grid->GetCurColumn() == 1; }));
    sim.Char(WXK_F2);
    ASSERT_TRUE(pumpUntil([this] { return !begins.empty(); }));
    EXPECT_EQ(begins[0].row, 1);
    EXPECT_EQ(begins[0].column, 1);
    EXPECT_EQ(begins[0].text, "0x200");
}

// With the edit gestures on, the keys of the keyboard and the mouse start an edit: F2 and Return of
// the focused row, a typed character (which becomes the box's text, Shift giving its capital), a
// double click, and a second click on the current cell once its button is up; the column is the
// gestures' own while none is current. Keys with Ctrl or Alt start nothing; without the gestures
// Return and typed characters start nothing either.
TEST_F(GridFrame, TheEditGesturesStartAnEditOfTheirColumn)
{
    grid->onBeginLabelEdit = [this](int row, int column, const std::string& text) {
        begins.push_back({ row, column, text });
        grid->StartCellEdit(row, column, text);
    };
    grid->onEndLabelEdit = [this](int, int, const std::string*) { grid->EndListLabelEdit(); };
    ASSERT_TRUE(focusForTyping(grid->viewport()));
    wxUIActionSimulator sim;
    const auto closeBox = [&] {
        grid->EndListLabelEdit();
        grid->viewport()->SetFocus();
        pumpFor(50);
    };
    // without the gestures
    sim.Char(WXK_RETURN);
    sim.Char('x');
    pumpFor(200);
    EXPECT_TRUE(begins.empty());

    grid->SetEditGestures(2, true);
    struct Key
    {
        const char* name;
        int key;
        int modifiers;
        bool starts;
        const char* boxText; ///< null: the cell's own
    };
    const Key keys[] = {
        { "F2", WXK_F2, wxMOD_NONE, true, nullptr },
        { "Return", WXK_RETURN, wxMOD_NONE, true, nullptr },
        { "a letter", 'q', wxMOD_NONE, true, "q" },
        { "a capital", 'q', wxMOD_SHIFT, true, "Q" },
        { "a digit", '7', wxMOD_NONE, true, "7" },
        { "Ctrl and a letter", 'q', wxMOD_CONTROL, false, nullptr },
        { "Alt and a letter", 'q', wxMOD_ALT, false, nullptr },
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        begins.clear();
        sim.Char(k.key, k.modifiers);
        pumpUntil([&] { return !begins.empty(); }, k.starts ? 2000 : 300);
        ASSERT_EQ(begins.size(), k.starts ? 1u : 0u);
        if (!k.starts)
            continue;
        EXPECT_EQ(begins[0].row, 1);
        EXPECT_EQ(begins[0].column, 2) << "the gestures' column";
        ASSERT_NE(grid->GetInPlaceEdit(), nullptr);
        EXPECT_EQ(grid->GetInPlaceEdit()->GetValue().utf8_string(), k.boxText ? k.boxText : "rear axle");
        closeBox();
    }

    // the mouse: a double click on another row edits that row at once; a first click on a row
    // only selects it, a second one opens the box after the release
    const auto at = [&](int row, int column) {
        const wxRect cell = grid->CellClientRect(row, column);
        return grid->viewport()->ClientToScreen(cell.GetPosition() + wxPoint(8, cell.height / 2));
    };
    begins.clear();
    sim.MouseMove(at(0, 1));
    pumpFor(100);
    sim.MouseDblClick();
    ASSERT_TRUE(pumpUntil([&] { return !begins.empty(); }, 2000)) << "a double click starts nothing";
    EXPECT_EQ(begins[0].row, 0);
    EXPECT_EQ(begins[0].column, 2);
    closeBox();
    grid->SetEditGestures(2, false);
    begins.clear();
    sim.MouseMove(at(2, 1));
    pumpFor(100);
    sim.MouseClick();
    pumpFor(700);
    EXPECT_TRUE(begins.empty()) << "the first click on a row started an edit";
    sim.MouseClick();
    ASSERT_TRUE(pumpUntil([&] { return !begins.empty(); }, 2000)) << "the second click starts nothing";
    EXPECT_EQ(begins[0].row, 2);
    EXPECT_EQ(begins[0].column, 1) << "the current cell's column";
    ASSERT_NE(grid->GetInPlaceEdit(), nullptr);
    EXPECT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == grid->GetInPlaceEdit(); }, 1000)) << "the box lost the focus";
    pumpFor(300);
    EXPECT_NE(grid->GetInPlaceEdit(), nullptr) << "the box closed by itself";
    closeBox();
}

TEST_F(GridFrame, WithReorderedColumnsTheEditFollowsTheDisplayPosition)
{
    grid->SetColumnOrderArray({ 2, 0, 1 });
    EXPECT_EQ(grid->ColumnAtPosition(0), 2);
    EXPECT_EQ(grid->ColumnPositionOf(1), 2);
    EXPECT_EQ(grid->GetColumnWidth(2), 150); // widths stay with their columns
    grid->SetCurColumn(0);
    grid->HandleGridKey(WXK_F2);
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0].column, 2);
    EXPECT_EQ(begins[0].text, "rear axle");
    // the cell's rectangle is where the column is shown
    EXPECT_EQ(grid->CellClientRect(1, 2).x, grid->CellClientRect(1, 0).x - 150);
}

// Scrolling a column into view in a list narrower than its columns: a column right of the view
// brings in its whole cell (as much as fits), one left of it scrolls back, and numbers that name no column (below 0,
// the column count and beyond) leave the view where it is; with reordered columns the column is
// found where it is shown.
TEST_F(GridFrame, ScrollColumnIntoViewBringsInTheWholeColumnAndIgnoresOthers)
{
    grid->SetSize(0, 0, 140, 160);
    pumpUntil([this] { return grid->viewport()->GetClientSize().x <= 140; });
    const int viewWidth = grid->viewport()->GetClientSize().x;
    ASSERT_LT(viewWidth, 150);
    ASSERT_EQ(grid->viewStartPixels().x, 0);
    // as much of the cell as the view can hold is in it (the whole cell when it is narrower)
    auto fullyShown = [&](int column) {
        const wxRect cell = grid->CellClientRect(1, column);
        const int visible = std::min(cell.x + cell.width, viewWidth) - std::max(cell.x, 0);
        return visible == std::min(cell.width, viewWidth);
    };
    struct Step
    {
        const char* name;
        std::vector<int> order; // empty: as inserted
        int column;
        bool stays; // the view does not move
        int shown; // -1: none checked; else the column that must be fully shown
    };
    const Step steps[] = {
        { "the column count from the left", {}, 3, true, -1 },
        { "far beyond from the left", {}, 99, true, -1 },
        { "the last column", {}, 2, false, 2 },
        { "below 0", {}, -1, true, -1 },
        { "the first column", {}, 0, false, 0 },
        { "the column count again", {}, 3, true, -1 },
        { "reordered: the column shown last", { 2, 0, 1 }, 1, false, 1 },
        { "reordered: the column shown first", { 2, 0, 1 }, 2, false, 2 },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (!s.order.empty())
            grid->SetColumnOrderArray(s.order);
        const wxPoint before = grid->viewStartPixels();
        grid->ScrollColumnIntoView(s.column);
        if (s.stays)
            EXPECT_EQ(grid->viewStartPixels(), before);
        else
            EXPECT_NE(grid->viewStartPixels(), before);
        if (s.shown >= 0) {
            EXPECT_TRUE(fullyShown(s.shown));
        }
    }
}

TEST_F(GridFrame, ASecondClickInTheSameColumnAsksForAnEdit)
{
    grid->HandleCellClick(1, 2); // the first click only notes the column
    EXPECT_TRUE(begins.empty());
    grid->HandleCellClick(1, 1);
    EXPECT_TRUE(begins.empty());
    grid->HandleCellClick(1, 1);
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0].column, 1);
    grid->HandleCellClick(0, 1); // a row without the focus
    EXPECT_EQ(begins.size(), 1u);
}

TEST_F(GridFrame, TheEditBoxReportsItsTextOrNullWhenEscaped)
{
    ASSERT_TRUE(focusForTyping(grid->viewport()));
    ASSERT_FALSE(grid->StartCellEdit(1, 2, "rear axle"));
    editor::CInPlaceEdit* edit = grid->GetInPlaceEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetId(), editor::kInPlaceControlId);
    const wxRect cell = grid->CellClientRect(1, 2);
    EXPECT_EQ(edit->GetPosition(), wxPoint(cell.x + 4, cell.y));
    ASSERT_TRUE(pumpUntil([edit] { return wxWindow::FindFocus() == edit; }));
    ends.clear();
    wxUIActionSimulator sim;
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(pumpUntil([this] { return !ends.empty(); }));
    EXPECT_EQ(ends[0].text, "<null>");
    grid->EndListLabelEdit();
    ends.clear();
    EXPECT_EQ(grid->GetInPlaceEdit(), nullptr);

    // this grid's box keeps its text when the focus goes to another window
    grid->StartCellEdit(0, 0, "Engine");
    edit = grid->GetInPlaceEdit();
    ASSERT_TRUE(pumpUntil([edit] { return wxWindow::FindFocus() == edit; }));
    edit->ChangeValue("Motor");
    other->SetFocus();
    ASSERT_TRUE(pumpUntil([this] { return !ends.empty() && ends.back().text == "Motor"; }));
    EXPECT_EQ(ends.back().row, 0);
    grid->EndListLabelEdit();
}

TEST_F(GridFrame, ScrollingEndsTheEdit)
{
    for (int r = 3; r < 40; ++r)
        grid->InsertItem(r, "row " + std::to_string(r));
    ASSERT_TRUE(focusForTyping(grid->viewport()));
    grid->StartCellEdit(1, 0, "Brake");
    editor::CInPlaceEdit* edit = grid->GetInPlaceEdit();
    ASSERT_TRUE(pumpUntil([edit] { return wxWindow::FindFocus() == edit; }));
    ends.clear();
    grid->ensureCellVisible(39, 0);
    ASSERT_TRUE(pumpUntil([this] { return !ends.empty(); }));
    EXPECT_EQ(ends.back().text, "Brake"); // this grid's box keeps its text when the list takes the focus
    grid->EndListLabelEdit();
}

TEST_F(GridFrame, TheEditBoxGrowsWithItsTextUpToTheListsEdge)
{
    grid->StartCellEdit(2, 1, "");
    editor::CInPlaceEdit* edit = grid->GetInPlaceEdit();
    const int start = edit->GetSize().x;
    edit->ChangeValue(std::string(120, 'W'));
    edit->FitToText();
    EXPECT_GT(edit->GetSize().x, start);
    EXPECT_LE(edit->GetRect().GetRight() + 1, grid->viewport()->GetClientSize().x - 2);
    grid->EndListLabelEdit();
}

TEST_F(GridFrame, TheEditBoxTakesItsTextsSizePlusFive)
{
    grid->StartCellEdit(1, 1, "");
    editor::CInPlaceEdit* edit = grid->GetInPlaceEdit();
    ASSERT_NE(edit, nullptr);
    const wxRect start = edit->GetRect();
    wxClientDC dc(edit);
    dc.SetFont(edit->GetFont());
    // a text a little wider than the box, of two lines, far from the list's edges
    std::string line = "W";
    while (dc.GetTextExtent(line).x + 5 <= start.width + 10)
        line += "W";
    const std::string text = line + "\n" + line;
    ASSERT_LT(start.x + dc.GetTextExtent(line).x + 5, grid->viewport()->GetClientSize().x - 2);
    edit->ChangeValue(text);
    edit->FitToText();
    const wxSize extent = dc.GetMultiLineTextExtent(text);
    EXPECT_EQ(edit->GetRect().x, start.x);
    EXPECT_EQ(edit->GetRect().y, start.y);
    EXPECT_EQ(edit->GetSize().x, extent.x + 5);
    if (start.y + extent.y + 5 < grid->viewport()->GetClientSize().y - 2) {
        EXPECT_EQ(edit->GetSize().y, extent.y + 5);
    }
    // a shorter text leaves the box as it is
    edit->ChangeValue("W");
    edit->FitToText();
    EXPECT_EQ(edit->GetSize().x, extent.x + 5);
    grid->EndListLabelEdit();
}

TEST_F(GridFrame, MoreLinesThanTheListHoldsGiveTheEditBoxItsScrollBar)
{
    const struct
    {
        const char* name;
        int lines;
        bool scrollBar;
    } cases[] = {
        { "two lines", 2, false },
        { "more lines than fit", 60, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid->StartCellEdit(1, 1, "");
        editor::CInPlaceEdit* edit = grid->GetInPlaceEdit();
        ASSERT_NE(edit, nullptr);
        const int top = edit->GetRect().y;
        std::string text = "line 1";
        for (int line = 2; line <= c.lines; ++line)
            text += "\nline " + std::to_string(line);
        edit->ChangeValue(text);
        edit->SetInsertionPointEnd();
        edit->FitToText();
        EXPECT_EQ(edit->HasVerticalScrollBar(), c.scrollBar);
        EXPECT_EQ(edit->GetRect().y, top);
        const int bottom = grid->viewport()->GetClientSize().y - 2;
        if (c.scrollBar) {
            EXPECT_EQ(edit->GetRect().GetBottom() + 1, bottom) << "as high as the list lets it";
            // the box scrolls towards the caret on the last line: the first line goes above the top
            // (where the last line then stands depends on when the toolkit lays the lines out: in loaded
            // runs it stopped short by the box's earlier height)
            EXPECT_EQ(edit->GetInsertionPoint(), edit->GetLastPosition());
            ASSERT_TRUE(pumpUntil([edit] {
                const wxPoint last = edit->PositionToCoords(edit->GetLastPosition());
                return last.y >= 0 && edit->PositionToCoords(0).y < -edit->GetClientSize().y;
            }));
            saveScreenshot(edit, "grid-list-multi-line-edit");
        } else {
            EXPECT_LT(edit->GetRect().GetBottom() + 1, bottom);
            EXPECT_GE(edit->GetRect().height, 2 * edit->GetCharHeight());
            saveScreenshot(edit, "grid-list-two-line-edit");
        }
        grid->EndListLabelEdit();
    }
}

TEST_F(GridFrame, ChoiceListsShowUpToTenLinesBelowTheCell)
{
    const wxRect row(0, 40, 300, 20);
    const struct
    {
        int choices;
        int rows;
    } cases[] = { { 20, 11 }, { 3, 5 }, { 9, 11 }, { 0, 2 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choices);
        const wxRect rect = editor::ChoiceListRect(row, 100, 80, 400, c.choices);
        EXPECT_EQ(rect.height, c.rows * 20);
        EXPECT_EQ(rect.x, 104);
        EXPECT_EQ(rect.width, 77);
    }
    EXPECT_EQ(editor::ChoiceListRect(row, 350, 80, 400, 1).GetRight() + 1, 400);

    ASSERT_TRUE(focusForTyping(grid->viewport())); // the frame active, the pointer over the list
    editor::CInPlaceList* list = grid->StartCellChoice(1, 2, { "front", "rear axle", "middle" }, "rear axle");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSelection(), 1);
    EXPECT_EQ(list->GetCount(), 3u);
    EXPECT_EQ(grid->StartCellChoice(7, 2, { "x" }, "x"), nullptr);
    grid->SetColumnWidth(1, 8);
    EXPECT_EQ(grid->StartCellChoice(1, 1, { "x" }, "x"), nullptr);
    ASSERT_TRUE(pumpUntil([list] { return wxWindow::FindFocus() != nullptr && (wxWindow::FindFocus() == list || list->IsDescendant(wxWindow::FindFocus())); }));
    ends.clear();
    wxUIActionSimulator sim;
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(pumpUntil([this] { return !ends.empty(); }));
    EXPECT_EQ(ends[0].text, "<null>");
}

// A choice list opens on a cell of the list at least ten pixels wide; a text that is none of the
// choices selects no entry.
TEST_F(GridFrame, ChoiceListsOpenOnCellsOfTenPixelsOrMore)
{
    const struct
    {
        const char* name;
        int row;
        int column;
        int width; // of column 1 first
        const char* current;
        int selection; // -2: no list
    } cases[] = {
        { "last cell", 2, 2, 80, "b", 1 },
        { "first cell", 0, 0, 80, "a", 0 },
        { "ten pixels", 1, 1, 10, "a", 0 },
        { "nine pixels", 1, 1, 9, "a", -2 },
        { "text of no choice", 1, 1, 80, "c", wxNOT_FOUND },
        { "empty text", 1, 1, 80, "", wxNOT_FOUND },
        { "row past the end", 3, 0, 80, "a", -2 },
        { "row before the start", -1, 0, 80, "a", -2 },
        { "column past the end", 0, 3, 80, "a", -2 },
        { "column before the start", 0, -1, 80, "a", -2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetColumnWidth(1, c.width);
        editor::CInPlaceList* list = grid->StartCellChoice(c.row, c.column, { "a", "b" }, c.current);
        if (c.selection == -2) {
            EXPECT_EQ(list, nullptr);
            continue;
        }
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetSelection(), c.selection);
        EXPECT_EQ(list->GetCount(), 2u);
        editor::CloseInPlaceWindow(list);
        pumpFor(20);
    }
}

TEST_F(GridFrame, TheCellComboReportsTheChosenEntryAndItsData)
{
    struct End
    {
        int row;
        int column;
        std::string text;
        std::intptr_t data;
    };
    std::vector<End> ended;
    const auto open = [&](bool choose) {
        auto* combo = new editor::CComboInListView(grid, 2, 1, { "0x100", "0x300", "0x7FF" }, grid->CellClientRect(2, 1));
        combo->SetEntryData(1, 77);
        combo->onEndEdit = [&ended](int row, int column, const std::string* text, std::intptr_t data) {
            ended.push_back({ row, column, text ? *text : "<null>", data });
        };
        EXPECT_EQ(combo->GetSelection(), wxNOT_FOUND); // nothing chosen when it opens
        if (choose)
            combo->SetSelection(1);
        return combo;
    };
    ASSERT_TRUE(focusForTyping(grid->viewport()));

    // closed without a choice: nothing is reported, the window goes
    wxWeakRef<editor::CComboInListView> unchosen(open(false));
    ASSERT_TRUE(pumpUntil([&] { return unchosen && wxWindow::FindFocus() == unchosen.get(); }));
    other->SetFocus();
    ASSERT_TRUE(pumpUntil([&] { return !unchosen; }));
    EXPECT_TRUE(ended.empty());

    editor::CComboInListView* chosen = open(true);
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == chosen; }));
    other->SetFocus();
    ASSERT_TRUE(pumpUntil([&] { return ended.size() == 1; }));
    EXPECT_EQ(ended[0].row, 2);
    EXPECT_EQ(ended[0].column, 1);
    EXPECT_EQ(ended[0].text, "0x300");
    EXPECT_EQ(ended[0].data, 77);

    // Escape after choosing: a null text, but the entry's data
    ASSERT_TRUE(focusForTyping(grid->viewport()));
    editor::CComboInListView* escaped = open(true);
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == escaped; }));
    wxUIActionSimulator sim;
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(pumpUntil([&] { return ended.size() == 2; }));
    EXPECT_EQ(ended[1].text, "<null>");
    EXPECT_EQ(ended[1].data, 77);
}

TEST_F(GridFrame, TheCurrentCellIsFramedOnTheButtonFace)
{
    grid->SetCurColumn(1);
    grid->viewport()->Refresh();
    grid->viewport()->Update();
    pumpFor(100);
    const wxImage image = grid->bufferImage().ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    saveImage(image, "grid-list-current-cell");
    EXPECT_EQ(compareGolden(image, "grid_list_current_cell.png", 8), "");
}

} // namespace

namespace {

class GridViewFrame : public testing::Test
{
protected:
    GridViewFrame()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "grid view", wxPoint(40, 40), wxSize(400, 200));
        view = new editor::CGridListView(frame, 1210);
        view->SetSize(0, 0, 400, 160);
        other = new wxButton(frame, wxID_ANY, "Other", wxPoint(10, 165), wxSize(80, 30));
        view->InsertColumn(0, "Name", 120);
        view->InsertColumn(1, "Value", 120);
        view->InsertItem(0, "Speed");
        view->SetItemText(0, 1, "12");
        view->InsertItem(1, "Gear");
        view->SetItemText(1, 1, "3");
        view->SetItemState(0, editor::LVIS_FOCUSED | editor::LVIS_SELECTED, editor::LVIS_FOCUSED | editor::LVIS_SELECTED);
        view->onBeginLabelEdit = [this](int row, int column, const std::string& text) {
            begins.push_back({ row, column, text });
        };
        view->onEndLabelEdit = [this](int row, int column, const std::string* text) {
            ends.push_back({ row, column, text ? *text : "<null>" });
        };
        frame->Show();
        pumpUntil([this] { return view->IsShownOnScreen(); });
    }
    ~GridViewFrame() override
    {
        view->onBeginLabelEdit = nullptr;
        view->onEndLabelEdit = nullptr;
        frame->Destroy();
    }

    wxFrame* frame;
    editor::CGridListView* view;
    wxButton* other;
    std::vector<EditRequest> begins;
    std::vector<EditRequest> ends;
};

TEST_F(GridViewFrame, ASlowSecondClickOnTheCurrentCellStartsTheEdit)
{
    view->HandleCellClick(0, 1, true, false); // makes column 1 current
    EXPECT_EQ(view->GetCurColumn(), 1);
    EXPECT_FALSE(view->IsEditTimerRunning());
    view->HandleCellClick(1, 1, false, false); // a row without the focus
    EXPECT_FALSE(view->IsEditTimerRunning());
    view->HandleCellClick(0, 1, true, false);
    EXPECT_TRUE(view->IsEditTimerRunning());
    EXPECT_TRUE(begins.empty());
    ASSERT_TRUE(pumpUntil([this] { return !begins.empty(); })); // after the double-click time
    EXPECT_EQ(begins[0].row, 0);
    EXPECT_EQ(begins[0].column, 1);
    EXPECT_EQ(begins[0].text, "12");
    EXPECT_FALSE(view->IsEditTimerRunning());

    // a double click stops the timer: no edit
    view->HandleCellClick(0, 1, true, false);
    EXPECT_TRUE(view->StopEditTimer());
    pumpFor(700);
    EXPECT_EQ(begins.size(), 1u);
}

// A view whose cell presses a test can place at an exact point.
class PressableView : public editor::CGridListView
{
public:
    using CGridListView::CGridListView;
    void press(int row, int column, int x)
    {
        vork::gui::wx::GridCellEvent event;
        event.row = row;
        event.column = column;
        event.position = wxPoint(x, cellRect(row, column).y + 2);
        onCellMouseDown(event);
    }
};

TEST(InPlaceWindow, ClosingHidesAtOnceAndDeletesAfterTheEvent)
{
    editor::CloseInPlaceWindow(nullptr); // nothing to close

    auto* frame = new wxFrame(nullptr, wxID_ANY, "in-place window", wxPoint(40, 40), wxSize(300, 120));
    wxWeakRef<wxWindow> box = new wxTextCtrl(frame, wxID_ANY, "12", wxPoint(10, 10), wxSize(100, 24));
    wxWeakRef<wxWindow> kept = new wxTextCtrl(frame, wxID_ANY, "3", wxPoint(10, 40), wxSize(100, 24));
    frame->Show();
    ASSERT_TRUE(pumpUntil([&box] { return box->IsShownOnScreen(); }));
    editor::CloseInPlaceWindow(box.get());
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->IsShown());
    ASSERT_TRUE(pumpUntil([&box] { return !box; }));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->IsShown());
    frame->Destroy();
}

TEST(GridViewPress, ASecondPressInTheFirstColumnCountsOnlyOnTheLabel)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "grid view press", wxPoint(40, 40), wxSize(400, 200));
    auto* view = new PressableView(frame, 1211);
    view->SetSize(0, 0, 400, 160);
    view->InsertColumn(0, "Name", 160);
    view->InsertColumn(1, "Value", 120);
    view->InsertItem(0, "Speed");
    view->SetItemText(0, 1, "12");
    view->InsertItem(1, "Gear");
    view->SetItemText(1, 1, "3");
    frame->Show();
    ASSERT_TRUE(pumpUntil([view] { return view->IsShownOnScreen(); }));

    // The label ends where its text does; a margin of 8 pixels after it still counts.
    wxClientDC dc(view);
    dc.SetFont(view->GetFont());
    const int labelEnd = view->cellRect(0, 0).x + dc.GetTextExtent("Speed").x;
    const int gearEnd = view->cellRect(1, 0).x + dc.GetTextExtent("Gear").x;
    const int valueX = view->cellRect(0, 1).x;
    ASSERT_LT(labelEnd + 40, valueX);

    const struct
    {
        const char* name;
        int row;
        int column;
        int x;
        bool timer;
    } cases[] = {
        { "start of the label", 0, 0, view->cellRect(0, 0).x + 1, true },
        { "inside the label", 0, 0, labelEnd - 2, true },
        { "last pixel of the margin", 0, 0, labelEnd + 7, true },
        { "just past the margin", 0, 0, labelEnd + 8, false },
        { "far past the label", 0, 0, labelEnd + 40, false },
        { "second column past its text", 0, 1, valueX + 100, true },
        { "row without the focus", 1, 0, gearEnd - 2, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->StopEditTimer();
        view->SetItemState(1, 0, editor::LVIS_FOCUSED | editor::LVIS_SELECTED);
        view->SetItemState(0, editor::LVIS_FOCUSED | editor::LVIS_SELECTED, editor::LVIS_FOCUSED | editor::LVIS_SELECTED);
        view->HandleCellClick(c.row, c.column, false, false); // the first click makes the column current
        ASSERT_EQ(view->GetCurColumn(), c.column);
        ASSERT_FALSE(view->IsEditTimerRunning());
        view->press(c.row, c.column, c.x);
        EXPECT_EQ(view->IsEditTimerRunning(), c.timer);
    }
    view->StopEditTimer();
    frame->Destroy();
}

TEST_F(GridViewFrame, ItsEditBoxCancelsWhenTheFocusGoesElsewhere)
{
    ASSERT_TRUE(focusForTyping(view->viewport()));
    view->StartCellEdit(0, 1, "12");
    editor::CInPlaceEdit* edit = view->GetInPlaceEdit();
    ASSERT_TRUE(pumpUntil([edit] { return wxWindow::FindFocus() == edit; }));
    edit->ChangeValue("15");
    other->SetFocus();
    ASSERT_TRUE(pumpUntil([this] { return !ends.empty(); }));
    EXPECT_EQ(ends.back().text, "<null>");
    view->EndListLabelEdit();
    EXPECT_EQ(view->GetInPlaceEdit(), nullptr);

    view->StartCellEdit(1, 1, "3");
    edit = view->GetInPlaceEdit();
    ASSERT_TRUE(pumpUntil([edit] { return wxWindow::FindFocus() == edit; }));
    ends.clear();
    edit->ChangeValue("4");
    view->viewport()->SetFocus(); // back to the list: the text counts
    ASSERT_TRUE(pumpUntil([this] { return !ends.empty(); }));
    EXPECT_EQ(ends.back().text, "4");
    view->CancelCellEdit();
    EXPECT_EQ(view->GetInPlaceEdit(), nullptr);
}

} // namespace

namespace {

// How an open edit box ends.
enum class EditEnd
{
    ReturnKey,
    TabKey,
    ShiftTabKey,
    EscapeKey,
    FocusToList,
    FocusElsewhere,
};

struct InPlaceCloseCase
{
    const char* name;
    bool view; // CGridListView, else CGridListCtrlEx
    EditEnd end;
    const char* reported; // the text the end notification gives
};

// The owner takes the text and closes the box from inside its end notification, as every sheet page
// does. The box is then hidden at once but deleted only after the toolkit has finished the focus or
// key event that ended it; nothing is reported twice.
class InPlaceEditClose : public testing::TestWithParam<InPlaceCloseCase>
{
protected:
    InPlaceEditClose()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "in-place close", wxPoint(40, 40), wxSize(400, 200));
        // a panel as in a dialog, so that Tab goes from control to control
        auto* panel = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 200));
        if (GetParam().view) {
            auto* list = new editor::CGridListView(panel, 1220);
            view = list;
            start = [list](int row, const std::string& text) { list->StartCellEdit(row, 1, text); };
            close = [list] { list->EndListLabelEdit(); };
            open = [list] { return list->GetInPlaceEdit(); };
            grid = list;
        } else {
            auto* list = new editor::CGridListCtrlEx(panel, 1221);
            list->SetGridStyle();
            start = [list](int row, const std::string& text) { list->StartCellEdit(row, 1, text); };
            close = [list] { list->EndListLabelEdit(); };
            open = [list] { return list->GetInPlaceEdit(); };
            grid = list;
        }
        grid->SetSize(0, 0, 400, 160);
        other = new wxButton(panel, wxID_ANY, "Other", wxPoint(10, 165), wxSize(80, 30));
        // a third control: Tab goes to the next one, Shift+Tab back round to the last one
        third = new wxButton(panel, wxID_ANY, "Third", wxPoint(100, 165), wxSize(80, 30));
        grid->InsertColumn(0, "Name", 120);
        grid->InsertColumn(1, "Value", 120);
        grid->InsertItem(0, "Speed");
        grid->SetItemText(0, 1, "12");
        grid->InsertItem(1, "Gear");
        grid->SetItemText(1, 1, "3");
        grid->onEndLabelEdit = [this](int row, int column, const std::string* text) {
            ends.push_back({ row, column, text ? *text : "<null>" });
            wxWeakRef<wxWindow> box(open());
            close();
            aliveAfterClose.push_back(box && !box->IsBeingDeleted());
            hiddenAfterClose.push_back(box && !box->IsShown());
        };
        frame->Show();
        pumpUntil([this] { return grid->IsShownOnScreen(); });
    }
    ~InPlaceEditClose() override
    {
        grid->onEndLabelEdit = nullptr;
        frame->Destroy();
    }

    wxFrame* frame;
    editor::CGridListCtrl* grid = nullptr;
    editor::CGridListView* view = nullptr;
    wxButton* other;
    wxButton* third;
    std::function<void(int, const std::string&)> start;
    std::function<void()> close;
    std::function<wxWindow*()> open;
    std::vector<EditRequest> ends;
    std::vector<bool> aliveAfterClose;
    std::vector<bool> hiddenAfterClose;
};

TEST_P(InPlaceEditClose, TheBoxOutlivesTheEventThatEndedIt)
{
    const InPlaceCloseCase& c = GetParam();
    ASSERT_TRUE(focusForTyping(grid->viewport()));
    start(0, "12");
    wxWeakRef<wxWindow> box(open());
    ASSERT_TRUE(box);
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == box.get(); }));
    static_cast<wxTextCtrl*>(box.get())->ChangeValue("50");
    wxUIActionSimulator sim;
    switch (c.end) {
    case EditEnd::ReturnKey:
        sim.Char(WXK_RETURN);
        break;
    case EditEnd::TabKey:
        sim.Char(WXK_TAB);
        break;
    case EditEnd::ShiftTabKey:
        sim.Char(WXK_TAB, wxMOD_SHIFT);
        break;
    case EditEnd::EscapeKey:
        sim.Char(WXK_ESCAPE);
        break;
    case EditEnd::FocusToList:
        grid->viewport()->SetFocus();
        break;
    case EditEnd::FocusElsewhere:
        other->SetFocus();
        break;
    }
    ASSERT_TRUE(pumpUntil([&] { return !ends.empty(); }));
    EXPECT_EQ(ends[0].row, 0);
    EXPECT_EQ(ends[0].column, 1);
    EXPECT_EQ(ends[0].text, c.reported);
    EXPECT_TRUE(aliveAfterClose[0]) << "deleted inside its own event";
    EXPECT_TRUE(hiddenAfterClose[0]);
    EXPECT_EQ(open(), nullptr);
    if (c.end == EditEnd::TabKey) {
        EXPECT_EQ(wxWindow::FindFocus(), other) << "Tab goes on to the next control";
    }
    if (c.end == EditEnd::ShiftTabKey) {
        EXPECT_EQ(wxWindow::FindFocus(), third) << "Shift+Tab goes back to the control before";
    }
    ASSERT_TRUE(pumpUntil([&] { return !box; })) << "never deleted";
    pumpFor(100);
    EXPECT_EQ(ends.size(), 1u);
}

const InPlaceCloseCase kInPlaceCloseCases[] = {
    { "GridReturn", false, EditEnd::ReturnKey, "50" },
    { "GridTab", false, EditEnd::TabKey, "50" },
    { "GridShiftTab", false, EditEnd::ShiftTabKey, "50" },
    { "GridEscape", false, EditEnd::EscapeKey, "<null>" },
    { "GridFocusToList", false, EditEnd::FocusToList, "50" },
    { "GridFocusElsewhere", false, EditEnd::FocusElsewhere, "50" },
    { "ViewReturn", true, EditEnd::ReturnKey, "50" },
    { "ViewTab", true, EditEnd::TabKey, "<null>" },
    { "ViewShiftTab", true, EditEnd::ShiftTabKey, "<null>" },
    { "ViewEscape", true, EditEnd::EscapeKey, "<null>" },
    { "ViewFocusToList", true, EditEnd::FocusToList, "50" },
    { "ViewFocusElsewhere", true, EditEnd::FocusElsewhere, "<null>" },
};

INSTANTIATE_TEST_SUITE_P(Lists, InPlaceEditClose, testing::ValuesIn(kInPlaceCloseCases),
    [](const testing::TestParamInfo<InPlaceCloseCase>& info) { return std::string(info.param.name); });

// A second edit while one is open (a double click on a cell): the open box ends first with its own
// row and text and goes; the new box stays open for typing.
class InPlaceSecondEdit : public InPlaceEditClose
{
};

TEST_P(InPlaceSecondEdit, EndsTheOpenOneFirst)
{
    ASSERT_TRUE(focusForTyping(grid->viewport()));
    start(0, "12");
    wxWeakRef<wxWindow> first(open());
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == first.get(); }));
    static_cast<wxTextCtrl*>(first.get())->ChangeValue("50");
    start(1, "3");
    wxWeakRef<wxWindow> second(open());
    ASSERT_TRUE(second);
    EXPECT_NE(second.get(), first.get());
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].row, 0);
    EXPECT_EQ(ends[0].text, "50");
    EXPECT_TRUE(aliveAfterClose[0]);
    ASSERT_TRUE(pumpUntil([&] { return !first; }));
    pumpFor(200);
    EXPECT_EQ(open(), second.get());
    EXPECT_TRUE(second && second->IsShown());
    EXPECT_EQ(ends.size(), 1u);
}

const InPlaceCloseCase kSecondEditCases[] = {
    { "Grid", false, EditEnd::FocusToList, "50" },
    { "View", true, EditEnd::FocusToList, "50" },
};

INSTANTIATE_TEST_SUITE_P(Lists, InPlaceSecondEdit, testing::ValuesIn(kSecondEditCases),
    [](const testing::TestParamInfo<InPlaceCloseCase>& info) { return std::string(info.param.name); });

} // namespace
