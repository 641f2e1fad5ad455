// The abstract grid's input: keys, mouse, editors, resizing by the boundaries, drag scrolling,
// tool tips, focus tracking and finding rows by text.
#include "vork/grid/abstract_grid.h"
#include "vork/grid/cell_tip.h"

#include "vork/widgets/controls.h"
#include "vork/widgets/double_click.h"

#include <algorithm>

#include <wx/settings.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/wupdlock.h>

namespace vork::gui::wx {

namespace {

/// The last double click on any grid cell (process-wide; GUI thread only).
struct DoubleClickMemory
{
    // Timestamp and viewport coordinates come straight from the mouse event, so a later press can
    // be compared with them unconverted.
    long time = 0;
    int x = 0;
    int y = 0;
    // False until the first double click is recorded; without it the zeros above would pass for a
    // click at the origin at time 0.
    bool set = false;
};
DoubleClickMemory lastDoubleClick;

// Packs the held modifiers into the bits of wxMOD_ALT, wxMOD_CONTROL, wxMOD_SHIFT and wxMOD_META,
// so the mask can go to wxUIActionSimulator as it is. 0 is a bare key and 4 is Shift alone, the
// two values the Tab handling accepts.
int modifiersOf(const wxKeyEvent& e)
{
    return (e.AltDown() ? 1 : 0) | (e.RawControlDown() ? 2 : 0) | (e.ShiftDown() ? 4 : 0)
        | (e.MetaDown() ? 8 : 0);
}

/// The text field a cell editor types into: the editor itself or the first editable one inside it;
/// null for an editor without one (a list, a check box).
wxTextEntry* typedField(wxWindow* editor)
{
    // A text entry ends the search on its branch: a read-only one gives null and its own children
    // are not looked at.
    if (auto* entry = dynamic_cast<wxTextEntry*>(editor))
        return entry->IsEditable() ? entry : nullptr;
    // Depth first, in child order, so the field of a nested panel is found before a later sibling.
    for (wxWindow* child : editor->GetChildren())
        if (wxTextEntry* entry = typedField(child))
            return entry;
    return nullptr;
}

/// The character a key types into a text field, or 0 for a control or command key.
wxChar typedCharacter(const wxKeyEvent& e)
{
    if (e.RawControlDown() || e.AltDown() || e.MetaDown())
        return 0;
    const wxChar c = e.GetUnicodeKey();
    // The whole chain of conditions selects between 0 and c. 'A' (0x41) and 0xE9 come back as they
    // are; Escape (0x1B), Delete (0x7F) and a key without a Unicode value give 0.
    return c == WXK_NONE || c < 0x20 || (c >= 0x7F && c < 0xA0) ? 0 : c;
}

// The container counts as inside itself; a null window is inside nothing.
bool isInside(wxWindow* window, wxWindow* container)
{
    for (wxWindow* w = window; w; w = w->GetParent())
        if (w == container)
            return true;
    return false;
}

/// Whether a pointer event lies below the last row or right of the last column: the event then
/// names the nearest cell, which such a click never edits.
bool isPastCells(AbstractGrid& grid, const GridCellEvent& e)
{
    // indexAt() answers count() at or past the end, hence >=. The position is in content pixels,
    // as the axes count from index 0. An event without a mouse event behind it is never past the
    // cells.
    return e.event
        && (grid.rowAxis()->indexAt(e.position.y) >= grid.rowCount()
            || grid.columnAxis()->indexAt(e.position.x) >= grid.columnCount());
}

} // namespace

// --- editing

wxWindow* AbstractGrid::editCell(int row, int column, bool focus)
{
    // The cell's own open editor is kept with whatever was typed so far; going on would commit and
    // rebuild it.
    if (editor_ && row == currentRow_ && column == currentColumn_) {
        if (focus)
            editor_->SetFocus();
        return editor_;
    }
    // Committing the old editor and creating the new one both run code outside this method that
    // may destroy the grid, so the guard is asked after each.
    GuardedPtr<AbstractGrid> self(this);
    if (!setEditor(nullptr, row, column, false) || !self)
        return nullptr;
    // The old editor is gone and the current cell already set by now. A null window leaves the
    // grid at that cell without an editor, and the method returns null.
    wxWindow* window = createEditor(row, column);
    if (!self)
        return nullptr;
    if (window)
        setEditor(window, row, column, focus);
    return editor_;
}

bool AbstractGrid::setEditor(wxWindow* window, int row, int column, bool focus)
{
    wxWindowUpdateLocker freeze(viewport_);
    GuardedPtr<AbstractGrid> self(this);
    if (editor_)
        endEdit(CloseEditorAction::Commit);
    if (!self)
        return false;
    // An editor still here was kept by a slot of editorClosing. The current cell then stays with
    // it, and the caller learns that the move was refused.
    if (editor_)
        return false;
    // Set only after the old edit has ended, because endEdit() marks the old current cell for
    // repainting.
    currentRow_ = row;
    currentColumn_ = column;
    editor_ = window;
    if (window) {
        // Catches an editor that closes itself; closeEditor() and onEditorClose() take the binding
        // off again.
        window->Bind(wxEVT_CLOSE_WINDOW, &AbstractGrid::onEditorClose, this);
        positionEditor();
        if (focus)
            window->SetFocus();
    }
    Refresh();
    return true;
}

void AbstractGrid::endEdit(CloseEditorAction action)
{
    if (!editor_)
        return;
    // The cell under the editor has to show its value again; -1 means there is no current cell.
    if (currentRow_ >= 0 && currentColumn_ >= 0)
        invalidCells_.add(ModelIndex(currentRow_, currentColumn_));
    wxWindow* focused = wxWindow::FindFocus();
    // The focus is moved only if the editor holds it. Otherwise ending an edit would pull the
    // keyboard away from another window.
    if (focused && isInside(focused, editor_)) {
        // the value is taken while the editor still has the keyboard: a control that shows its held
        // value again as it loses the focus (a chooser with a typed name) would drop what was typed
        if (action == CloseEditorAction::Commit) {
            GuardedPtr<AbstractGrid> self(this);
            // closeEditor() transfers once more on a commit, so an editor's
            // TransferDataFromWindow() can run twice for one edit and must bear that.
            editor_->TransferDataFromWindow();
            if (!self)
                return;
        }
        // (the commit may have ended the edit itself)
        if (editor_)
            viewport_->SetFocus();
    }
    // If the transfer above already ended the edit, editor_ is null here and the call returns at
    // once.
    closeEditor(editor_, action);
    Refresh();
    viewport_->Refresh(false);
}

// Takes the pointer by reference so that the caller's own member becomes null. A slot that sets
// keepWindow leaves both the window and the pointer in place, which is how setEditor() notices a
// refusal.
void AbstractGrid::closeEditor(wxWindow*& editor, CloseEditorAction action)
{
    if (!editor)
        return;
    bool keepWindow = false;
    bool handled = false;
    if (action == CloseEditorAction::Commit)
        editor->TransferDataFromWindow();
    GuardedPtr<AbstractGrid> self(this);
    editorClosing.emit(editor, action, keepWindow, handled);
    if (!self || keepWindow)
        return;
    wxWindow* window = editor;
    // The window lives on for a while; a late close event from it would otherwise clear editor_
    // while it already names the next editor.
    window->Unbind(wxEVT_CLOSE_WINDOW, &AbstractGrid::onEditorClose, this);
    // Cleared before the window is hidden, since hiding can move the focus and the handlers run by
    // that must find no open editor.
    editor = nullptr;
    destroyEditor(window);
}

void AbstractGrid::destroyEditor(wxWindow* window)
{
    window->Hide();
    // the viewport scrolls its children with it, and the toolkit takes no move of a hidden window:
    // the editor waits outside it
    if (window->GetParent() == viewport_)
        window->Reparent(this);
    // An edit can end from within the editor's own key events (Tab, Escape), so the window must
    // outlast the handler now running.
    destroyLater(window);
}

// The editor closes on its own: nothing is committed and editorClosing is not emitted, the grid
// only forgets the window. Skipping the event lets the window's own close handling go on.
void AbstractGrid::onEditorClose(wxCloseEvent& event)
{
    event.Skip();
    if (currentRow_ >= 0 && currentColumn_ >= 0)
        invalidCells_.add(ModelIndex(currentRow_, currentColumn_));
    if (editor_)
        editor_->Unbind(wxEVT_CLOSE_WINDOW, &AbstractGrid::onEditorClose, this);
    editor_ = nullptr;
    viewport_->SetFocus();
}

// Moves in reading order: with three columns (0, 2) is followed by (1, 0). At the last cell it
// returns false and changes nothing, which tabFromEditor() uses to end the edit instead.
bool AbstractGrid::nextCell()
{
    if (currentColumn_ < columnCount() - 1)
        moveToCell(currentRow_, currentColumn_ + 1);
    else if (currentRow_ < rowCount() - 1)
        moveToCell(currentRow_ + 1, 0);
    else
        return false;
    return true;
}

// The mirror of nextCell(): from the first column it goes to the last column of the row above, and
// it returns false at the first cell.
bool AbstractGrid::previousCell()
{
    if (currentColumn_ >= 1)
        moveToCell(currentRow_, currentColumn_ - 1);
    else if (currentRow_ >= 1)
        moveToCell(currentRow_ - 1, lastColumn());
    else
        return false;
    return true;
}

void AbstractGrid::moveToCell(int row, int column)
{
    GuardedPtr<AbstractGrid> self(this);
    // The selection changes before the editor opens; its listeners may destroy the grid, hence the
    // check before editCell().
    setSelection(ModelSelection(ModelIndex(row, column)));
    if (self)
        editCell(row, column, true);
}

// --- finding rows

int AbstractGrid::findRowStartingWith(const String& text, int column, int fromRow)
{
    // Case is ignored: "ab" finds "Abacus". An empty text matches the first row examined. The
    // search runs to the last row without wrapping, so a caller that wants to wrap calls again
    // from row 0.
    const size_t n = text.length();
    for (int r = std::max(fromRow, 0); r < rowCount(); ++r) {
        const String cell = cellText(r, column);
        if (cell.length() >= n && cell.Left(n).CmpNoCase(text) == 0)
            return r;
    }
    return -1;
}

int AbstractGrid::findRow(const String& text, int column, int fromRow)
{
    // Unlike the prefix search the whole cell text must be equal, still ignoring case. A negative
    // fromRow starts at the top.
    for (int r = std::max(fromRow, 0); r < rowCount(); ++r)
        if (cellText(r, column).CmpNoCase(text) == 0)
            return r;
    return -1;
}

bool AbstractGrid::selectRowStartingWith(const String& text, int column, int fromRow)
{
    const int r = findRowStartingWith(text, column, fromRow);
    if (r < 0)
        return false;
    // Selects the cell in the searched column. The scrolling on the next line works from the
    // selection, so this comes first.
    setSelection(ModelSelection(ModelIndex(r, column)));
    ensureSelectionVisible();
    SetFocus();
    return true;
}

bool AbstractGrid::selectRow(const String& text, int column, int fromRow)
{
    const int r = findRow(text, column, fromRow);
    if (r < 0)
        return false;
    setSelection(ModelSelection(ModelIndex(r, column)));
    ensureSelectionVisible();
    SetFocus();
    return true;
}

// --- keys

void AbstractGrid::onViewportKeyDown(wxKeyEvent& event)
{
    const int modifiers = modifiersOf(event);
    GuardedPtr<AbstractGrid> self(this);
    switch (event.GetKeyCode()) {
    case WXK_TAB: {
        // Tab with Alt, Ctrl or Meta is no cell move; it leaves the switch and is passed on at the
        // end.
        if (modifiers != 0 && modifiers != 4)
            break;
        const bool backward = modifiers == 4;
        if (handlesTab(event, backward)) {
            event.StopPropagation();
            // The result is ignored: at the last cell (or the first, going back) the key is used
            // up and the focus stays in the grid.
            backward ? previousCell() : nextCell();
        } else {
            // the toolkit's own traversal (a navigation event sent to the parent panel is not
            // handled where the toolkit moves the focus natively, and the focus stayed here)
            Navigate(backward ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        }
        return;
    }
    case WXK_PAGEUP:
    case WXK_PAGEDOWN: {
        int x = 0;
        int y = 0;
        GetViewStart(&x, &y);
        int px = 1;
        int py = 1;
        GetScrollPixelsPerUnit(&px, &py);
        // The view start counts in scroll units, so the page does too: a client height of 400 with
        // 20-pixel units gives 20. The inner maximum avoids dividing by the 0 of a direction that
        // does not scroll, the outer one makes a tiny window still move by one unit.
        const int page = std::max(1, viewport_->GetClientSize().y / std::max(py, 1));
        Scroll(x, std::max(0, y + (event.GetKeyCode() == WXK_PAGEUP ? -page : page)));
        break;
    }
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_F2:
        // Bit 0x10 lets Return and F2 open the editor. Without it they are passed on like any
        // unhandled key.
        if (editTriggers_ & 0x10) {
            beginEdit(true);
            return;
        }
        break;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        // The first argument is the column step, the second the row step. Arrow keys are used up
        // here whatever modifiers are held.
        moveCurrent(-1, 0);
        return;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        moveCurrent(0, -1);
        return;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        moveCurrent(1, 0);
        return;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        moveCurrent(0, 1);
        return;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
    case WXK_BACK:
        // When onDeleteKey() declines, the key goes on to the code below the switch.
        if (deleteKeyEnabled_ && onDeleteKey(event))
            return;
        break;
    case WXK_ESCAPE:
        // Does nothing without an open editor. The key is passed on either way, so a window
        // further up can still react to it.
        endEdit(CloseEditorAction::Cancel);
        break;
    default:
        break;
    }
    // The delete handler or the slots run by the cancel may have destroyed the grid.
    if (!self)
        return;
    // only a key that types a character opens the cell's editor: Shift pressed for a capital letter
    // opened it before the letter came, which then went astray
    if ((editTriggers_ & 0x80) && typedCharacter(event)) {
        beginEdit(true);
        if (!self)
            return;
        if (editor_) {
            editor_->SetFocus();
            // Skipping lets the toolkit produce the char event, which onViewportChar() writes into
            // the field.
            if (typedField(editor_) && typedCharacter(event)) {
                // the key's character follows as its char event, typed into the field there: a key
                // replayed through the toolkit came after the keys typed behind it, or never
                event.Skip();
                return;
            }
            // An editor without a text field, such as a list or a check box, gets the key replayed
            // now that it has the focus.
            wxUIActionSimulator sim;
            sim.KeyDown(event.GetKeyCode(), modifiers);
            sim.KeyUp(event.GetKeyCode(), modifiers);
        }
    }
    event.Skip();
}

void AbstractGrid::onViewportChar(wxKeyEvent& event)
{
    // a character that reaches the grid while a cell's editor is open is the editor's
    wxTextEntry* field = editor_ ? typedField(editor_) : nullptr;
    const wxChar c = typedCharacter(event);
    // Without a text field or a printable character the event belongs to the default handling.
    if (!field || !c) {
        event.Skip();
        return;
    }
    // Inserts at the field's cursor and replaces its selection, just as typing there would.
    field->WriteText(wxString(c));
}

void AbstractGrid::onViewportKeyUp(wxKeyEvent& event)
{
    // The press of Tab has already been dealt with, so its release must not reach a parent or the
    // default handling.
    if (event.GetKeyCode() == WXK_TAB) {
        event.StopPropagation();
        return;
    }
    event.Skip();
}

void AbstractGrid::onViewportCharHook(wxKeyEvent& event)
{
    // The char hook comes before the key-down event. Not skipping it keeps this Escape from also
    // closing a dialog around the grid; with no editor open the key goes on as usual.
    if (event.GetKeyCode() == WXK_ESCAPE && editor_) {
        endEdit(CloseEditorAction::Cancel);
        return;
    }
    // the toolkit moves the focus on Tab itself, without a navigation event: an open editor's Tab
    // is taken here, before that happens
    const int modifiers = modifiersOf(event);
    if (event.GetKeyCode() == WXK_TAB && editor_ && (modifiers == 0 || modifiers == 4)) {
        wxWindow* focused = wxWindow::FindFocus();
        // Only when the keyboard is in the editor: an open editor without the focus must not
        // swallow a Tab pressed elsewhere in the grid.
        if (focused && isInside(focused, editor_)) {
            tabFromEditor(modifiers == 4);
            return;
        }
    }
    event.Skip();
}

void AbstractGrid::onViewportNavigationKey(wxNavigationKeyEvent& event)
{
    if (!editor_) {
        event.Skip();
        return;
    }
    // GetDirection() is true for forward, hence the negation.
    tabFromEditor(!event.GetDirection());
}

void AbstractGrid::tabFromEditor(bool backward)
{
    // past the last cell (before the first) nothing moves, but the edit ends as Tab ends it elsewhere
    GuardedPtr<AbstractGrid> self(this);
    // A successful move already commits the old editor by way of setEditor(), so the explicit
    // commit is needed only when there is no cell to move to.
    if (!(backward ? previousCell() : nextCell()) && self)
        endEdit(CloseEditorAction::Commit);
}

// --- mouse

void AbstractGrid::watchToolTipTop()
{
    wxWindow* top = wxGetTopLevelParent(this);
    // Called for each tip that is set; returning here keeps the handler from being bound to the
    // same window twice.
    if (top == toolTipTop_.get())
        return;
    if (wxWindow* before = toolTipTop_.get())
        before->Unbind(wxEVT_MOVE, &AbstractGrid::onToolTipTopMoved, this);
    toolTipTop_ = top;
    if (top)
        top->Bind(wxEVT_MOVE, &AbstractGrid::onToolTipTopMoved, this);
}

void AbstractGrid::onToolTipTopMoved(wxMoveEvent& event)
{
    event.Skip();
    if (!viewport_ || !viewport_->GetToolTip())
        return;
    viewport_->UnsetToolTip();
    // the next move over a cell gives it back
    toolTipRow_ = -1;
    // -1 equals no cell, so the comparison in onViewportMouse() fails at the next move and the tip
    // is fetched again, even over the same cell.
    toolTipColumn_ = -1;
}

void AbstractGrid::updateCellTip(wxMouseEvent& event, int row, int column)
{
    if (event.Leaving()) {
        if (cellTip_)
            cellTip_->leave();
        return;
    }
    if (event.ButtonDown() || event.ButtonDClick() || event.Dragging()
        || event.GetEventType() == wxEVT_MOUSEWHEEL) {
        if (cellTip_)
            cellTip_->dismiss();
        return;
    }
    // Button releases and other events leave the tip as it is.
    if (!event.Moving() && !event.Entering())
        return;
    // a pointer that comes in starts anew, also where its leaving went unseen (a page change)
    if (event.Entering() && cellTip_)
        cellTip_->leave();
    // a cell without a tip of its own shows the tip of the nearest window around the grid
    wxString text = viewport_->GetToolTipText();
    // Starts with the grid itself and stops before the top-level window, whose own tip is not
    // used.
    for (wxWindow* w = this; text.empty() && w && !w->IsTopLevel(); w = w->GetParent())
        text = w->GetToolTipText();
    if (text.empty()) {
        if (cellTip_)
            cellTip_->leave();
        return;
    }
    if (!cellTip_)
        cellTip_ = std::make_unique<CellTip>(viewport_);
    // cellAt() may yield -1 or the count itself, neither of which has a cell rectangle. The tip
    // then belongs to the single pixel under the pointer.
    const bool inCells = row >= 0 && column >= 0 && row < rowCount() && column < columnCount();
    const wxRect cell = inCells ? clientCellRect(row, column) : wxRect(event.GetPosition(), wxSize(1, 1));
    cellTip_->pointerAt(text, wxRect(viewport_->ClientToScreen(cell.GetTopLeft()), cell.GetSize()),
        viewport_->ClientToScreen(event.GetPosition()));
}

void AbstractGrid::dismissCellTip()
{
    if (cellTip_)
        cellTip_->dismiss();
}

void AbstractGrid::GTKApplyToolTip(const char* tip)
{
    // No native tip is applied to the viewport, because CellTip shows the text there and both
    // would appear. The text stays set on the window, where updateCellTip() reads it.
    ScrolledWindow::GTKApplyToolTip(viewport_ && GetTargetWindow() == viewport_ ? nullptr : tip);
}

void AbstractGrid::onViewportMouse(wxMouseEvent& event)
{
    GuardedPtr<AbstractGrid> self(this);
    // Scroll offset plus pointer position: scrolled by 300 pixels with the pointer at 20 gives
    // 320. The axes and GridCellEvent::position need this content position, client rectangles the
    // unscrolled one.
    const wxPoint p = viewStartPixels() + event.GetPosition();
    int row = -1;
    int column = -1;
    cellAt(p.x, p.y, &row, &column);

    // a pointer that comes in reads the cell's tip afresh: its text may have changed since
    if (event.Entering())
        toolTipRow_ = toolTipColumn_ = -1;
    if (toolTips_ && row >= 0 && column >= 0 && (row != toolTipRow_ || column != toolTipColumn_)) {
        // Removed before the new text is asked for, so a cell with an empty tip does not keep its
        // neighbour's.
        viewport_->UnsetToolTip();
        const String tip = cellToolTip(row, column);
        if (!self)
            return;
        if (!tip.empty()) {
            viewport_->SetToolTip(tip);
            watchToolTipTop();
        }
    }
    toolTipRow_ = row;
    toolTipColumn_ = column;
    updateCellTip(event, row, column);

    const int rows = rowCount();
    const int columns = columnCount();
    // Past the last cell the two views differ: with 5 rows and the pointer below them cell.row is
    // 4, the nearest, while hoverRow is -1 so that nothing is highlighted. In a grid without rows
    // cell.row becomes -1 too.
    int hoverRow = row;
    int hoverColumn = column;
    GridCellEvent cell;
    cell.row = std::max(row, 0);
    cell.column = std::max(column, 0);
    if (row >= rows) {
        cell.row = rows - 1;
        hoverRow = -1;
    }
    if (column >= columns) {
        cell.column = columns - 1;
        hoverColumn = -1;
    }
    cell.position = p;
    // Points at the toolkit's event and is valid only during this call; what is needed later is
    // copied into dragEvent_.
    cell.event = &event;

    if (event.Leaving()) {
        if (hoverRow_ >= 0 || hoverColumn_ >= 0) {
            onCellLeave(hoverRow_, hoverColumn_);
            if (!self)
                return;
        }
        hoverRow_ = hoverColumn_ = -1;
        viewport_->SetCursor(wxNullCursor);
        event.Skip();
        return;
    }
    // The old cell is left before the new one is entered, and the hover members change in between.
    // One valid index is enough to enter: below the last row but under a column onCellEnter()
    // still runs, with the nearest cell.
    if (hoverRow != hoverRow_ || hoverColumn != hoverColumn_) {
        if (hoverRow_ >= 0 || hoverColumn_ >= 0) {
            onCellLeave(hoverRow_, hoverColumn_);
            if (!self)
                return;
        }
        hoverRow_ = hoverRow;
        hoverColumn_ = hoverColumn;
        if (hoverRow >= 0 || hoverColumn >= 0) {
            onCellEnter(cell);
            if (!self)
                return;
        }
    }
    // The wheel updates the tip and the hover state but takes no part in presses, resizing or
    // drags.
    if (event.GetEventType() == wxEVT_MOUSEWHEEL)
        return;

    // click detection: a release on the pressed cell counts
    if (pressedRow_ != -1 && pressedColumn_ != -1 && pressedFlag_ != -1
        && (cell.row != pressedRow_ || cell.column != pressedColumn_))
        pressedRow_ = pressedColumn_ = pressedFlag_ = -1;

    if (event.ButtonDown()) {
        if (!viewport_->HasCapture())
            viewport_->CaptureMouse();
        viewport_->SetFocus();
        // The drag code at the end requires this flag, so a drag whose press the grid never saw
        // does nothing here.
        capturing_ = true;
    } else if (event.ButtonUp() && !event.ButtonDown()) {
        // also after a lost capture flag: a capture must never outlive the button
        if (viewport_->HasCapture())
            viewport_->ReleaseMouse();
        capturing_ = false;
    }

    GridAxis* ca = columnAxis();
    GridAxis* ra = rowAxis();
    if (event.Moving()) {
        // Whether a press will resize is decided here, while the pointer moves without a button;
        // the press and the drag only read these flags.
        resizingColumn_ = resizingRow_ = false;
        if (p.x > ca->spacing() + 3 && ca->distanceToBoundary(p.x) < 4) {
            // Finds the index that ends at the boundary. With 100-pixel columns and no spacing,
            // 198 and 202 both have the nearest boundary 200; indexAt(200) is 2, so column 1 is
            // resized. At the end of the last column indexAt() gives count(), and the subtraction
            // leads to the last one.
            const int i = ca->indexAt(ca->nearestBoundary(p.x) + ca->spacing()) - 1;
            if (i >= 0 && i < ca->count() && ca->isResizable(i)) {
                viewport_->SetCursor(wxCursor(wxCURSOR_SIZEWE));
                resizingColumn_ = true;
                resizeIndex_ = i;
            }
        }
        // Where a column and a row boundary cross, the column wins.
        if (!resizingColumn_ && p.y > ra->spacing() + 3 && ra->distanceToBoundary(p.y) < 4) {
            const int i = ra->indexAt(ra->nearestBoundary(p.y) + ra->spacing()) - 1;
            if (i >= 0 && i < ra->count() && ra->isResizable(i)) {
                viewport_->SetCursor(wxCursor(wxCURSOR_SIZENS));
                resizingRow_ = true;
                resizeIndex_ = i;
            }
        }
        // No button is down during a plain move, so a capture still held is a leftover.
        if (viewport_->HasCapture())
            viewport_->ReleaseMouse();
        if (!resizingColumn_ && !resizingRow_)
            viewport_->SetCursor(wxNullCursor);
    } else if (event.Dragging()) {
        const bool grip = resizingColumn_ || resizingRow_;
        if (grip && event.LeftIsDown()) {
            if (!viewport_->HasCapture())
                viewport_->CaptureMouse();
        } else if (!grip && pressedInCell_ && event.LeftIsDown()) {
            // the drag step below
        } else {
            if (viewport_->HasCapture())
                viewport_->ReleaseMouse();
            if (!grip)
                viewport_->SetCursor(wxNullCursor);
        }
    } else if (event.LeftUp()) {
        pressedInCell_ = false;
        if (viewport_->HasCapture())
            viewport_->ReleaseMouse();
    } else if (event.ButtonDClick()) {
        // A double click does not set the pressed cell, so the release after it counts as no
        // second click: press, release, double click, release gives one click and one double
        // click.
        pressedInCell_ = false;
        if (viewport_->HasCapture())
            viewport_->ReleaseMouse();
        cellDoubleClicked.emit(cell);
        if (!self)
            return;
        onCellDoubleClick(cell);
        return;
    } else if (!event.ButtonDown()) {
        event.Skip();
    } else if (event.LeftDown() && resizingColumn_) {
        if (!viewport_->HasCapture())
            viewport_->CaptureMouse();
        // A press on a grip is not reported as a cell press. Start position and size are kept
        // because every drag step computes from them rather than from the step before.
        resizeStartPosition_ = p.x;
        resizeStartSize_ = static_cast<int>(ca->size(resizeIndex_));
    } else if (event.LeftDown() && resizingRow_) {
        if (!viewport_->HasCapture())
            viewport_->CaptureMouse();
        resizeStartPosition_ = p.y;
        resizeStartSize_ = static_cast<int>(ra->size(resizeIndex_));
    } else {
        if (event.LeftDown())
            pressedInCell_ = true;
        // While the mouse is captured, presses outside the viewport arrive here as well; a right
        // press there is ignored.
        const bool outside = !wxRect(viewport_->GetClientSize()).Contains(event.GetPosition());
        if (!(event.RightDown() && outside)) {
            if (event.LeftDown()) {
                // Only the left button records the pressed cell, so only it can produce a click.
                pressedColumn_ = cell.column;
                pressedRow_ = cell.row;
                pressedFlag_ = 0;
            }
            // Listeners hear of the press before the grid's own handling, which may open or commit
            // an editor.
            cellPressed.emit(cell);
            if (!self)
                return;
            onCellMouseDown(cell);
            if (!self)
                return;
        }
    }

    if (event.LeftUp()) {
        // Decided before onCellMouseUp(), whose code may change the pressed cell.
        const bool click = pressedRow_ == cell.row && pressedColumn_ == cell.column && pressedFlag_ == 0;
        onCellMouseUp(cell);
        if (!self)
            return;
        if (click) {
            onCellClick(cell);
            if (!self)
                return;
        }
        pressedRow_ = pressedColumn_ = pressedFlag_ = -1;
    }

    if (event.Dragging() && capturing_) {
        if (resizingColumn_ || resizingRow_) {
            GridAxis* axis = resizingColumn_ ? ca : ra;
            const int d = (resizingColumn_ ? p.x : p.y) - resizeStartPosition_;
            // Started at 200 with size 80, a pointer at 170 gives 50. At 100 the sum is -20 and
            // the axis minimum, 10 by default, applies. Dragging back returns to the exact earlier
            // sizes, since nothing accumulates.
            const int size = std::max({ resizeStartSize_ + d, 1, static_cast<int>(axis->minimumSize()) });
            axis->resize(resizeIndex_, static_cast<float>(size));
            resizingColumn_ ? columnResized(resizeIndex_) : rowResized(resizeIndex_);
            if (!self)
                return;
            relayout();
            // Paints at once so the boundary keeps up with the pointer.
            viewport_->Update();
        } else if (pressedInCell_) {
            dragging_ = true;
            if (!autoScrollEnabled_) {
                onCellDrag(cell);
                if (!self)
                    return;
                ensureCellVisible(cell.row, cell.column);
            } else {
                if (!autoScroller_.isActive()) {
                    onCellDrag(cell);
                    if (!self)
                        return;
                    // Gives the drag cell a valid start from the pointer; the branches below that
                    // keep the old row or column rely on it.
                    dragRow_ = cell.row;
                    dragColumn_ = cell.column;
                }
                // A copy, because autoScrollStep() uses it after the toolkit's event is gone.
                dragEvent_ = std::make_unique<wxMouseEvent>(event);
                autoScroller_.update(viewport_, viewport_->ClientToScreen(event.GetPosition()));
                const wxSize client = viewport_->GetClientSize();
                const bool insideX = event.GetX() >= 0 && event.GetX() < client.x;
                const bool insideY = event.GetY() >= 0 && event.GetY() < client.y;
                // In a direction where the pointer is outside the viewport the drag keeps its own
                // index, which autoScrollStep() advances; in the other it follows the pointer.
                // Right of the viewport beside row 7 with dragColumn_ at 4, the drag reports (7,
                // 4), and the scroll steps then make it 5, 6 and so on.
                GridCellEvent drag = cell;
                if (insideX && insideY) {
                    dragRow_ = cell.row;
                    dragColumn_ = cell.column;
                } else if (!insideX && insideY) {
                    dragRow_ = cell.row;
                    drag.column = dragColumn_;
                } else if (insideX && !insideY) {
                    dragColumn_ = cell.column;
                    drag.row = dragRow_;
                } else {
                    drag.row = dragRow_;
                    drag.column = dragColumn_;
                }
                onCellDrag(drag);
                if (!self)
                    return;
                ensureCellVisible(dragRow_, dragColumn_);
            }
        }
    }
}

void AbstractGrid::autoScrollStep(int kind, int step)
{
    if (!dragEvent_)
        return;
    // Whatever distance is passed, the drag advances by one cell per step.
    step = step > 0 ? 1 : (step < 0 ? -1 : 0);
    if (kind == wxHORIZONTAL)
        dragColumn_ += step;
    else if (kind == wxVERTICAL)
        dragRow_ += step;
    // The inner maximum keeps the upper bound from falling below 0 in an empty grid, which
    // std::clamp does not allow.
    dragColumn_ = std::clamp(dragColumn_, 0, std::max(0, columnCount() - 1));
    dragRow_ = std::clamp(dragRow_, 0, std::max(0, rowCount() - 1));
    // Marks the drag cell as the one whose tip was already read, so a mouse event over it does not
    // ask for the tip again.
    toolTipRow_ = dragRow_;
    toolTipColumn_ = dragColumn_;
    GridCellEvent drag;
    drag.row = dragRow_;
    drag.column = dragColumn_;
    // The pointer may rest while the view scrolls below it, so the content position is recomputed
    // from the current offset.
    drag.position = viewStartPixels() + dragEvent_->GetPosition();
    drag.event = dragEvent_.get();
    GuardedPtr<AbstractGrid> self(this);
    onCellDrag(drag);
    if (self)
        ensureCellVisible(dragRow_, dragColumn_);
}

void AbstractGrid::endMouseTracking()
{
    autoScroller_.stop();
    dragging_ = false;
    dragEvent_.reset();
}

void AbstractGrid::onCellMouseUp(GridCellEvent&)
{
    // Called on a left release; this is what stops the auto scrolling of a drag.
    endMouseTracking();
}

void AbstractGrid::onViewportCaptureLost(wxMouseCaptureLostEvent&)
{
    // No button release will follow a lost capture, so the drag and resize states are cleared
    // here.
    endMouseTracking();
    pressedInCell_ = false;
    capturing_ = false;
    resizingColumn_ = false;
    resizingRow_ = false;
    resizeIndex_ = 0;
    viewport_->SetCursor(wxNullCursor);
}

void AbstractGrid::onCellMouseDown(GridCellEvent& e)
{
    // Remembered at the press because onCellClick() asks for it at the release, when the press may
    // already have changed the selection.
    pressOnSelected_ = isCellSelected(e.row, e.column);
    applyPressEditTriggers(e);
}

void AbstractGrid::applyPressEditTriggers(GridCellEvent& e)
{
    // Bit 0x01 opens on any press and 0x02 on a press on a selected cell. Bit 0x08 below needs a
    // third click: a press on a selected cell close to the last double click in both place and
    // time.
    bool open = (editTriggers_ & 0x01) != 0 || ((editTriggers_ & 0x02) && pressOnSelected_);
    if (!open && (editTriggers_ & 0x08) && pressOnSelected_ && lastDoubleClick.set && e.event) {
        const wxPoint at = e.event->GetPosition();
        open = std::abs(at.x - lastDoubleClick.x) <= wxSystemSettings::GetMetric(wxSYS_DCLICK_X)
            && std::abs(at.y - lastDoubleClick.y) <= wxSystemSettings::GetMetric(wxSYS_DCLICK_Y)
            && e.event->GetTimestamp() - lastDoubleClick.time <= doubleClickTime();
    }
    // A press that opens nothing still commits the editor open elsewhere, also when it falls past
    // the last cell.
    if (open && !isPastCells(*this, e))
        editCell(e.row, e.column, true);
    else
        endEdit(CloseEditorAction::Commit);
}

void AbstractGrid::onCellClick(GridCellEvent& e)
{
    GuardedPtr<AbstractGrid> self(this);
    // Bits 0x20 and 0x40 open on the release instead of the press, the second only if the cell was
    // selected when pressed.
    if (((editTriggers_ & 0x20) || ((editTriggers_ & 0x40) && pressOnSelected_)) && !isPastCells(*this, e)) {
        editCell(e.row, e.column, true);
        if (!self)
            return;
    }
    cellClicked.emit(e);
}

void AbstractGrid::onCellDoubleClick(GridCellEvent& e)
{
    GuardedPtr<AbstractGrid> self(this);
    if ((editTriggers_ & 0x04) && !isPastCells(*this, e)) {
        editCell(e.row, e.column, true);
        if (!self)
            return;
    }
    if (e.event) {
        // Recorded even when double clicks do not edit, since bit 0x08 compares the next press
        // with it.
        lastDoubleClick.time = e.event->GetTimestamp();
        lastDoubleClick.x = e.event->GetX();
        lastDoubleClick.y = e.event->GetY();
        lastDoubleClick.set = true;
    }
}

void AbstractGrid::onCellDrag(GridCellEvent&) { }

void AbstractGrid::onCellEnter(GridCellEvent& e)
{
    if (!hotTracking_)
        return;
    // With selectionBehavior_ at 1 the entry names the row with column -1 instead of a single
    // cell; onCellLeave() does the same for the row left.
    invalidCells_.add(ModelIndex(e.row, selectionBehavior_ == 1 ? -1 : e.column));
    viewport_->Refresh(false);
}

void AbstractGrid::onCellLeave(int row, int column)
{
    if (!hotTracking_)
        return;
    invalidCells_.add(ModelIndex(row, selectionBehavior_ == 1 ? -1 : column));
    viewport_->Refresh(false);
}

void AbstractGrid::onContextMenu(wxContextMenuEvent& event)
{
    // With nobody listening the event goes on, so a parent can show its own menu.
    if (contextMenuRequested.impl()->liveSlotCount() == 0) {
        event.Skip();
        return;
    }
    // Slots get coordinates relative to the grid window, not to the viewport.
    const wxPoint at = ScreenToClient(event.GetPosition());
    contextMenuRequested.emit(at.x, at.y);
}

void AbstractGrid::DoScroll(int x, int y)
{
    // The base class scrolls first, so that onScrolled() reads the new offset.
    ScrolledWindow::DoScroll(x, y);
    onScrolled();
}

void AbstractGrid::onScrolled()
{
    followCustomScrollBars();
    layoutChildren();
    const wxPoint o = viewStartPixels();
    // Emitted last: listeners find the scroll bars and child windows already in step with the
    // offset.
    scrolled.emit(o.x, o.y);
}

// --- focus

bool AbstractGrid::HasFocus() const
{
    // With tracking on, an editor inside the grid counts as focus; without it only the grid and
    // its viewport do.
    if (useTrackedFocus_)
        return focusInside_;
    wxWindow* focused = wxWindow::FindFocus();
    if (focused == this)
        return true;
    return viewport_ && focused == viewport_;
}

void AbstractGrid::followFocusItself()
{
    if (theApp || focusFollowed_)
        return;
    focusFollowed_ = true;
    // The grid hears of the focus coming into it (the viewport or an editor) and of the window that
    // had it losing it, to wherever it goes.
    Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& event) {
        event.Skip();
        wxWindow* focus = wxWindow::FindFocus();
        if (!focus || !isInside(focus, this))
            return;
        // Each window gets one kill-focus handler however often the focus returns to it. The
        // references are weak, so a new window at a dead one's address is not mistaken for a
        // watched one.
        const bool watched = std::any_of(focusWatched_.begin(), focusWatched_.end(),
            [focus](const wxWeakRef<wxWindow>& window) { return window.get() == focus; });
        if (!watched) {
            std::erase_if(focusWatched_, [](const wxWeakRef<wxWindow>& window) { return !window; });
            focusWatched_.emplace_back(focus);
            GuardedPtr<AbstractGrid> grid(this);
            // The handler sits on a window that may outlive the grid, so it holds a guard and not
            // this. The plain focus pointer is fine, being the very window that sends the event.
            focus->Bind(wxEVT_KILL_FOCUS, [grid, focus](wxFocusEvent& lost) {
                lost.Skip();
                if (AbstractGrid* self = grid.get(); self && !self->IsBeingDeleted()) {
                    // focus that leaves the program names no window: it is outside all the same
                    wxWindow* next = lost.GetWindow() ? lost.GetWindow() : wxGetTopLevelParent(self);
                    self->onAppFocusChanged(focus, next);
                }
            });
        }
        onAppFocusChanged(nullptr, focus);
    });
}

void AbstractGrid::onAppFocusChanged(wxWindow*, wxWindow* current)
{
    GuardedPtr<AbstractGrid> self(this);
    if (current) {
        if (IsShown()) {
            const bool inside = isInside(current, this);
            if (inside != focusInside_) {
                // Updated before the edit ends, because closing the editor can move the focus and
                // bring a nested call, which must see the new state.
                focusInside_ = inside;
                invalidateAll();
                // Losing the focus discards the edit rather than committing it.
                if (!inside && endEditOnFocusLoss_)
                    endEdit(CloseEditorAction::Cancel);
                if (!self)
                    return;
            }
        } else {
            // A hidden grid counts as left, but its open edit is not ended.
            focusInside_ = false;
        }
    }
    const bool has = HasFocus();
    // Compared separately from focusInside_, since HasFocus() may go by the real focus window
    // instead; the frame is repainted only on a change.
    if (has != lastFocusState_) {
        lastFocusState_ = has;
        Refresh();
    }
}

} // namespace vork::gui::wx
