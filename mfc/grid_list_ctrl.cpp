/*
 * Adds cell-by-cell editing to a report list: a current column moved with the arrow keys, a text
 * box or choice list placed over a cell, and the click and key rules that open them. An edit
 * starts as a request, onBeginLabelEdit, and ends as a report, onEndLabelEdit, which carries the
 * new text or null when the edit was cancelled. The editors are children of the list's viewport,
 * and most of their endings come from losing the focus, so Escape, Enter and scrolling simply give
 * the focus back to the viewport. Editors hold a pointer to their list and must be detached before
 * the list goes or closes them unasked. Columns have two numberings, the column's own number and
 * its position on screen; mCurColumn and mClickColumn of CGridListCtrlEx hold positions, and
 * ColumnAtPosition and ColumnPositionOf convert.
 */
#include "mfc/grid_list_ctrl.h"

#include "vork/grid/grid_axis.h"
#include "vork/widgets/controls.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/weakref.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace editor {

// Hiding a focused window can send it a focus loss while this runs, so callers first detach the
// editor or mark it as ended; otherwise its end could be reported a second time.
void CloseInPlaceWindow(wxWindow* window)
{
    if (!window || window->IsBeingDeleted())
        return;
    // The owner closes an in-place window from inside its focus or key handlers, which the toolkit
    // goes on running after they return: the window is hidden now and deleted after the event.
    window->Hide();
    vork::gui::wx::destroyLater(window);
}

namespace {

// A new edit while one is open: the open one ends as a move of the focus to its list ends it, and
// closes when its owner kept it open.
void EndOpenEdit(CInPlaceEdit*& open)
{
    // The pointer is taken by reference because the owner's end handler may close the box and
    // clear that same member during SendEnd. Comparing it with the saved copy afterwards tells
    // whether the box is still there to close. Passing the box's parent, the viewport, as the next
    // focus makes SendEnd report the text instead of cancelling, unless Escape was pressed.
    CInPlaceEdit* edit = open;
    if (!edit)
        return;
    edit->SendEnd(edit->GetParent());
    if (open == edit) {
        open = nullptr;
        edit->DetachList();
        CloseInPlaceWindow(edit);
    }
}

// The control after (or before) the window among its parent's children, in their tab order, that
// can take the focus; null when there is none.
wxWindow* NeighbourInTabOrder(wxWindow* window, bool backward)
{
    wxWindow* parent = window->GetParent();
    if (!parent)
        return nullptr;
    const std::vector<wxWindow*> order(parent->GetChildren().begin(), parent->GetChildren().end());
    const auto at = std::find(order.begin(), order.end(), window);
    if (at == order.end())
        return nullptr;
    const std::size_t count = order.size();
    const auto index = static_cast<std::size_t>(at - order.begin());
    for (std::size_t step = 1; step < count; ++step) {
        // Adding count before subtracting keeps the unsigned index from wrapping below zero. With
        // 5 children and the window at 1, going backward tries 0, 4, 3, 2; going forward tries 2,
        // 3, 4, 0. The window itself is never a candidate because step stays below count.
        wxWindow* candidate = order[(backward ? index + count - step : index + step) % count];
        if (candidate->IsShown() && candidate->IsEnabled() && candidate->CanAcceptFocus())
            return candidate;
    }
    return nullptr;
}

} // namespace

// The height covers the cell plus one line more than there are choices, ten lines at most: with
// rows of 20 pixels, 3 choices give 20 * 5 = 100 and 30 choices give 20 * 11 = 220. For the width,
// a column of 80 at offset 100 in a row at 0 runs from 104 to 181, or to clientRight if that comes
// first. The width of the row is not read.
wxRect ChoiceListRect(const wxRect& row, int columnOffset, int columnWidth, int clientRight, int choices)
{
    const int lines = std::min(choices + 1, 10);
    const int left = row.x + columnOffset + 4;
    const int right = std::min(clientRight, left + columnWidth - 3);
    return wxRect(left, row.y, right - left, row.height * (1 + lines));
}

// ---- CGridListCtrl

CGridListCtrl::CGridListCtrl(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : CListCtrlEx(parent, id, pos, size)
{
    // scrolling takes the focus first, which ends an open in-place editor
    scrolled.connect(this, [this](int, int) {
        // The id alone is not enough, since an editor of another list has the same one; the
        // descent check limits this to an editor inside this list's viewport.
        wxWindow* focus = wxWindow::FindFocus();
        if (focus && focus != viewport() && focus->GetId() == kInPlaceControlId && viewport()->IsDescendant(focus))
            viewport()->SetFocus();
    });
}

CGridListCtrl::~CGridListCtrl()
{
    // The viewport's child windows can outlive this destructor's body, and an editor losing the
    // focus while it is torn down would call back into a list that is half gone.
    for (wxWindow* child : viewport()->GetChildren()) {
        if (auto* edit = dynamic_cast<CInPlaceEdit*>(child))
            edit->DetachList();
        else if (auto* list = dynamic_cast<CInPlaceList*>(child))
            list->DetachList();
    }
}

bool CGridListCtrl::SetGridStyle()
{
    setSelectionBehavior(1);
    // Columns can be narrowed down to nothing, so the code that opens an editor checks the
    // column's width first.
    columnAxis()->setMinimumSize(0);
    return true;
}

wxColour CGridListCtrl::GetCellBackColour() const
{
    return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
}

// Takes the column's own number. A column without a position on screen falls back to its number
// used as the position.
wxRect CGridListCtrl::CellClientRect(int row, int column)
{
    const int position = ColumnPositionOf(column);
    return clientCellRect(row, position < 0 ? column : position);
}

void CGridListCtrl::ScrollColumnIntoView(int column)
{
    if (column < 0 || column >= GetColumnCount())
        return;
    const int position = ColumnPositionOf(column);
    // With no focused row the cell of row 0 is used, so the list still scrolls sideways to the
    // column.
    ensureCellVisible(std::max(GetFocusedRow(), 0), position < 0 ? column : position);
}

// Moves an editor over a cell, in the viewport's client coordinates; false means the window was
// left where it was. The row and column must exist, and the column must be wider than the 4 pixels
// the editor is inset by.
bool CGridListCtrl::PlaceOverCell(wxWindow* window, int row, int column)
{
    if (!window || row < 0 || row >= GetItemCount() || column < 0 || column >= GetColumnCount())
        return false;
    if (GetColumnWidth(column) <= 4)
        return false;
    const int position = ColumnPositionOf(column);
    // Scrolling comes before the rectangle is read, because it moves the cell.
    ensureCellVisible(row, position < 0 ? column : position);
    const wxRect cell = CellClientRect(row, column);
    const int clientRight = viewport()->GetClientSize().x;
    const int left = cell.x + 4;
    // A cell at x 50 that is 100 wide gives an editor from 54 to 151, 97 pixels; in a client area
    // 120 wide it is cut to 66.
    const int right = std::min(clientRight, left + cell.width - 3);
    window->SetSize(left, cell.y, right - left, cell.height);
    window->Refresh();
    return true;
}

// True means the key is used up and the base list must not see it. The current column runs from
// -1, no current cell, to the last position. With three columns, Right at position 2 steps to 3,
// is put back to 2 and returns without a repaint; Left at 0 gives -1, which repaints to remove the
// mark but scrolls nowhere.
bool CGridListCtrl::HandleGridKey(int keyCode)
{
    const int last = GetColumnCount() - 1;
    switch (keyCode) {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        if (--mCurColumn < -1) {
            mCurColumn = -1;
            return true;
        }
        break;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        if (++mCurColumn > last) {
            mCurColumn = last;
            return true;
        }
        break;
    case WXK_F2:
        if (mCurColumn != -1 && GetFocusedRow() != -1)
            SendBeginLabelEdit(GetFocusedRow(), ColumnAtPosition(mCurColumn));
        // F2 asks for the edit and still counts as unhandled, so the base list gets the key too.
        return false;
    default:
        return false;
    }
    if (mCurColumn != -1)
        ScrollColumnIntoView(ColumnAtPosition(mCurColumn));
    viewport()->Refresh(false);
    return true;
}

// Opens no editor itself. The handler runs before this returns, so a caller can look at the editor
// members straight afterwards to learn whether a text box or a choice list was opened.
void CGridListCtrl::SendBeginLabelEdit(int row, int column)
{
    if (onBeginLabelEdit)
        onBeginLabelEdit(row, column, GetItemText(row, column));
}

void CGridListCtrl::onViewportKeyDown(wxKeyEvent& event)
{
    if (!HandleGridKey(event.GetKeyCode()))
        CListCtrlEx::onViewportKeyDown(event);
}

// Draws the current cell again on top of the finished row, so the base must paint first. The
// rectangle is looked up by screen position but the text by column number; mixing the two would
// show another column's text once columns are reordered.
void CGridListCtrl::paintOverlay(wxDC& dc, const wxRect& rect)
{
    CListCtrlEx::paintOverlay(dc, rect);
    const int row = GetFocusedRow();
    if (row < 0 || mCurColumn < 0 || mCurColumn >= GetColumnCount())
        return;
    const int column = ColumnAtPosition(mCurColumn);
    const wxRect cell = cellRect(row, mCurColumn);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetCellBackColour()));
    dc.DrawRectangle(cell);
    const int space = dc.GetTextExtent(" ").x;
    wxRect textRect = cell;
    // The inset is two spaces on each side: with a space of 4 pixels, a cell 80 wide leaves 64 for
    // the text, and longer text is shortened with an ellipsis at its end.
    textRect.Deflate(2 * space, 0);
    dc.SetTextForeground(*wxBLACK);
    dc.SetClippingRegion(textRect);
    const wxString text = wxControl::Ellipsize(wxString::FromUTF8(GetItemText(row, column)), dc, wxELLIPSIZE_END,
        textRect.width);
    dc.DrawLabel(text, textRect, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    // The clipping ends before the border is drawn, since the border lies outside the text's
    // rectangle; the transparent brush keeps the outline from painting over the text.
    dc.DestroyClippingRegion();
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW)));
    dc.DrawRectangle(cell);
}

// ---- CGridListCtrlEx

CGridListCtrlEx::~CGridListCtrlEx()
{
    // The member is cleared and the box detached before it is destroyed, so nothing that happens
    // during the destruction reaches this list through either pointer.
    if (CInPlaceEdit* edit = std::exchange(mInPlaceEdit, nullptr)) {
        edit->DetachList();
        edit->Destroy();
    }
}

bool CGridListCtrlEx::SetGridStyle()
{
    return CGridListCtrl::SetGridStyle();
}

// The first flag is false, so the text is kept even when the focus goes to a window outside the
// list. The box is placed before it is fitted, because FitToText grows it from the rectangle it
// already has.
bool CGridListCtrlEx::StartCellEdit(int row, int column, const std::string& text)
{
    EndOpenEdit(mInPlaceEdit);
    mInPlaceEdit = new CInPlaceEdit(this, row, column, text, false, false);
    PlaceOverCell(mInPlaceEdit, row, column);
    mInPlaceEdit->FitToText();
    return false;
}

// Closes the box without reporting an end. The member is cleared first, which is also how
// EndOpenEdit sees that the owner closed the box from its end handler.
void CGridListCtrlEx::EndListLabelEdit()
{
    if (CInPlaceEdit* edit = std::exchange(mInPlaceEdit, nullptr)) {
        edit->DetachList();
        CloseInPlaceWindow(edit);
    }
}

CInPlaceList* CGridListCtrlEx::StartCellChoice(
    int row, int column, const std::vector<std::string>& choices, const std::string& current)
{
    // The first choice equal to the current text is preselected; -1, nothing selected, when none
    // matches.
    int selection = -1;
    for (std::size_t i = 0; i < choices.size() && selection == -1; ++i)
        if (choices[i] == current)
            selection = static_cast<int>(i);
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= GetColumnCount() || GetColumnWidth(column) < 10)
        return nullptr;
    ensureCellVisible(row, std::max(ColumnPositionOf(column), 0));
    int offset = 0;
    for (int c = 0; c < column; ++c)
        offset += GetColumnWidth(c);
    const wxRect rowRect = clientCellRect(row, 0);
    // The width is 0 because ChoiceListRect takes only the position and height from this
    // rectangle.
    const wxRect rowBounds(rowRect.x, rowRect.y, 0, rowRect.height);
    const wxRect rect = ChoiceListRect(
        rowBounds, offset, GetColumnWidth(column), viewport()->GetClientSize().x, static_cast<int>(choices.size()));
    auto* list = new CInPlaceList(this, row, column, choices, selection, rect);
    mInPlaceList = list;
    return list;
}

// An edit needs a second click in the same column of the focused row. The first press on a row
// resets mClickColumn to -1, so the first click at position 1 compares 1 with -1 and only records
// it; the next compares 1 with 1 and asks for the edit.
void CGridListCtrlEx::HandleCellClick(int row, int column)
{
    const int previous = mClickColumn;
    mClickColumn = ColumnPositionOf(column);
    if (row < 0 || !GetItemState(row, LVIS_FOCUSED) || mClickColumn == -1 || mClickColumn != previous)
        return;
    SendBeginLabelEdit(row, column);
}

void CGridListCtrlEx::onCellMouseDown(vork::gui::wx::GridCellEvent& event)
{
    const bool left = !event.event || event.event->LeftDown();
    // Read before the base handles the press, which may move the focus to this row and make every
    // press look like a second one.
    const bool wasFocused = event.row >= 0 && GetItemState(event.row, LVIS_FOCUSED) != 0;
    CGridListCtrl::onCellMouseDown(event);
    // Forgets any earlier press, so a right click or a press outside the cells cannot be completed
    // by a later release.
    mPendingRow = mPendingColumn = -1;
    if (!left || event.row < 0 || event.column < 0)
        return;
    const int column = ColumnAtPosition(event.column);
    // a first click on a row only selects it and makes the column current
    if (!wasFocused)
        mClickColumn = -1;
    // Without a mouse event behind it there is no button release to wait for, so the click is
    // handled in full here.
    if (!event.event) {
        HandleCellClick(event.row, column);
        return;
    }
    mCurColumn = event.column;
    viewport()->Refresh(false);
    // The edit box opens once the button is up: opened while it is down, the press takes the focus
    // back to the list and the box ends at once.
    mPendingRow = event.row;
    mPendingColumn = column;
}

void CGridListCtrlEx::onCellClick(vork::gui::wx::GridCellEvent& event)
{
    CGridListCtrl::onCellClick(event);
    // The exchange uses up the press, so it can open at most one edit. The release must fall on
    // the same row and column as the press; dragging to another cell opens nothing.
    const int row = std::exchange(mPendingRow, -1);
    const int column = std::exchange(mPendingColumn, -1);
    if (row < 0 || row != event.row || event.column < 0 || column != ColumnAtPosition(event.column))
        return;
    // The same second-click rule as in HandleCellClick, but the request is deferred until the
    // mouse event is over.
    const int previous = mClickColumn;
    mClickColumn = ColumnPositionOf(column);
    if (!GetItemState(row, LVIS_FOCUSED) || mClickColumn == -1 || mClickColumn != previous)
        return;
    BeginEditLater(row, column);
}

void CGridListCtrlEx::onCellDoubleClick(vork::gui::wx::GridCellEvent& event)
{
    // Cleared first, so a press recorded earlier cannot lead to a further edit when the button
    // comes up.
    mPendingRow = mPendingColumn = -1;
    CGridListCtrl::onCellDoubleClick(event);
    if (!mGestures || event.row < 0 || mInPlaceEdit)
        return;
    // The set column is used when it is to be used always or when the double click hit no column;
    // otherwise the column under the mouse is used.
    const int column = mGestureColumnAlways || event.column < 0 ? mGestureColumn : ColumnAtPosition(event.column);
    if (column >= 0)
        BeginEditLater(event.row, column);
}

// Can be called again to change the column. The character handler is bound the first time only, as
// a second binding would handle a typed character twice.
void CGridListCtrlEx::SetEditGestures(int column, bool always)
{
    mGestureColumn = column;
    mGestureColumnAlways = always;
    if (mGestures)
        return;
    mGestures = true;
    viewport()->Bind(wxEVT_CHAR, [this](wxKeyEvent& event) {
        // Shift is let through because capitals and many signs need it; combinations with Ctrl or
        // Alt go on as ordinary keys.
        if (event.HasAnyModifiers() && !(event.GetModifiers() == wxMOD_SHIFT)) {
            event.Skip();
            return;
        }
        const wxChar character = event.GetUnicodeKey();
        if (character == WXK_NONE || !StartEditWithCharacter(character))
            event.Skip();
    });
}

// Gives a column number, converted from the current position. It can be negative when the set
// column is, so callers check it.
int CGridListCtrlEx::GestureColumn() const
{
    if (mGestureColumnAlways || mCurColumn < 0)
        return mGestureColumn;
    return ColumnAtPosition(mCurColumn);
}

// True when the character was used. Control characters, those below 32 and 127, open nothing, nor
// does any character while an editor is open; false lets the key go on to the list.
bool CGridListCtrlEx::StartEditWithCharacter(wxChar character)
{
    const int row = GetFocusedRow();
    const int column = GestureColumn();
    if (!mGestures || character < 32 || character == 127 || row < 0 || column < 0 || mInPlaceEdit || mInPlaceList)
        return false;
    SendBeginLabelEdit(row, column);
    if (mInPlaceList) {
        // a choice list opened by a letter starts at the first value with that letter; Space only
        // opens it
        if (character != ' ')
            mInPlaceList->ChooseByCharacter(character);
        return true;
    }
    // The handler may decline the edit, and then the character is not used up.
    if (!mInPlaceEdit)
        return false;
    mInPlaceEdit->StartWithTypedText(wxString(character));
    return true;
}

void CGridListCtrlEx::onViewportKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // Alt+Down opens the cell's editor, a choice list dropped down
    if (mGestures && event.GetModifiers() == wxMOD_ALT && (key == WXK_DOWN || key == WXK_NUMPAD_DOWN)) {
        const int row = GetFocusedRow();
        const int column = GestureColumn();
        if (row >= 0 && column >= 0 && !mInPlaceEdit && !mInPlaceList) {
            SendBeginLabelEdit(row, column);
            if (mInPlaceList)
                mInPlaceList->Popup();
            // The key is used up even if the handler opened nothing, so it does not also move the
            // focused row.
            return;
        }
    }
    // F2 handled here does not reach HandleGridKey, which would ask for the same edit a second
    // time. Without a focused row or a column these keys fall through to the base.
    if (mGestures && !event.HasAnyModifiers()
        && (key == WXK_F2 || key == WXK_RETURN || key == WXK_NUMPAD_ENTER)) {
        const int row = GetFocusedRow();
        const int column = GestureColumn();
        if (row >= 0 && column >= 0) {
            SendBeginLabelEdit(row, column);
            return;
        }
    }
    CGridListCtrl::onViewportKeyDown(event);
}

// Asks for the edit once the current event is over. By then the list may be gone, rows removed or
// another box opened, so all three are checked again; the weak reference is tested first because
// the other tests read members of the list.
void CGridListCtrlEx::BeginEditLater(int row, int column)
{
    wxWeakRef<wxWindow> self(this);
    CallAfter([this, self, row, column] {
        if (self && row < GetItemCount() && !mInPlaceEdit)
            SendBeginLabelEdit(row, column);
    });
}

// ---- CGridListView

CGridListView::CGridListView(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : CGridListCtrl(parent, id, pos, size)
    , mEditTimer(this, kEditTimerId)
{
    SetGridStyle();
    Bind(wxEVT_TIMER, [this](wxTimerEvent& event) {
        // The timer's id is compared because events of other timers owned by this window would
        // arrive here as well.
        if (event.GetId() == kEditTimerId)
            OnEditTimer();
    });
}

CGridListView::~CGridListView() noexcept
{
    // Stopped first, so no tick can ask for an edit while the list is being taken down.
    mEditTimer.Stop();
    if (mInPlaceCtrl) {
        mInPlaceCtrl->DetachList();
        mInPlaceCtrl->Destroy();
    }
}

// Unlike in CGridListCtrlEx the first flag is true: if the focus goes anywhere but this list or
// its viewport, the edit is cancelled and the owner gets null. A box already open is ended with
// its text first.
bool CGridListView::StartCellEdit(int row, int column, const std::string& text)
{
    EndOpenEdit(mInPlaceCtrl);
    mInPlaceCtrl = new CInPlaceEdit(this, row, column, text, true, false);
    PlaceOverCell(mInPlaceCtrl, row, column);
    mInPlaceCtrl->FitToText();
    return false;
}

CInPlaceList* CGridListView::StartCellChoice(
    int row, int column, const std::vector<std::string>& choices, const std::string& current)
{
    int selection = -1;
    for (std::size_t i = 0; i < choices.size() && selection == -1; ++i)
        if (choices[i] == current)
            selection = static_cast<int>(i);
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= GetColumnCount() || GetColumnWidth(column) < 10)
        return nullptr;
    const wxRect cell = CellClientRect(row, column);
    const wxRect rowBounds(cell.x, cell.y, 0, cell.height);
    const wxRect rect
        = ChoiceListRect(rowBounds, 0, cell.width, viewport()->GetClientSize().x, static_cast<int>(choices.size()));
    // No pointer is kept here, since the choice list reports its end and closes itself.
    return new CInPlaceList(this, row, column, choices, selection, rect);
}

void CGridListView::EndListLabelEdit()
{
    if (CInPlaceEdit* edit = std::exchange(mInPlaceCtrl, nullptr)) {
        edit->DetachList();
        CloseInPlaceWindow(edit);
    }
}

void CGridListView::CancelCellEdit()
{
    EndListLabelEdit();
}

bool CGridListView::StopEditTimer()
{
    mEditTimer.Stop();
    // The flag is kept apart from the timer on purpose: after a one-shot timer fires, the flag is
    // still set, and that is how HandleCellClick tells the tick from a first click.
    mEditTimerRunning = false;
    return true;
}

// Runs twice for one slow click. A click on the current column of a focused row starts the timer;
// when it fires, OnEditTimer repeats the call with the same values, the flag is found set and the
// edit is requested. A double click in between stops the timer, so no edit follows. In column 0
// the click must also be on the text.
void CGridListView::HandleCellClick(int row, int column, bool wasFocused, bool onLabel)
{
    mClickRow = row;
    mClickColumn = column;
    mClickOnLabel = onLabel;
    const int previous = mCurColumn;
    mCurColumn = ColumnPositionOf(column);
    ScrollColumnIntoView(column);
    viewport()->Refresh(false);
    if (!wasFocused || mCurColumn == -1 || mCurColumn != previous || (column == 0 && !onLabel))
        return;
    if (mEditTimerRunning) {
        StopEditTimer();
        SendBeginLabelEdit(row, column);
        return;
    }
    // Waits as long as the system allows for a double click, or 500 ms when the system gives no
    // positive value.
    mEditTimer.StartOnce(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC) > 0 ? wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC) : 500);
    mEditTimerRunning = true;
}

void CGridListView::OnEditTimer()
{
    // The row is passed as focused because the timer is started only by a click that already met
    // that condition.
    if (mClickRow >= 0 && mEditTimerRunning)
        HandleCellClick(mClickRow, mClickColumn, true, mClickOnLabel);
}

void CGridListView::onCellMouseDown(vork::gui::wx::GridCellEvent& event)
{
    const bool left = !event.event || event.event->LeftDown();
    const int row = event.row;
    // The focus state and the hit on the text are both taken before the base handles the press, as
    // that can change the row's focus or scroll the cell away.
    const bool wasFocused = row >= 0 && GetItemState(row, LVIS_FOCUSED) != 0;
    const int column = ColumnAtPosition(event.column);
    bool onLabel = false;
    if (column == 0 && row >= 0) {
        const wxRect cell = cellRect(row, event.column);
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        // With a cell at x 10 and text 50 pixels wide, a press left of x 68 counts as on the text;
        // the 8 pixels allow for a margin.
        onLabel = event.position.x < cell.x + dc.GetTextExtent(wxString::FromUTF8(GetItemText(row, 0))).x + 8;
    }
    CGridListCtrl::onCellMouseDown(event);
    if (left && row >= 0 && event.column >= 0)
        HandleCellClick(row, column, wasFocused, onLabel);
}

void CGridListView::onCellDoubleClick(vork::gui::wx::GridCellEvent& event)
{
    StopEditTimer();
    CGridListCtrl::onCellDoubleClick(event);
}

// ---- CInPlaceEdit

CInPlaceEdit::CInPlaceEdit(CGridListCtrl* list, int row, int column, const std::string& text,
    bool cancelOnForeignFocus, bool keepOnFocusLoss)
    : wxTextCtrl(list->viewport(), kInPlaceControlId, wxString::FromUTF8(text), wxPoint(0, 0), wxSize(1, 1),
        wxTE_MULTILINE | wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB)
    , mList(list)
    , mItem(row)
    , mColumn(column)
    , mCancelOnForeignFocus(cancelOnForeignFocus)
    , mKeepOnFocusLoss(keepOnFocusLoss)
{
    // The box starts as a single pixel in the viewport's corner; PlaceOverCell and then FitToText
    // give it its real place.
    SetFont(list->GetFont());
    Bind(wxEVT_CHAR_HOOK, &CInPlaceEdit::OnChar, this);
    Bind(wxEVT_KILL_FOCUS, &CInPlaceEdit::OnKillFocus, this);
    // The toolkit gives the box its new size later than SetSize returns: the caret is brought into
    // view again once the box has it.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (mVerticalScrollBar)
            CallAfter([this] { ShowPosition(GetInsertionPoint()); });
    });
    // The toolkit clears the selection of a box just shown (after a click or F2 on the cell): until a
    // key or a click in the box, the whole old text stays selected while the box has the focus, so
    // typed digits replace it.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        if (!mSelectWhenShown || wxWindow::FindFocus() != this)
            return;
        long from = 0, to = 0;
        GetSelection(&from, &to);
        // Selected again only when the selection differs, so idle events do not keep resetting an
        // unchanged one.
        if (from != 0 || to != GetLastPosition())
            SetSelection(0, GetLastPosition());
    });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        mSelectWhenShown = false;
        event.Skip();
    });
    SetFocus();
}

// The flag is cleared first; otherwise the next idle event would select the typed character and
// the following key would replace it.
void CInPlaceEdit::StartWithTypedText(const wxString& text)
{
    mSelectWhenShown = false;
    ChangeValue(text);
    SetInsertionPointEnd();
}

// Grows the box to its text, up to 2 pixels from the viewport's right and bottom edges; it does
// not shrink back when text is deleted. A box at x 54 and 97 wide with text of 120 needs 125; in a
// viewport 160 wide it gets 158 - 54 = 104.
void CInPlaceEdit::FitToText()
{
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const wxSize extent = dc.GetMultiLineTextExtent(GetValue());
    const wxRect rect = GetRect();
    const wxSize parent = GetParent()->GetClientSize();
    wxRect next = rect;
    const int neededWidth = extent.x + 5;
    const int neededHeight = extent.y + 5;
    if (neededWidth > rect.width)
        next.width = std::min(rect.x + neededWidth, parent.x - 2) - rect.x;
    if (neededHeight > rect.height) {
        // at the list's bottom the box keeps its height and scrolls its lines (the toolkit shows the
        // bar only while lines lie outside the box)
        mVerticalScrollBar = rect.y + neededHeight >= parent.y - 2;
        next.height = std::min(rect.y + neededHeight, parent.y - 2) - rect.y;
    }
    // Sizing only on a change avoids a size event, and the work bound to it, at each key.
    if (next != rect)
        SetSize(next);
    if (mVerticalScrollBar)
        ShowPosition(GetInsertionPoint());
}

// Reports the end but does not close the box; that is up to the owner. A null next window, when
// the focus leaves the program, counts as foreign. The text pointer is valid only during the call,
// and no member is touched after it because the handler may close this box.
void CInPlaceEdit::SendEnd(wxWindow* next)
{
    if (!mList)
        return;
    const bool foreign = next != mList && next != mList->viewport();
    const bool cancelled = mEscape || (!mKeepOnFocusLoss && mCancelOnForeignFocus && foreign);
    const std::string text = GetValue().utf8_string();
    if (mList->onEndLabelEdit)
        mList->onEndLabelEdit(mItem, mColumn, cancelled ? nullptr : &text);
}

// Sees keys before the text control does, so Enter ends the edit instead of adding a line. Nothing
// is reported here: moving the focus triggers OnKillFocus, which calls SendEnd.
void CInPlaceEdit::OnChar(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_TAB:
        // as from the list itself: the next control takes the focus, which ends the edit
        if (mList && !event.ControlDown()) {
            wxWindow* next = NeighbourInTabOrder(mList, event.ShiftDown());
            (next ? next : mList->viewport())->SetFocus();
            return;
        }
        event.Skip();
        return;
    case WXK_ESCAPE:
        // Set before the focus moves, because the end is reported from within that move.
        mEscape = true;
        if (mList)
            mList->viewport()->SetFocus();
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (mList)
            mList->viewport()->SetFocus();
        return;
    default:
        // a key of the user's (not the F2 that opened the box) keeps the caret where it puts it
        if (event.GetKeyCode() != WXK_F2)
            mSelectWhenShown = false;
        event.Skip();
        // The key has not changed the text yet, so measuring waits until it has been processed.
        CallAfter([this] { FitToText(); });
    }
}

void CInPlaceEdit::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    SendEnd(event.GetWindow());
}

// ---- CInPlaceList

CInPlaceList::CInPlaceList(CGridListCtrl* list, int row, int column, const std::vector<std::string>& choices,
    int selection, const wxRect& rect)
    // the rectangle holds the drop-down's lines too; the toolkit's list drops them itself, so the
    // box keeps its own height over the cell
    : wxComboBox(list->viewport(), kInPlaceControlId, wxEmptyString, rect.GetPosition(),
        wxSize(rect.width, wxDefaultCoord), 0, nullptr, wxCB_READONLY)
    , mList(list)
    , mItem(row)
    , mColumn(column)
{
    SetFont(list->GetFont());
    for (const std::string& choice : choices)
        Append(wxString::FromUTF8(choice));
    if (selection != -1)
        SetSelection(selection);
    Bind(wxEVT_CHAR_HOOK, &CInPlaceList::OnChar, this);
    Bind(wxEVT_KILL_FOCUS, &CInPlaceList::OnKillFocus, this);
    // A value picked in the drop-down (or the drop-down closed) ends the edit: the focus the
    // drop-down took does not come back to the list, so no loss of it ends the edit later.
    Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent& event) {
        event.Skip();
        if (!mList)
            return;
        // This focus move can itself queue an end through OnKillFocus; whichever runs first sets
        // mEnded and the other does nothing.
        mList->viewport()->SetFocus();
        wxWeakRef<wxWindow> self(this);
        CallAfter([this, self] {
            if (self)
                SendEnd();
        });
    });
    SetFocus();
}

// Reports once, then closes the box itself. mList is cleared before the handler runs, so a nested
// end or key finds no list; the local copy is used for the call.
void CInPlaceList::SendEnd()
{
    if (mEnded || !mList)
        return;
    mEnded = true;
    const std::string text = GetValue().utf8_string();
    CGridListCtrl* list = std::exchange(mList, nullptr);
    if (list->onEndLabelEdit)
        list->onEndLabelEdit(mItem, mColumn, mEscape ? nullptr : &text);
    CloseInPlaceWindow(this);
}

void CInPlaceList::OnChar(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        mEscape = true;
        if (mList)
            mList->viewport()->SetFocus();
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (mList)
            mList->viewport()->SetFocus();
        return;
    default:
        event.Skip();
    }
}

// Searches onward from the entry after the selected one and wraps, ignoring case. With 4 entries
// and 1 selected it tries 2, 3, 0, 1, so typing a letter again steps through its matches; with
// nothing selected (-1) it starts at (-1 + 1 + 4) % 4 = 0. An empty list skips the loop and so
// never divides by zero.
bool CInPlaceList::ChooseByCharacter(wxChar character)
{
    const wxString wanted = wxString(character).Lower();
    const int count = static_cast<int>(GetCount());
    for (int step = 1; step <= count; ++step) {
        const int at = (std::max(GetSelection(), -1) + step + count) % count;
        if (GetString(static_cast<unsigned>(at)).Lower().StartsWith(wanted)) {
            SetSelection(at);
            return true;
        }
    }
    return false;
}

void CInPlaceList::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    // The focus leaves for a moment while the drop-down is open, and may come back at once: the end
    // waits for the event to be over, and comes only when another window of the program has it.
    wxWeakRef<wxWindow> self(this);
    CallAfter([this, self] {
        if (!self || mEnded || !mList)
            return;
        wxWindow* now = wxWindow::FindFocus();
        // No focused window means the focus is outside the program or briefly nowhere, and the
        // list stays open.
        if (!now || now == this || IsDescendant(now))
            return;
        SendEnd();
    });
}

// ---- CComboInListView

CComboInListView::CComboInListView(
    CListCtrl* list, int row, int column, const std::vector<std::string>& choices, const wxRect& rect)
    : wxComboBox(list->viewport(), wxID_ANY, wxEmptyString, rect.GetPosition(), rect.GetSize(), 0, nullptr,
        wxCB_READONLY)
    , mList(list)
    , mItem(row)
    , mColumn(column)
    , mData(choices.size(), 0)
{
    // Each entry starts with data 0 until SetEntryData gives it a value; mData has one element per
    // choice, so an entry's index is valid in both.
    SetFont(list->GetFont());
    for (const std::string& choice : choices)
        Append(wxString::FromUTF8(choice));
    Bind(wxEVT_CHAR_HOOK, &CComboInListView::OnKeys, this);
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        FocusLost();
    });
    Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent& event) {
        event.Skip();
        mList->viewport()->SetFocus();
    });
    SetFocus();
}

// An entry outside the list is ignored.
void CComboInListView::SetEntryData(int entry, std::intptr_t data)
{
    if (entry >= 0 && entry < static_cast<int>(mData.size()))
        mData[static_cast<std::size_t>(entry)] = data;
}

void CComboInListView::OnKeys(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        mEscape = true;
        mList->viewport()->SetFocus();
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        mList->viewport()->SetFocus();
        return;
    default:
        event.Skip();
    }
}

// The single place where this edit ends. The flag stops a second run when hiding the box causes
// another focus loss. With nothing selected the box closes without calling the handler; after
// Escape the handler gets null for the text but still the selected entry's data.
void CComboInListView::FocusLost()
{
    if (mClosing)
        return;
    mClosing = true;
    const int selection = GetSelection();
    if (selection != wxNOT_FOUND && onEndEdit) {
        const std::string text = GetValue().utf8_string();
        onEndEdit(mItem, mColumn, mEscape ? nullptr : &text, mData[static_cast<std::size_t>(selection)]);
    }
    CloseInPlaceWindow(this);
}

} // namespace editor
