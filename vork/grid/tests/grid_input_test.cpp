// The abstract grid's mouse, keyboard and editor handling, driven by simulated input.
#include "vork/grid/tests/test_grid.h"
#include "vork/widgets/double_click.h"
#include "vork/widgets/text_edit.h"
#include "vork/widgets/tests/gui_util.h"

#include "testing/testsupport.h"
#include "testing/toolkit_complaints.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <memory>
#include <string>
#include <vector>

namespace vork::gui::wx::testing {
namespace {

using qor::testing::pumpFor;
using qor::testing::pumpUntil;

/// Screen point at the centre of a cell.
wxPoint cellCentre(TestGrid* grid, int row, int column)
{
    // The cell rectangle is in the viewport's client coordinates, while the input simulator takes
    // screen coordinates, so the centre is converted. A cell at x 60 with width 60 gives client x
    // 90 before the conversion.
    const wxRect r = grid->clientCellRect(row, column);
    return grid->viewport()->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
}

// Moves the real pointer and returns once it has arrived. The simulated move takes effect
// asynchronously, so the events are pumped until the reported position equals the target, and a
// little longer for the motion to reach the grid before a button event follows.
void moveTo(const wxPoint& p)
{
    wxUIActionSimulator sim;
    sim.MouseMove(p);
    pumpUntil([p] { return wxGetMousePosition() == p; });
    pumpFor(10);
}

// Writes both cell signals into one list, so that comparing the list checks their order as well as
// their number. The slots hold this object's address: a recorder must not be copied or moved once
// it is connected.
struct Recorder
{
    std::vector<std::string> events;
    void connect(TestGrid* grid)
    {
        grid->cellPressed.connect(nullptr, [this](GridCellEvent& e) {
            events.push_back("pressed " + std::to_string(e.row) + "," + std::to_string(e.column));
        });
        grid->cellClicked.connect(nullptr, [this](GridCellEvent& e) {
            events.push_back("clicked " + std::to_string(e.row) + "," + std::to_string(e.column));
        });
    }
};

// A click needs press and release on the same cell. The first half releases where it pressed and
// gets both signals; the second presses on 2,0, releases on 3,2 and must get the press alone.
TEST(GridMouse, PressAndReleaseOnOneCellIsAClick)
{
    GridFrame f;
    f.grid->setTable(5, 3);
    f.settle();
    Recorder record;
    record.connect(f.grid);
    wxUIActionSimulator sim;
    moveTo(cellCentre(f.grid, 1, 1));
    sim.MouseDown();
    sim.MouseUp();
    // Waits for two entries rather than one, as the press arrives before the click. If the click
    // never comes the wait runs out and the comparison below shows what did arrive.
    pumpUntil([&] { return record.events.size() >= 2; });
    EXPECT_EQ(record.events, (std::vector<std::string> { "pressed 1,1", "clicked 1,1" }));

    record.events.clear();
    moveTo(cellCentre(f.grid, 2, 0));
    sim.MouseDown();
    // The press has to be handled before the pointer leaves the cell, otherwise the drag could
    // start from another place.
    pumpUntil([&] { return !record.events.empty(); });
    moveTo(cellCentre(f.grid, 3, 2));
    sim.MouseUp();
    // A click that must not come cannot be waited for, so the events are pumped for a fixed time
    // before the list is compared.
    pumpFor(50);
    EXPECT_EQ(record.events, (std::vector<std::string> { "pressed 2,0" }));
}

// Real pointer input is used, so the double-click passes through the toolkit. The current cell is
// checked too: the editor must open on the cell under the pointer, 2,1.
TEST(GridMouse, DoubleClickOpensTheEditor)
{
    GridFrame f;
    f.grid->setTable(5, 3);
    f.settle();
    wxUIActionSimulator sim;
    moveTo(cellCentre(f.grid, 2, 1));
    sim.MouseDblClick();
    ASSERT_TRUE(pumpUntil([&] { return f.grid->editor() != nullptr; }));
    EXPECT_EQ(f.grid->currentRow(), 2);
    EXPECT_EQ(f.grid->currentColumn(), 1);
    // a press on another, unselected cell closes the editor with commit
    std::vector<CloseEditorAction> actions;
    // Connected after the editor has opened, so the list holds just the closing caused by the
    // click on 4,0.
    f.grid->editorClosing.connect(nullptr, [&](wxWindow*, CloseEditorAction a) { actions.push_back(a); });
    moveTo(cellCentre(f.grid, 4, 0));
    sim.MouseClick();
    ASSERT_TRUE(pumpUntil([&] { return f.grid->editor() == nullptr; }));
    EXPECT_EQ(actions, (std::vector<CloseEditorAction> { CloseEditorAction::Commit }));
    // The press that closed the editor may have captured the mouse; after the release nothing may
    // hold it, or later pointer events would go on to the viewport wherever the pointer is.
    EXPECT_TRUE(pumpUntil([&] { return !f.grid->viewport()->HasCapture(); }));
}

TEST(GridKeys, EnterAndF2BeginEditing)
{
    GridFrame f;
    f.grid->setTable(5, 3);
    f.settle();
    // Simulated keys go to the focused window, so the viewport must have the keyboard before the
    // first one is sent.
    ASSERT_TRUE(focusForTyping(f.grid->viewport()));
    wxUIActionSimulator sim;
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(pumpUntil([&] { return f.grid->beginEdits == 1; }));
    f.grid->endEdit(CloseEditorAction::Cancel);
    // Cancelling returns the focus through the event loop. Sending F2 earlier could give it to the
    // editor that is closing instead of the viewport.
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == f.grid->viewport(); }));
    sim.Char(WXK_F2);
    ASSERT_TRUE(pumpUntil([&] { return f.grid->beginEdits == 2; }));
    f.grid->endEdit(CloseEditorAction::Cancel);
    // without the trigger the keys pass on
    f.grid->setEditTriggers(0x04);
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == f.grid->viewport(); }));
    sim.Char(WXK_F2);
    pumpFor(50);
    // The count stays at 2 from Return and the first F2; a third edit would show as 3.
    EXPECT_EQ(f.grid->beginEdits, 2);
}

// Delete, numeric-pad Delete and Backspace go to the delete handler only while the key is enabled;
// the key is used up only when the handler took it, otherwise it passes on.
TEST(GridKeys, DeleteKeysReachTheHandlerOnlyWhenEnabled)
{
    // The inputs are the key, whether it is enabled and what the delete handler answers; the
    // expected results are the number of handler calls and whether the event was used up. The two
    // differ when an enabled key is refused: one call, yet not consumed.
    struct Case
    {
        const char* name;
        int code;
        bool enabled;
        bool handled;
        int calls;
        bool consumed;
    };
    const Case cases[] = {
        { "Delete, enabled, taken", WXK_DELETE, true, true, 1, true },
        { "Delete, enabled, refused", WXK_DELETE, true, false, 1, false },
        { "Delete, disabled", WXK_DELETE, false, true, 0, false },
        { "pad Delete, enabled, taken", WXK_NUMPAD_DELETE, true, true, 1, true },
        { "pad Delete, disabled", WXK_NUMPAD_DELETE, false, true, 0, false },
        { "Backspace, enabled, taken", WXK_BACK, true, true, 1, true },
        { "Backspace, enabled, refused", WXK_BACK, true, false, 1, false },
        { "Backspace, disabled", WXK_BACK, false, false, 0, false },
        { "another key, enabled", WXK_INSERT, true, true, 0, false },
    };
    GridFrame f;
    f.grid->setTable(5, 3);
    f.settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One grid serves the whole table, so the counter starts again for each row.
        f.grid->deleteKeys = 0;
        f.grid->deleteHandled = c.handled;
        f.grid->setDeleteKeyEnabled(c.enabled);
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = c.code;
        key.SetEventObject(f.grid->viewport());
        // The event is handed to the viewport directly because ProcessEvent returns whether a
        // handler took it without skipping it. That answer is what tells a used key from one that
        // passes on, and a simulated key press would not give it.
        const bool consumed = f.grid->viewport()->GetEventHandler()->ProcessEvent(key);
        EXPECT_EQ(f.grid->deleteKeys, c.calls);
        EXPECT_EQ(consumed, c.consumed);
        // None of these keys may start an edit, whether or not the delete handler took it.
        EXPECT_EQ(f.grid->beginEdits, 0);
    }
}

// Closing the editor gives the focus back to the grid only when the editor had it; a focus elsewhere
// stays where it is.
TEST(GridKeys, ClosingTheEditorTakesBackOnlyTheEditorsFocus)
{
    struct Case
    {
        const char* name;
        bool focusInEditor;
        CloseEditorAction action;
    };
    const Case cases[] = {
        { "editor focused, cancelled", true, CloseEditorAction::Cancel },
        { "editor focused, committed", true, CloseEditorAction::Commit },
        { "another field focused, cancelled", false, CloseEditorAction::Cancel },
        { "another field focused, committed", false, CloseEditorAction::Commit },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridFrame f(wxSize(300, 240));
        // The grid is made shorter than the frame to leave a strip for the other field: the grid
        // ends at y 200 and the field begins at 205.
        f.grid->SetSize(wxSize(300, 200));
        auto* other = new wxTextCtrl(f.frame, wxID_ANY, "other", wxPoint(0, 205), wxSize(120, 30));
        f.grid->setTable(5, 3);
        f.settle();
        wxWindow* editor = f.grid->editCell(1, 1, true);
        ASSERT_NE(editor, nullptr);
        // The cast gives both branches of the conditional one pointer type. Focusing the other
        // field takes the keyboard from the open editor before the edit is ended by hand.
        ASSERT_TRUE(focusForTyping(c.focusInEditor ? editor : static_cast<wxWindow*>(other)));
        f.grid->endEdit(c.action);
        // Checked before pumping: the grid must have let go of its editor by the time endEdit
        // returns.
        EXPECT_EQ(f.grid->editor(), nullptr);
        // A focus change may arrive late. The pumping gives a wrongly taken focus time to show
        // before the check.
        pumpFor(30);
        EXPECT_EQ(wxWindow::FindFocus(), c.focusInEditor ? f.grid->viewport() : static_cast<wxWindow*>(other));
    }
}

TEST(GridKeys, EscapeCancelsTheEditorWithoutReachingTheDialog)
{
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "dialog", wxPoint(40, 40), wxSize(320, 220));
    auto* grid = new TestGrid(dialog);
    grid->SetSize(dialog->GetClientSize());
    grid->setTable(5, 3);
    int dialogEscapes = 0;
    // Char hook events start at the focused window and travel up to the dialog, so the count tells
    // whether Escape got past the grid. Escape is not skipped here, which keeps the dialog's own
    // handling from closing it; other keys are skipped and go on as usual.
    dialog->Bind(wxEVT_CHAR_HOOK, [&](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE)
            ++dialogEscapes;
        else
            e.Skip();
    });
    dialog->Show();
    std::vector<CloseEditorAction> actions;
    grid->editorClosing.connect(nullptr, [&](wxWindow*, CloseEditorAction a) { actions.push_back(a); });
    ASSERT_TRUE(focusForTyping(grid->viewport()));
    wxWindow* editor = grid->editCell(1, 1, true);
    ASSERT_NE(editor, nullptr);
    // Escape must be typed into the editor itself, so the test waits until the editor really has
    // the focus.
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == editor; }));
    saveScreenshot(dialog, "grid-editor-in-dialog");
    wxUIActionSimulator sim;
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(pumpUntil([&] { return grid->editor() == nullptr; }));
    EXPECT_EQ(actions, (std::vector<CloseEditorAction> { CloseEditorAction::Cancel }));
    EXPECT_EQ(dialogEscapes, 0);
    // without an editor the dialog gets it
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == grid->viewport(); }));
    // The same key from the viewport, now with no editor to cancel, shows that the dialog's
    // counter works and that the zero above was not an unconnected handler.
    sim.Char(WXK_ESCAPE);
    EXPECT_TRUE(pumpUntil([&] { return dialogEscapes == 1; }));
    dialog->Destroy();
}

// The program's text cell editors: a typed change ends in the cell when the edit ends and never on
// Escape, although the grid's cancel moves the focus off the editor (a focus that leaves an edit
// ends it). A plain text, a number and a CAN identifier, whose text field sits in a panel.
class CommittingGrid : public TestGrid
{
public:
    using TestGrid::TestGrid;
    // Chooses what createEditor builds, so it must be set before editCell is called.
    enum Kind { Text, Number, CanId } kind = Text;
    // Counts the calls that would write a cell, so a second commit of the same text shows even
    // though the text would look the same.
    int commits = 0;
    wxWindow* createEditor(int row, int column) override
    {
        using namespace vork::gui::wx;
        // The cell is captured by value because the slot runs long after createEditor has
        // returned. The text goes to the cell the editor was made for, whichever cell is current
        // by then.
        const auto take = [this, row, column](const std::string& text) {
            ++commits;
            texts[row][column] = text;
        };
        if (kind == CanId) {
            auto* edit = new CanIdEdit(viewport(), 0x100, 0);
            // This editor reports a number, which is stored as decimal text, unlike the other two
            // kinds, whose text is stored as it comes.
            edit->idChanged.connect(edit, [take](std::uint32_t id) { take(std::to_string(id)); });
            return edit;
        }
        // Both kinds are held as a TextEdit, so one connection to editingFinished serves them. The
        // number editor starts from 5, not from the cell's text; the plain one starts with what
        // the cell shows.
        TextEdit* edit = kind == Number ? new DoubleEdit(viewport(), 5) : new TextEdit(viewport(), cellText(row, column));
        edit->editingFinished.connect(edit, [take](const vork::String& text) { take(vork::toUtf8(text)); });
        return edit;
    }
};

// Types the same text twice into cell 1,1, ending first with Escape and then with Return. The
// second pass is the control: it proves that the typing reaches the editor and would have been
// committed, so the zero after Escape means something.
TEST(GridEditor, EscapeInATextEditorCommitsNothing)
{
    const struct
    {
        const char* name;
        CommittingGrid::Kind kind;
        const char* typed;
    } cases[] = { { "text", CommittingGrid::Text, "typed" }, { "number", CommittingGrid::Number, "42" },
        { "CAN identifier", CommittingGrid::CanId, "200" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "grid", wxPoint(40, 40), wxSize(320, 220));
        auto* grid = new CommittingGrid(frame);
        grid->kind = c.kind;
        grid->SetSize(frame->GetClientSize());
        grid->setTable(3, 2);
        frame->Show();
        pumpFor(50);
        wxUIActionSimulator sim;
        // Opens the editor, replaces its content and sends the closing key; false means a step
        // failed. After Escape it also waits for the editor to go. After Return it does not,
        // because the caller ends that edit itself.
        const auto typeInto = [&](int key) {
            wxWindow* editor = grid->editCell(1, 1, true);
            if (!editor)
                return false;
            // The CAN identifier editor is a panel, so the field to type into is taken from inside
            // it; the other two editors are text controls themselves.
            auto* can = dynamic_cast<vork::gui::wx::CanIdEdit*>(editor);
            wxTextCtrl* field = can ? can->edit() : dynamic_cast<wxTextCtrl*>(editor);
            if (!field || !focusForTyping(field))
                return false;
            // Selecting the old content lets the typed text replace it: the number editor's 5
            // becomes 42, not 542 or 425.
            field->SelectAll();
            sim.Text(c.typed);
            pumpFor(30);
            sim.Char(key);
            pumpFor(30);
            return key == WXK_RETURN || pumpUntil([&] { return grid->editor() == nullptr; });
        };
        ASSERT_TRUE(typeInto(WXK_ESCAPE)) << "Escape left the editor open";
        // A commit caused by the focus leaving the editor could come after the editor has closed,
        // so the events are pumped once more before counting.
        pumpFor(30);
        EXPECT_EQ(grid->commits, 0);
        // The cell must still hold the text the table was set up with, not merely an uncounted
        // change.
        EXPECT_EQ(grid->texts[1][1], "r1c1");
        ASSERT_TRUE(typeInto(WXK_RETURN));
        grid->endEdit(CloseEditorAction::Commit);
        pumpFor(30);
        // Exactly one: Return, the commit by endEdit and the editor's loss of focus may not write
        // the cell twice between them.
        EXPECT_EQ(grid->commits, 1) << "Return took nothing";
        frame->Destroy();
        pumpFor(20);
    }
}

// A listener that keeps the editor window gets it back unhidden and alive; without that the editor
// is hidden and goes.
TEST(GridEditor, ListenerMayKeepTheEditorWindow)
{
    for (const bool keep : { true, false }) {
        SCOPED_TRACE(keep ? "kept" : "not kept");
        GridFrame f;
        f.grid->setTable(5, 3);
        f.settle();
        // The last two parameters are references through which a listener answers the grid; this
        // one sets the first of them. The listeners in the other tests take just the window and
        // the action of the same signal.
        f.grid->editorClosing.connect(
            nullptr, [keep](wxWindow*, CloseEditorAction, bool& keepWindow, bool&) { keepWindow = keep; });
        wxWindow* editor = f.grid->editCell(1, 1, false);
        ASSERT_NE(editor, nullptr);
        // The weak reference becomes null when the window is destroyed, so its end can be seen
        // without touching a pointer that may no longer be valid.
        wxWeakRef<wxWindow> weak(editor);
        f.grid->endEdit(CloseEditorAction::Cancel);
        pumpFor(50);
        if (keep) {
            // Stops the test if the window is gone, since the next line uses the plain pointer.
            ASSERT_TRUE(weak);
            EXPECT_TRUE(editor->IsShown());
        } else {
            EXPECT_FALSE(weak);
            EXPECT_EQ(f.grid->editor(), nullptr);
        }
    }
}

// The path is 0,1 to 0,2 and then over the row's end to 1,0. Each step must close one editor and
// open another, so the waits ask for the new position and an editor together.
TEST(GridKeys, TabInAnEditorMovesToTheNextCellAndWraps)
{
    GridFrame f;
    f.grid->setTable(3, 3);
    f.settle();
    ASSERT_TRUE(focusForTyping(f.grid->viewport()));
    wxWindow* editor = f.grid->editCell(0, 1, true);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == editor; }));
    wxUIActionSimulator sim;
    sim.Char(WXK_TAB);
    ASSERT_TRUE(pumpUntil([&] { return f.grid->currentColumn() == 2 && f.grid->editor(); }));
    EXPECT_EQ(f.grid->currentRow(), 0);
    // The second Tab has to go to the new editor. Typed before that editor has the focus, it would
    // be handled as a Tab somewhere else.
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == f.grid->editor(); }));
    sim.Char(WXK_TAB);
    ASSERT_TRUE(pumpUntil([&] { return f.grid->currentRow() == 1 && f.grid->editor(); }));
    EXPECT_EQ(f.grid->currentColumn(), 0);
    // at the last cell nothing moves
    f.grid->editCell(2, 2, true);
    // Called directly rather than by key, because its false answer is what tells the caller that
    // there is no next cell.
    EXPECT_FALSE(f.grid->nextCell());
    EXPECT_EQ(f.grid->currentRow(), 2);
    EXPECT_EQ(f.grid->currentColumn(), 2);
}

// Shift+Tab in an editor goes back one cell, to the end of the row above from a row's first cell.
TEST(GridKeys, ShiftTabInAnEditorMovesToThePreviousCell)
{
    GridFrame f;
    f.grid->setTable(3, 3);
    f.settle();
    ASSERT_TRUE(focusForTyping(f.grid->viewport()));
    // A start cell and the cell expected after one Shift+Tab. With three columns, going back from
    // 1,0 lands on 0,2, the last column of the row above.
    const struct
    {
        const char* name;
        int row;
        int column;
        int rowAfter;
        int columnAfter;
    } cases[] = {
        { "within a row", 1, 2, 1, 1 },
        { "to the row above", 1, 0, 0, 2 },
        { "last cell", 2, 2, 2, 1 },
    };
    wxUIActionSimulator sim;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxWindow* editor = f.grid->editCell(c.row, c.column, true);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == editor; }));
        sim.Char(WXK_TAB, wxMOD_SHIFT);
        ASSERT_TRUE(pumpUntil([&] {
            return f.grid->currentRow() == c.rowAfter && f.grid->currentColumn() == c.columnAfter && f.grid->editor();
        }));
        EXPECT_EQ(f.grid->currentRow(), c.rowAfter);
        EXPECT_EQ(f.grid->currentColumn(), c.columnAfter);
        pumpFor(20);
    }
}

// Tab in the editor of the grid's last cell (Shift+Tab in the first's) has no cell to move to: it
// ends the edit, committed, and the cell stays current with the keyboard in the grid (the editor
// stayed open, its text taken by no key but a click elsewhere).
TEST(GridKeys, TabInTheEditorOfTheLastCellCommitsTheEdit)
{
    GridFrame f;
    f.grid->setTable(3, 3);
    f.settle();
    ASSERT_TRUE(focusForTyping(f.grid->viewport()));
    const struct
    {
        const char* name;
        int row;
        int column;
        int modifiers;
    } cases[] = {
        { "Tab in the last cell", 2, 2, wxMOD_NONE },
        { "Shift+Tab in the first cell", 0, 0, wxMOD_SHIFT },
    };
    wxUIActionSimulator sim;
    std::vector<CloseEditorAction> actions;
    // Connected once for both cases; connecting inside the loop would record a closing once more
    // in the second case.
    f.grid->editorClosing.connect(nullptr, [&](wxWindow*, CloseEditorAction a) { actions.push_back(a); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxWindow* editor = f.grid->editCell(c.row, c.column, true);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == editor; }));
        // Emptied after the editor has opened and before the key, so only closings that the key
        // causes are compared.
        actions.clear();
        sim.Char(WXK_TAB, c.modifiers);
        EXPECT_TRUE(pumpUntil([&] { return f.grid->editor() == nullptr; })) << "the editor stays open";
        EXPECT_EQ(actions, std::vector<CloseEditorAction> { CloseEditorAction::Commit });
        EXPECT_EQ(f.grid->currentRow(), c.row);
        EXPECT_EQ(f.grid->currentColumn(), c.column);
        // The focus comes back to the viewport through the event loop, so this is waited for; the
        // keyboard must not stay with the closed editor.
        EXPECT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == f.grid->viewport(); }));
        pumpFor(20);
    }
}

// Without an editor Tab leaves the grid for the next control, and Shift+Tab comes back: the grid
// once sent a navigation event that the toolkit's own traversal ignored, and the focus stayed.
TEST(GridKeys, TabWithoutAnEditorMovesTheFocusOn)
{
    // Builds a field, the grid and another field on one panel. The tab order follows the order in
    // which the children are created, so the grid must be created between the two fields; the
    // sizer only stacks them.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "grid tab", wxPoint(40, 40), wxSize(320, 260));
    auto* panel = new wxPanel(frame);
    auto* before = new wxTextCtrl(panel, wxID_ANY, "before");
    auto* grid = new TestGrid(panel);
    auto* after = new wxTextCtrl(panel, wxID_ANY, "after");
    grid->setTable(3, 2);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(before, 0, wxEXPAND);
    box->Add(grid, 1, wxEXPAND);
    box->Add(after, 0, wxEXPAND);
    panel->SetSizer(box);
    frame->Show();
    frame->Layout();
    ASSERT_TRUE(focusForTyping(grid->viewport()));
    wxUIActionSimulator sim;
    sim.Char(WXK_TAB);
    EXPECT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == after; }));
    // The first Tab left the focus on the field after the grid. It is put back on the viewport so
    // that Shift+Tab starts from the grid and must reach the field before it.
    ASSERT_TRUE(focusForTyping(grid->viewport()));
    sim.Char(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == before; }));
    frame->Destroy();
    pumpFor(20);
}

// Hands a key press straight to the viewport's handler. It needs neither focus nor pumping: the
// key has been handled when the call returns, so the callers check the result at once.
void pressKey(TestGrid* grid, int code)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.SetEventObject(grid->viewport());
    grid->viewport()->GetEventHandler()->ProcessEvent(event);
}

// The arrow keys (and those of the number pad) move the current cell a step their way.
TEST(GridKeys, ArrowsMoveTheCurrentCell)
{
    GridFrame f;
    f.grid->setTable(5, 3);
    f.settle();
    // The step is a column change followed by a row change, the reverse of the row and column
    // order used for cells: Left is -1,0 and Down is 0,1.
    struct Case
    {
        int code;
        std::pair<int, int> step;
    };
    const Case cases[] = {
        { WXK_LEFT, { -1, 0 } },
        { WXK_NUMPAD_LEFT, { -1, 0 } },
        { WXK_UP, { 0, -1 } },
        { WXK_NUMPAD_UP, { 0, -1 } },
        { WXK_RIGHT, { 1, 0 } },
        { WXK_NUMPAD_RIGHT, { 1, 0 } },
        { WXK_DOWN, { 0, 1 } },
        { WXK_NUMPAD_DOWN, { 0, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        f.grid->moves.clear();
        pressKey(f.grid, c.code);
        // Compares the whole list of recorded moves, so a key that moved twice would fail as well
        // as one that moved the wrong way.
        EXPECT_EQ(f.grid->moves, (std::vector<std::pair<int, int>> { c.step }));
    }
}

// Page Down and Page Up scroll by the rows that fit into the window, never above the top.
TEST(GridKeys, PageKeysScrollAWindowful)
{
    GridFrame f(wxSize(300, 200));
    f.grid->setTable(200, 3);
    // 200 rows of 20 pixels make 4000 pixels, far more than the window shows, so the two pages
    // down are not cut short by the end of the table.
    f.grid->setRowSize(20.0f);
    f.grid->relayout();
    f.settle();
    int px = 0, py = 0;
    f.grid->GetScrollPixelsPerUnit(&px, &py);
    ASSERT_GT(py, 0);
    // A page in scroll units: the client height divided by the pixels of one unit, rounded down
    // and at least 1. A height of 190 with units of 20 gives 9. It is measured before each key in
    // case the client area changes.
    auto page = [&] { return std::max(1, f.grid->viewport()->GetClientSize().y / py); };
    // The first visible scroll unit, not a pixel position, so it can be compared with page()
    // directly.
    auto top = [&] {
        int x = 0, y = 0;
        f.grid->GetViewStart(&x, &y);
        return y;
    };
    ASSERT_EQ(top(), 0);
    ASSERT_GT(page(), 2);
    const struct
    {
        int code;
        int pages; // from the top
    } steps[] = {
        { WXK_PAGEDOWN, 1 },
        { WXK_PAGEDOWN, 2 },
        { WXK_PAGEUP, 1 },
        { WXK_PAGEUP, 0 },
        { WXK_PAGEUP, 0 },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.pages);
        const int before = top();
        const int n = page();
        pressKey(f.grid, s.code);
        // Worked out from the position before the key and held at 0. With a page of 9 the steps go
        // 0, 9, 18, 9, 0, and the last Page Up stays at 0.
        const int expected = std::max(0, before + (s.code == WXK_PAGEUP ? -n : n));
        EXPECT_EQ(top(), expected);
        if (s.pages == 0) {
            EXPECT_EQ(top(), 0);
        }
    }
    // Paging scrolls the view without asking for a move of the current cell.
    EXPECT_TRUE(f.grid->moves.empty());
}

// Scrolling moves the viewport's shown children with the cells and leaves hidden ones alone (the
// toolkit refuses to place a hidden window and complains); a hidden editor shown again for the next
// edit is placed on its new cell.
TEST(GridScroll, MovesShownChildrenAndLeavesHiddenOnes)
{
    GridFrame f(wxSize(300, 200));
    f.grid->setTable(200, 3);
    f.grid->setRowSize(20.0f);
    f.grid->relayout();
    f.settle();
    int px = 0, py = 0;
    f.grid->GetScrollPixelsPerUnit(&px, &py);
    ASSERT_GT(py, 0);
    wxWindow* viewport = f.grid->viewport();
    auto* shown = new wxTextCtrl(viewport, wxID_ANY, "shown", wxPoint(10, 30), wxSize(80, 24));
    auto* hidden = new wxTextCtrl(viewport, wxID_ANY, "hidden", wxPoint(10, 60), wxSize(80, 24));
    // Hidden before it is created, so it never appears on the screen at all, unlike the field
    // above, which is shown first and hidden later. It is covered by the check for complaints.
    auto* neverShown = new wxTextCtrl;
    neverShown->Hide();
    neverShown->Create(viewport, wxID_ANY, "never shown", wxPoint(10, 90), wxSize(80, 24));
    f.settle();
    hidden->Hide();
    f.settle();

    std::string complaints;
    // From here the toolkit's complaints are added to the string. Collecting starts after the
    // setup so that only the scrolling is judged.
    qor::testing::collectToolkitComplaints(&complaints);
    const wxPoint hiddenAt = hidden->GetPosition();
    // Changes of the scroll position, in units: the view goes to 3, 8, 6, 6 and 0. The zero
    // scrolls to the place it is already at, where no child may move.
    const int steps[] = { 3, 5, -2, 0, -6 };
    int top = 0;
    for (int step : steps) {
        SCOPED_TRACE(step);
        const wxPoint before = shown->GetPosition();
        top += step;
        f.grid->Scroll(0, top);
        f.settle();
        // Scrolling down moves the child up by the same distance. With units of 20 pixels a step
        // of 3 takes 60 off its y, and a step of -2 adds 40.
        EXPECT_EQ(shown->GetPosition(), before - wxPoint(0, step * py));
        // The position the window remembers must agree with where it really is on the screen;
        // checking one alone would miss a child that was moved in the books but not by the
        // toolkit.
        EXPECT_EQ(shown->GetScreenRect().GetPosition(), viewport->ClientToScreen(shown->GetPosition()));
        EXPECT_EQ(hidden->GetPosition(), hiddenAt);
    }
    // Leaves the view scrolled for the editor check below, so an editor placed without regard to
    // the scroll offset would miss its cell.
    f.grid->Scroll(0, 4);
    f.settle();
    // Collecting must end before the string goes out of scope, as the collector was given its
    // address.
    qor::testing::collectToolkitComplaints(nullptr);
    EXPECT_EQ(complaints, "");

    // a kept editor shown again sits on the cell it edits
    const wxRect cell = f.grid->clientCellRect(6, 1);
    hidden->Show();
    f.grid->setEditor(hidden, 6, 1, false);
    f.settle();
    // An overlap is enough here: the editor need not have exactly the cell's size. The next check
    // again compares the remembered place with the one on the screen.
    EXPECT_TRUE(hidden->GetRect().Intersects(cell)) << "editor at " << hidden->GetPosition().y << ", cell at "
                                                    << cell.y;
    EXPECT_EQ(hidden->GetScreenRect().GetPosition(), viewport->ClientToScreen(hidden->GetPosition()));
}

// The grid has the focus while its viewport has it, not while another window does.
TEST(GridKeys, FocusIsTheViewportsNotAnotherWindows)
{
    GridFrame f(wxSize(300, 200));
    f.grid->setTable(3, 3);
    f.grid->SetSize(300, 150);
    auto* other = new wxTextCtrl(f.frame, wxID_ANY, "", wxPoint(0, 160), wxSize(200, 30));
    f.settle();
    // The focus goes to the other field, to the grid and back, so the answer is seen to change in
    // both directions.
    ASSERT_TRUE(focusForTyping(other));
    EXPECT_FALSE(f.grid->HasFocus());
    ASSERT_TRUE(focusForTyping(f.grid->viewport()));
    EXPECT_TRUE(f.grid->HasFocus());
    ASSERT_TRUE(focusForTyping(other));
    EXPECT_FALSE(f.grid->HasFocus());
}

// Centring sets the alignment of every column without its own, and the vertical one; a grid's tool
// tip is its cells' tip; a new column axis replaces the old one, the same one again changes nothing.
TEST(GridLayout, AlignmentToolTipAndColumnAxis)
{
    GridFrame f;
    f.grid->setTable(2, 3);
    EXPECT_EQ(f.grid->columnAlignment(1), 0);
    EXPECT_EQ(f.grid->verticalAlignment(), 0);
    f.grid->centreTextHorizontally();
    // Centring must reach every one of the three columns, as none of them was given an alignment
    // of its own.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(f.grid->columnAlignment(c), 1) << c;
    EXPECT_EQ(f.grid->verticalAlignment(), 0);
    f.grid->centreTextVertically();
    EXPECT_EQ(f.grid->verticalAlignment(), 1);

    f.grid->SetToolTip("cells");
    EXPECT_EQ(f.grid->viewport()->GetToolTipText(), "cells");

    GridAxis* before = f.grid->columnAxis();
    // Setting the axis already in use must neither destroy nor empty it, which the count of 3
    // columns confirms.
    f.grid->setColumnAxis(before);
    EXPECT_EQ(f.grid->columnAxis(), before);
    EXPECT_EQ(f.grid->columnAxis()->count(), 3);
    auto* replacement = new GridAxisVariable;
    f.grid->setColumnAxis(replacement);
    EXPECT_EQ(f.grid->columnAxis(), replacement);
}

// A cell's tool tip is its text; moving the window takes the tip away until the pointer moves over a
// cell again.
TEST(GridMouse, CellToolTipGoesWhenTheWindowMoves)
{
    GridFrame f;
    f.grid->setTable(3, 3);
    f.grid->enableToolTips(true);
    f.settle();
    // Sends a motion event at the centre of a cell, in client coordinates, without moving the real
    // pointer. The tip can therefore be read right after the call.
    auto motion = [&](int row, int column) {
        const wxRect r = f.grid->clientCellRect(row, column);
        wxMouseEvent event(wxEVT_MOTION);
        event.SetPosition(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
        event.SetEventObject(f.grid->viewport());
        f.grid->viewport()->GetEventHandler()->ProcessEvent(event);
    };
    motion(1, 2);
    EXPECT_EQ(f.grid->viewport()->GetToolTipText(), "r1c2");
    f.frame->Move(f.frame->GetPosition() + wxPoint(30, 20));
    // The frame is moved by the window system, and the grid learns of it from a later event, so
    // this wait is given a limit of its own.
    ASSERT_TRUE(pumpUntil([&] { return f.grid->viewport()->GetToolTip() == nullptr; }, 3000));
    // The same cell as before the move: its tip must come back although the pointer has not
    // changed cells.
    motion(1, 2);
    EXPECT_EQ(f.grid->viewport()->GetToolTipText(), "r1c2");
    motion(2, 0);
    EXPECT_EQ(f.grid->viewport()->GetToolTipText(), "r2c0");
}

// The first slot deletes the grid while its mouse handler is still running. The second slot must
// then not be called, and the handler must return without touching the grid.
TEST(GridMouse, SlotThatDestroysTheGridEndsTheHandler)
{
    GridFrame f;
    f.grid->setTable(3, 3);
    f.settle();
    TestGrid* grid = f.grid;
    int after = 0;
    grid->cellDoubleClicked.connect(nullptr, [&](GridCellEvent&) { delete grid; });
    grid->cellDoubleClicked.connect(nullptr, [&](GridCellEvent&) { ++after; });
    wxMouseEvent e(wxEVT_LEFT_DCLICK);
    e.SetPosition(wxPoint(5, 5));
    grid->onViewportMouse(e);
    EXPECT_EQ(after, 0);
    // The fixture's grid pointer is dangling by now, so the check goes through the frame, which
    // must have no child left.
    EXPECT_EQ(f.frame->GetChildren().size(), 0u);
}

// With auto-scrolling on, a drag past an edge of the window holds what lies past that edge: past the
// right edge the column stays the last one dragged over while the row follows the pointer, below the
// bottom the row stays, past both both stay; inside both follow.
TEST(GridMouse, AutoScrollDragHoldsTheSideOutsideTheWindow)
{
    // The first two flags place the pointer outside the window; the last two say which part of the
    // cell must stay at 2, the row or the column.
    const struct
    {
        const char* name;
        bool right;
        bool below;
        bool holdRow;
        bool holdColumn;
    } cases[] = {
        { "inside", false, false, false, false },
        { "past the right edge", true, false, false, true },
        { "below the bottom", false, true, true, false },
        { "past the corner", true, true, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GridFrame f;
        // small cells keep the cells dragged over clear of the auto-scroll margins
        f.grid->columnAxis()->setDefaultSize(40);
        f.grid->rowAxis()->setDefaultSize(20);
        f.grid->setTable(60, 30);
        f.grid->setAutoScroll(true);
        f.settle();
        // Confirms that cell 2,2 lies well to the left, as expected from columns of 40 pixels:
        // three of them end near 120.
        ASSERT_LT(f.grid->clientCellRect(2, 2).GetRight(), 150);
        wxWindow* viewport = f.grid->viewport();
        auto send = [&](wxEventType type, const wxPoint& at) {
            wxMouseEvent e(type);
            e.SetPosition(at);
            e.SetEventObject(viewport);
            // The grid can tell a drag from plain motion by the button state in the event, so the
            // button is reported down except on release.
            e.SetLeftDown(type != wxEVT_LEFT_UP);
            f.grid->onViewportMouse(e);
        };
        auto centre = [&](int row, int column) {
            const wxRect r = f.grid->clientCellRect(row, column);
            return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
        };
        send(wxEVT_LEFT_DOWN, centre(1, 1));
        send(wxEVT_MOTION, centre(2, 2));
        ASSERT_FALSE(f.grid->drags.empty());
        // The drag first reaches 2,2 inside the window; that is the cell whose row or column is
        // held later.
        EXPECT_EQ(f.grid->drags.back(), std::make_pair(2, 2));

        const wxSize client = viewport->GetClientSize();
        wxPoint at = centre(4, 4);
        if (c.right)
            at.x = client.x + 40;
        if (c.below)
            at.y = client.y + 40;
        // cellAt wants a place in the whole table, so the scroll offset is added to the client
        // position. It answers for places beyond the window's edge too, which gives the cell a
        // drag without holding would report.
        const wxPoint logical = f.grid->viewStartPixels() + at;
        int row = -1;
        int column = -1;
        f.grid->cellAt(logical.x, logical.y, &row, &column);
        // The cell under the pointer must differ from 2 in both directions, or a held value could
        // not be told from a followed one.
        ASSERT_GT(row, 2);
        ASSERT_GT(column, 2);
        f.grid->drags.clear();
        send(wxEVT_MOTION, at);
        ASSERT_FALSE(f.grid->drags.empty());
        // Past the right edge, for example, the pointer's row 4 is reported with the held column
        // 2.
        EXPECT_EQ(f.grid->drags.back(), std::make_pair(c.holdRow ? 2 : row, c.holdColumn ? 2 : column));
        send(wxEVT_LEFT_UP, at);
    }
}

TEST(GridMouse, DraggingABoundaryResizesTheColumn)
{
    GridFrame f;
    f.grid->setTable(3, 3);
    const int sizes[] = { 60, 60, 60 };
    f.grid->setColumnSizes(sizes, 3);
    // Column 0 is made resizable so that its boundary can be dragged.
    f.grid->columnAxis()->setResizable(0, true);
    f.grid->relayout();
    f.settle();
    std::vector<int> sized;
    // Sizes of other columns are left out, since the drag concerns column 0 alone.
    f.grid->columnSized.connect(nullptr, [&](int column, int size) {
        if (column == 0)
            sized.push_back(size);
    });
    // Column 0 is 60 pixels wide and starts at 0, so x 59 is its last pixel, right at the
    // boundary.
    const wxPoint boundary = f.grid->viewport()->ClientToScreen(wxPoint(59, 5));
    moveTo(boundary);
    ASSERT_TRUE(pumpUntil([&] { return f.grid->viewport()->GetCursor().IsOk(); }));
    wxUIActionSimulator sim;
    sim.MouseDown();
    pumpFor(20);
    moveTo(boundary + wxPoint(25, 0));
    // 57 pixels to the left of the start would leave a width of 3, so the column must stop at its
    // minimum of 10.
    moveTo(boundary - wxPoint(57, 0)); // below the minimum
    sim.MouseUp();
    pumpFor(30);
    ASSERT_GE(sized.size(), 2u);
    // The first reported size is 60 plus the 25 pixels of the first move. The moves are made in
    // one jump, so no sizes in between are expected.
    EXPECT_EQ(sized.front(), 85);
    EXPECT_EQ(f.grid->columnAxis()->size(0), 10.0f);
}

// The searches ignore case and begin at the given row, that row included: "b" is found in row 1
// from row 0, in row 2 from row 2, and not at all from row 3, because the search does not wrap
// around.
TEST(GridFind, RowsByText)
{
    GridFrame f;
    f.grid->setTable(4, 1);
    f.grid->texts = { { "Alpha" }, { "beta" }, { "Bravo" }, { "Charlie" } };
    EXPECT_EQ(f.grid->findRowStartingWith(String("b"), 0, 0), 1);
    EXPECT_EQ(f.grid->findRowStartingWith(String("b"), 0, 2), 2);
    EXPECT_EQ(f.grid->findRowStartingWith(String("b"), 0, 3), -1);
    // A search text longer than the cell's text is no match, even though the cell's text is its
    // beginning.
    EXPECT_EQ(f.grid->findRowStartingWith(String("CHARLIEX"), 0, 0), -1);
    EXPECT_EQ(f.grid->findRow(String("BRAVO"), 0, 0), 2);
    // findRow wants the whole text, so a beginning that findRowStartingWith would accept gives -1.
    EXPECT_EQ(f.grid->findRow(String("Brav"), 0, 0), -1);
    EXPECT_TRUE(f.grid->selectRowStartingWith(String("ch"), 0, 0));
    EXPECT_TRUE(f.grid->isCellSelected(3, 0));
    EXPECT_FALSE(f.grid->selectRow(String("delta"), 0, 0));
    // A search without a result leaves the earlier selection as it was.
    EXPECT_TRUE(f.grid->isCellSelected(3, 0));
}

/// GTK's settings object of the test display, reached directly (not through the code under test).
void* gtkSettings()
{
    // Looks the function up among the libraries already loaded. Without GTK in the process the
    // lookup gives null, and so does this function; the test checks that before it uses the
    // settings.
    auto get = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
    return get ? get() : nullptr;
}

int gtkDoubleClickSetting()
{
    auto objectGet = reinterpret_cast<void (*)(void*, const char*, ...)>(dlsym(RTLD_DEFAULT, "g_object_get"));
    int value = -1;
    // The argument list is pairs of a property name and a place for its value, ended by a null
    // pointer. The settings object must not be null here.
    objectGet(gtkSettings(), "gtk-double-click-time", &value, static_cast<const char*>(nullptr));
    return value;
}

void setGtkDoubleClickSetting(int value)
{
    auto objectSet = reinterpret_cast<void (*)(void*, const char*, ...)>(dlsym(RTLD_DEFAULT, "g_object_set"));
    // Unlike in the reading call, the value itself is passed and not its address.
    objectSet(gtkSettings(), "gtk-double-click-time", value, static_cast<const char*>(nullptr));
}

// A value set for tests wins over the toolkit's setting until -1 removes it. Zero counts as a set
// value, not as none. After the removal 321 is read again, so the toolkit's setting was not
// overwritten.
TEST(DoubleClickTime, FollowsTheToolkitSettingUnlessSetForTests)
{
    ASSERT_NE(gtkSettings(), nullptr);
    const int original = gtkDoubleClickSetting();
    setGtkDoubleClickSetting(321);
    EXPECT_EQ(doubleClickTime(), 321);
    setDoubleClickTime(200);
    EXPECT_EQ(doubleClickTime(), 200);
    setDoubleClickTime(0);
    EXPECT_EQ(doubleClickTime(), 0);
    setDoubleClickTime(-1);
    EXPECT_EQ(doubleClickTime(), 321);
    // The settings object is shared by the whole process, so the old value is put back for the
    // tests that follow.
    setGtkDoubleClickSetting(original);
    EXPECT_EQ(doubleClickTime(), original);
}

TEST(GridMouse, PressOnASelectedCellSoonAfterADoubleClickOpensTheEditor)
{
    GridFrame f;
    f.grid->setTable(3, 3);
    f.settle();
    // With this trigger alone the double-click itself must not open the editor, which is checked
    // before each second press; otherwise the press would prove nothing.
    f.grid->setEditTriggers(0x08);
    f.grid->setSelection(ModelSelection(ModelIndex(1, 1)));
    const wxRect cell = f.grid->clientCellRect(1, 1);
    const wxPoint centre(cell.x + cell.width / 2, cell.y + cell.height / 2);
    // Takes the test's double-click time away again in its destructor, so that happens also when a
    // failed ASSERT leaves the test early.
    struct Restore
    {
        ~Restore() { setDoubleClickTime(-1); }
    } restore;
    setDoubleClickTime(300);
    struct Case
    {
        const char* name;
        // Milliseconds from the double-click to the press, written into the events' timestamps; no
        // real time has to pass.
        long delay;
        wxPoint offset;
        bool opens;
    };
    // The platform's double-click width. The last case presses one pixel beyond it, so that the
    // distance and not the time rules the press out.
    const int slackX = wxSystemSettings::GetMetric(wxSYS_DCLICK_X);
    const Case cases[] = {
        { "well within the time", 250, wxPoint(), true },
        { "exactly the time", 300, wxPoint(), true },
        { "one millisecond late", 301, wxPoint(), false },
        { "late by far (the old fixed 500 ms would still open)", 450, wxPoint(), false },
        { "in time but moved beyond the double-click width", 100, wxPoint(slackX + 1, 0), false },
    };
    long clock = 10000;
    // The limit itself still counts. In the second case the double-click is at 15000 and the press
    // at 15300, which opens the editor; in the third they are at 20000 and 20301, which does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.grid->endEdit(CloseEditorAction::Cancel);
        ASSERT_EQ(f.grid->editor(), nullptr);
        wxMouseEvent dclick(wxEVT_LEFT_DCLICK);
        dclick.SetPosition(centre);
        dclick.SetTimestamp(clock);
        f.grid->onViewportMouse(dclick);
        ASSERT_EQ(f.grid->editor(), nullptr);
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetPosition(centre + c.offset);
        down.m_leftDown = true;
        down.SetTimestamp(clock + c.delay);
        f.grid->onViewportMouse(down);
        EXPECT_EQ(f.grid->editor() != nullptr, c.opens);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(centre + c.offset);
        up.SetTimestamp(clock + c.delay + 10);
        f.grid->onViewportMouse(up);
        // Puts the next case far outside the time limit, so its events cannot be taken together
        // with these.
        clock += 5000;
    }
    f.grid->endEdit(CloseEditorAction::Cancel);
}

// A press, click or double-click below the last row or right of the last column names the nearest
// cell but opens no editor, whichever trigger would open one on a cell, and ends an open one.
TEST(GridMouse, APlaceBelowTheRowsOrRightOfTheColumnsOpensNoEditor)
{
    GridFrame f(wxSize(400, 300));
    f.grid->setTable(3, 2);
    f.settle();
    const wxRect last = f.grid->clientCellRect(2, 1);
    const wxSize room = f.grid->viewport()->GetClientSize();
    // The place below is 15 pixels under the last row, so 20 free pixels make sure that it lies
    // inside the viewport.
    ASSERT_LT(last.GetBottom() + 20, room.y) << "no place below the rows";
    const wxPoint inCell(last.x + last.width / 2, last.y + last.height / 2);
    const wxPoint below(inCell.x, last.GetBottom() + 15);
    // Whether there is room to the right depends on the column widths, so that part of the test
    // runs only if there is.
    const bool roomRight = last.GetRight() + 20 < room.x;
    const wxPoint right(last.GetRight() + 15, inCell.y);
    struct Case
    {
        const char* name;
        int triggers;
        wxEventType type;
    };
    const Case cases[] = {
        { "press", 0x01, wxEVT_LEFT_DOWN },
        { "click", 0x20, wxEVT_LEFT_UP },
        { "double-click", 0x04, wxEVT_LEFT_DCLICK },
    };
    long clock = 10000;
    // Plays a whole press and release, or the four events of a double-click, at one place. The
    // events are 10 ms apart and the next round starts 5000 ms later, so separate rounds cannot
    // join into one double-click.
    const auto send = [&](wxEventType type, const wxPoint& at) {
        const auto one = [&](wxEventType t) {
            wxMouseEvent e(t);
            e.SetPosition(at);
            e.m_leftDown = t == wxEVT_LEFT_DOWN || t == wxEVT_LEFT_DCLICK;
            e.SetTimestamp(clock += 10);
            f.grid->onViewportMouse(e);
        };
        // the toolkit's order: a double-click comes after a press and a release
        one(wxEVT_LEFT_DOWN);
        if (type == wxEVT_LEFT_DCLICK) {
            one(wxEVT_LEFT_UP);
            one(wxEVT_LEFT_DCLICK);
        }
        one(wxEVT_LEFT_UP);
        clock += 5000;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.grid->setEditTriggers(c.triggers);
        f.grid->endEdit(CloseEditorAction::Cancel);
        // The same input on the last cell must open an editor, which shows that the trigger works.
        // That editor stays open on purpose: the next input, below the rows, has to close it.
        send(c.type, inCell);
        EXPECT_NE(f.grid->editor(), nullptr) << "on the last cell";
        send(c.type, below);
        EXPECT_EQ(f.grid->editor(), nullptr) << "below the rows";
        if (roomRight) {
            send(c.type, right);
            EXPECT_EQ(f.grid->editor(), nullptr) << "right of the columns";
        }
    }
    f.grid->endEdit(CloseEditorAction::Cancel);
}

} // namespace
} // namespace vork::gui::wx::testing
