// The explorer's list pane over the editor's report list.
#include "editor/explorer/gui/internal/explorer_panes.h"

#include "editor/clipboard/clipboard_manager.h"
#include "editor/clipboard/gui/system_clipboard.h"
#include "editor/explorer/gui/internal/context_menu.h"
#include "editor/gui/image_lists.h"
#include "editor/shell/output.h"
#include "editor/userinfo/column_manager.h"
#include "editor/viewdata/view_data_root.h"
#include "mfc/frames.h"
#include "mfc/menu_resource.h"
#include "vork/grid/header_adapter.h"
#include "vork/grid/header_view.h"
#include "vork/gui/drag_drop.h"
#include "vork/model/model_index.h"

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/choice.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace editor {

namespace {

constexpr unsigned kDeleteCommand = 32779;
constexpr unsigned kEditCommand = 32775;
constexpr int kEditTimerId = 1034;
constexpr unsigned kOptimalWidthCommand = 33720;

wxColour ToolkitColour(const VSgbCellColour& colour, const wxColour& fallback)
{
    switch (colour.kind) {
    case VSgbCellColour::Default:
        return fallback;
    case VSgbCellColour::Rgb:
        return wxColour(static_cast<unsigned char>(colour.rgb >> 16), static_cast<unsigned char>(colour.rgb >> 8),
            static_cast<unsigned char>(colour.rgb));
    case VSgbCellColour::Window:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    case VSgbCellColour::WindowText:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    case VSgbCellColour::ButtonFace:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    case VSgbCellColour::Highlight:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    case VSgbCellColour::HighlightText:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    case VSgbCellColour::DarkShadow:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW);
    }
    return fallback;
}

double Luminance(const wxColour& colour)
{
    const auto linear = [](unsigned char channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.Red()) + 0.7152 * linear(colour.Green()) + 0.0722 * linear(colour.Blue());
}

double Contrast(const wxColour& a, const wxColour& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

wxColour ReadableTextColour(const wxColour& text, const wxColour& background)
{
    constexpr double kLeast = 3.0;
    if (!text.IsOk() || !background.IsOk() || Contrast(text, background) >= kLeast)
        return text;
    // towards black on a light ground, towards white on a dark one, until it stands out
    const wxColour target = Luminance(background) > 0.18 ? *wxBLACK : *wxWHITE;
    wxColour moved = text;
    for (int step = 1; step <= 10 && Contrast(moved, background) < kLeast; ++step) {
        const auto mix = [step](unsigned char from, unsigned char to) {
            return static_cast<unsigned char>((from * (10 - step) + to * step) / 10);
        };
        moved = wxColour(mix(text.Red(), target.Red()), mix(text.Green(), target.Green()), mix(text.Blue(), target.Blue()));
    }
    return moved;
}

VSgbExplListView::VSgbExplListView(wxWindow* parent)
    : VSgbListCtrlEx(parent, wxID_ANY)
    , mLogic(*this)
{
    SetStateImages(VSgbImageListStatus(false).Images());
    // the selection shows whether the keyboard is here or in the tree beside
    followFocusItself();
    onGetItemText = [this](int row, int column) { return mLogic.GetCellText(row, column); };
    // A row's texts and status are asked only when it is drawn.
    onGetStateImage = [this](int row) { return static_cast<unsigned>(mLogic.GetStatusIcon(row)) & LVIS_STATEIMAGEMASK; };
    onColumnClick = [this](int column) {
        mLogic.SortByColumn(column);
        Invalidate();
    };
    viewport()->Bind(vork::gui::wx::EVT_DRAG_ENTER, &VSgbExplListView::OnDragQuery, this);
    viewport()->Bind(vork::gui::wx::EVT_DRAG_QUERY, &VSgbExplListView::OnDragQuery, this);
    viewport()->Bind(vork::gui::wx::EVT_DRAG_DROP, &VSgbExplListView::OnDragDrop, this);
    Bind(wxEVT_MENU, &VSgbExplListView::OnMenu, this);
    mEditTimer = std::make_unique<wxTimer>(this, kEditTimerId);
    Bind(wxEVT_TIMER, &VSgbExplListView::OnEditTimer, this, kEditTimerId);
    if (auto* header = dynamic_cast<vork::gui::wx::HeaderViewGridAdapter*>(columnHeader())) {
        header->view()->Bind(wxEVT_LEFT_DCLICK, &VSgbExplListView::OnHeaderDoubleClick, this);
        // bound after the header's own handlers, so these see the press and moves first
        header->view()->Bind(wxEVT_LEFT_DOWN, &VSgbExplListView::OnHeaderMouse, this);
        header->view()->Bind(wxEVT_MOTION, &VSgbExplListView::OnHeaderMouse, this);
        header->view()->Bind(vorkEVT_HEADER_BEGIN_TRACK, [this](VorkWxHeaderEvent& event) {
            event.Skip();
            mHeaderDragActive = true;
        });
        header->view()->Bind(vorkEVT_HEADER_END_TRACK, [this](VorkWxHeaderEvent& event) {
            event.Skip();
            mHeaderDragActive = false;
        });
        // column titles move by drag where the list kind keeps a column order
        header->view()->enableColumnDrag(true);
        header->view()->Bind(vorkEVT_HEADER_BEGIN_DRAG, [this](VorkWxHeaderEvent& event) {
            if (!mHeaderDrag || !mLogic.GetColumnManager()) {
                event.Veto();
                return;
            }
            mHeaderDragActive = true;
        });
        header->view()->Bind(vorkEVT_HEADER_END_DRAG, [this](VorkWxHeaderEvent& event) {
            mHeaderDragActive = false;
            const int from = event.column;
            const int to = event.target;
            if (from < 0 || to < 0 || from == to)
                return;
            // after the header's own handling: the move rebuilds the header's columns
            CallAfter([this, from, to] { MoveColumn(from, to); });
        });
    }
}

VSgbExplListView::~VSgbExplListView()
{
    mEditTimer->Stop();
    if (mCellEditor) {
        mCellEditor->Destroy();
        mCellEditor = nullptr;
    }
    onGetItemText = nullptr;
    onGetStateImage = nullptr;
    onColumnClick = nullptr;
}

void VSgbExplListView::InsertViewData(int row, std::unique_ptr<VSgbViewDataRoot> view)
{
    std::vector<std::unique_ptr<VSgbViewDataRoot>> views;
    views.push_back(std::move(view));
    InsertViewDataRange(row, std::move(views));
}

void VSgbExplListView::InsertViewDataRange(int row, std::vector<std::unique_ptr<VSgbViewDataRoot>> views)
{
    std::vector<std::intptr_t> data;
    std::vector<int> images;
    data.reserve(views.size());
    images.reserve(views.size());
    for (const std::unique_ptr<VSgbViewDataRoot>& view : views) {
        images.push_back(view ? view->GetIconIndex(false) : -1);
        data.push_back(reinterpret_cast<std::intptr_t>(view.get()));
    }
    // The list owns the rows' view data from here on.
    const int first = InsertCallbackItems(row, data, images);
    if (mCellEditor && first >= 0 && first <= mEditRow)
        mEditRow += static_cast<int>(views.size());
    if (first >= 0)
        for (std::unique_ptr<VSgbViewDataRoot>& view : views)
            (void)view.release();
}

void VSgbExplListView::UpdateItem(int row)
{
    VSgbViewDataRoot* view = GetViewData(row);
    if (!view)
        return;
    // Texts and status come again when the row is drawn next.
    const int image = view->GetIconIndex(false);
    if (GetItemImage(row) != image)
        SetItemIcon(row, image);
    if (!mFrozen)
        Refresh();
}

void VSgbExplListView::DeleteItem(int row)
{
    // an edit open in another row stays with its row
    if (row == mEditRow)
        DropCellEdit();
    else if (mCellEditor && row >= 0 && row < mEditRow)
        --mEditRow;
    DeleteRow(row);
}

void VSgbExplListView::DeleteAllItemsAndColumns()
{
    // the list shows something else from here on: an edit still open has no row to go to
    DropCellEdit();
    StopEditTimer();
    VSgbListCtrlEx::DeleteAllItemsAndColumns();
}

void VSgbExplListView::InsertColumns(const VSgbColumnTitles& titles, const VSgbColumnManager* manager)
{
    // One list column per shown column, in display order: a column index is a display column.
    std::vector<int> ids;
    if (manager)
        ids = manager->GetDisplayColumns();
    else
        for (std::size_t id = 0; id < titles.size(); ++id)
            ids.push_back(static_cast<int>(id));
    for (int id : ids) {
        if (id < 0 || static_cast<std::size_t>(id) >= titles.size())
            continue;
        const VSgbColumnTitle& title = titles[static_cast<std::size_t>(id)];
        InsertColumn(GetColumnCount(), title.title, title.width < 0 ? 100 : title.width);
    }
}

void VSgbExplListView::SetRedraw(bool redraw)
{
    mFrozen = redraw ? 0 : 1;
}

void VSgbExplListView::Invalidate()
{
    invalidateAll();
    Refresh();
}

void VSgbExplListView::UpdateNow()
{
    if (mFrozen)
        return;
    invalidateAll();
    Refresh();
    // laid out first: in a frame just opened, the frame and its tab have no room yet
    UpdateWindowNow(*this);
}

void VSgbExplListView::ReorderRows(const std::vector<int>& order)
{
    DropCellEdit();
    ReorderItems(order);
    Invalidate();
}

std::vector<int> VSgbExplListView::ColumnWidths() const
{
    std::vector<int> widths;
    auto& self = const_cast<VSgbExplListView&>(*this);
    for (int position = 0; position < GetColumnCount(); ++position)
        widths.push_back(self.GetColumnWidth(ColumnAtPosition(position)));
    return widths;
}

void VSgbExplListView::cellColours(vork::gui::wx::GridCellPaintContext& context, wxColour* background, wxColour* text)
{
    VSgbListCtrlEx::cellColours(context, background, text);
    const int row = context.row;
    if (row < 0 || row >= GetItemCount() || !text)
        return;
    const int column = ColumnAtPosition(context.column);
    const bool selected = GetItemState(row, LVIS_SELECTED) != 0;
    const VSgbCellStyle style = mLogic.GetCellStyle(row, column, selected, false);
    *text = ToolkitColour(style.text, *text);
    if (background)
        *text = ReadableTextColour(*text, *background);
}

void VSgbExplListView::paintOverlay(wxDC& dc, const wxRect& rect)
{
    VSgbListCtrlEx::paintOverlay(dc, rect);
    const int row = GetFocusedRow();
    if (row < 0 || mCurColumn < 0 || mCurColumn >= GetColumnCount())
        return;
    // The current cell keeps the row's own look (its highlight, icon and text) under a dotted frame:
    // a white box with a line around it would look like an editor, which it is not.
    const int column = ColumnAtPosition(mCurColumn);
    const VSgbCellStyle style = mLogic.GetCellStyle(row, column, true, true);
    const bool selected = GetItemState(row, LVIS_SELECTED) != 0;
    const wxColour ground = wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW);
    const wxColour plain = wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT);
    const wxColour line = ReadableTextColour(ToolkitColour(style.text, plain), ground);
    wxRect cell = cellRect(row, mCurColumn);
    cell.Deflate(1);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(line, 1, wxPENSTYLE_DOT));
    dc.DrawRectangle(cell);
}

std::vector<int> VSgbExplListView::SelectedRows() const
{
    return GetSelectedRows();
}

void VSgbExplListView::SetColumnWidthAt(int displayColumn, int width)
{
    if (displayColumn < 0 || displayColumn >= GetColumnCount())
        return;
    const int column = ColumnAtPosition(displayColumn);
    if (width >= 0) {
        SetColumnWidth(column, width);
        return;
    }
    // The narrowest width the title and the texts allow; the optimal one leaves some room.
    wxClientDC dc(this);
    int widest = dc.GetTextExtent(wxString::FromUTF8(GetColumnTitle(column))).x;
    for (int row = 0; row < GetItemCount(); ++row)
        widest = std::max(widest, dc.GetTextExtent(wxString::FromUTF8(mLogic.GetCellText(row, displayColumn))).x);
    SetColumnWidth(column, widest + (width == -2 ? 24 : 8));
}

int VSgbExplListView::ClientWidth() const
{
    return viewport()->GetClientSize().x;
}

int VSgbExplListView::HeaderTextWidth(int displayColumn) const
{
    if (displayColumn < 0 || displayColumn >= GetColumnCount())
        return 0;
    wxWindow* header = columnHeader() ? columnHeader()->window() : nullptr;
    wxClientDC dc(header ? header : const_cast<VSgbExplListView*>(this));
    dc.SetFont(header ? header->GetFont() : GetFont());
    return dc.GetTextExtent(wxString::FromUTF8(GetColumnTitle(ColumnAtPosition(displayColumn)).substr(0, 256))).x;
}

void VSgbExplListView::SelectAllRows()
{
    // one selection change for all rows: a row at a time costs the whole list each time
    SetAllItemStates(LVIS_SELECTED, LVIS_SELECTED);
    Refresh();
}

void VSgbExplListView::onCellMouseDown(vork::gui::wx::GridCellEvent& event)
{
    if (event.event && event.event->RightDown()) {
        StopEditTimer();
        // A right click on an unselected row selects only that row; on a selected one it keeps all.
        if (event.row >= 0 && event.row < GetItemCount() && !GetItemState(event.row, LVIS_SELECTED)) {
            SetAllItemStates(0, LVIS_SELECTED | LVIS_FOCUSED);
            SetItemState(event.row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            Refresh();
        }
        mCommands.SetRightClickCell(event.row, event.column);
        return;
    }
    if (mCellEditor)
        FinishCellEdit(true);
    mDragStarted = false;
    // Below the last row there is no row: the click takes the selection away and edits nothing.
    const int rows = GetItemCount();
    if (rows == 0 || event.row < 0 || event.position.y > cellRect(rows - 1, 0).GetBottom()) {
        StopEditTimer();
        SetAllItemStates(0, LVIS_SELECTED | LVIS_FOCUSED);
        Refresh();
        return;
    }
    // A plain click on the current cell of the one focused row: its edit begins when no double
    // click follows within the double-click time.
    const bool onCurrentCell = event.column == mCurColumn && GetItemState(event.row, LVIS_FOCUSED)
        && GetItemState(event.row, LVIS_SELECTED) && GetSelectedCount() == 1 && event.event
        && !event.event->ControlDown() && !event.event->ShiftDown();
    VSgbListCtrlEx::onCellMouseDown(event);
    if (event.column >= 0) {
        mCurColumn = event.column;
        Refresh();
    }
    if (!onCurrentCell) {
        StopEditTimer();
        return;
    }
    if (mEditTimerRunning) {
        StopEditTimer();
        CallAfter([this, row = event.row, column = event.column] { StartCellEdit(row, column); });
        return;
    }
    mClickRow = event.row;
    mClickColumn = event.column;
    const int wait = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
    mEditTimer->StartOnce(wait > 0 ? wait : 500);
    mEditTimerRunning = true;
}

void VSgbExplListView::OnEditTimer(wxTimerEvent&)
{
    if (!mEditTimerRunning)
        return;
    mEditTimerRunning = false;
    // the clicked cell is still the current cell of the one selected row
    const int row = mClickRow;
    if (row < 0 || row >= GetItemCount() || mClickColumn != mCurColumn || !GetItemState(row, LVIS_FOCUSED)
        || !GetItemState(row, LVIS_SELECTED) || GetSelectedCount() != 1 || mCellEditor)
        return;
    wxWindow* top = wxGetTopLevelParent(this);
    if (!top || !top->IsEnabled() || !IsShownOnScreen())
        return;
    StartCellEdit(row, mClickColumn);
}

void VSgbExplListView::StopEditTimer()
{
    if (mEditTimer)
        mEditTimer->Stop();
    mEditTimerRunning = false;
}

void VSgbExplListView::onCellDoubleClick(vork::gui::wx::GridCellEvent& event)
{
    StopEditTimer();
    if (mCellEditor)
        FinishCellEdit(false);
    // The Edit command on the first selected row or the owner.
    if (mCommands.IsEnabled(kEditCommand).value_or(false))
        mCommands.Execute(kEditCommand);
    (void)event;
}

void VSgbExplListView::onCellDrag(vork::gui::wx::GridCellEvent& event)
{
    if (mDragStarted || !event.event || !event.event->LeftIsDown() || SelectedRows().empty())
        return;
    mDragStarted = true;
    VSgbClipboardManager& clipboard = TheClipboardManager();
    clipboard.ClearDragList();
    for (VSgbViewDataRoot* row : mCommands.SelectedViewData())
        clipboard.DragList().AddObject(row);
    clipboard.StartDrag();
}

VSgbViewDataRoot* VSgbExplListView::DropTargetAt(const wxPoint& screenPoint)
{
    const wxPoint client = viewport()->ScreenToClient(screenPoint);
    const vork::ModelIndex index = indexAt(client.x, client.y);
    if (index.isValid() && index.row() >= 0 && index.row() < GetItemCount())
        if (VSgbViewDataRoot* row = GetViewData(index.row()))
            return row;
    return mLogic.ListOwner();
}

void VSgbExplListView::OnDragQuery(vork::gui::wx::DragDropEvent& event)
{
    const int effect = TheClipboardManager().QueryDropEffect(DragKeyState(), DropTargetAt(event.getState().position));
    event.setResult(static_cast<wxDragResult>(ToToolkitDragResult(effect)));
}

void VSgbExplListView::OnDragDrop(vork::gui::wx::DragDropEvent& event)
{
    VSgbClipboardManager& clipboard = TheClipboardManager();
    if (!clipboard.IsDragOverSeen()) {
        event.setResult(wxDragNone);
        return;
    }
    const int effect = clipboard.QueryDropEffect(DragKeyState(), DropTargetAt(event.getState().position));
    const VValidationResultSet result = clipboard.PasteDragData(DropTargetAt(event.getState().position));
    result.ShowDialog(5);
    event.setResult(result.Type() == 0 ? static_cast<wxDragResult>(ToToolkitDragResult(effect)) : wxDragNone);
}

void VSgbExplListView::OnHeaderDoubleClick(wxMouseEvent& event)
{
    event.Skip();
    auto* header = dynamic_cast<vork::gui::wx::HeaderViewGridAdapter*>(columnHeader());
    const int column = header ? header->view()->HitDivider(event.GetPosition()) : -1;
    if (column < 0 || column >= GetColumnCount())
        return;
    mCommands.SetHeaderMenuColumn(column);
    mCommands.Execute(kOptimalWidthCommand);
}

void VSgbExplListView::OnHeaderMouse(wxMouseEvent& event)
{
    auto* adapter = dynamic_cast<vork::gui::wx::HeaderViewGridAdapter*>(columnHeader());
    if (!adapter) {
        event.Skip();
        return;
    }
    vork::gui::wx::HeaderView& header = *adapter->view();
    const wxPoint point = event.GetPosition();
    if (event.LeftDown()) {
        // where the press lies in its column: the column's edges follow the pointer by these
        mGripLeft = 0;
        mGripRight = 0;
        const int divider = header.HitDivider(point);
        for (int column = divider >= 0 ? divider : 0; column < header.GetItemCount(); ++column) {
            const wxRect item = header.ItemRect(column);
            if (column == divider || item.GetRight() + 1 > point.x) {
                mGripLeft = point.x - item.x;
                mGripRight = item.GetRight() + 1 - point.x;
                break;
            }
        }
        event.Skip();
        return;
    }
    const wxPoint inColumns(point.x + header.GetOffset(), point.y);
    if (!event.Dragging() || AutoScrollForHeaderDrag(inColumns, mGripLeft, mGripRight))
        event.Skip();
}

void VSgbExplListView::MoveColumn(int from, int to)
{
    const int count = GetColumnCount();
    if (from < 0 || to < 0 || from >= count || to >= count || from == to)
        return;
    std::vector<int> order;
    for (int column = 0; column < count; ++column)
        if (column != from)
            order.push_back(column);
    order.insert(order.begin() + to, from);
    const int scrolled = viewStartPixels().x;
    if (!mLogic.SaveColumnOrder(order))
        return;
    // the columns come again in the new order; the list stays where it was scrolled to
    scrollTo(wxPoint(scrolled, viewStartPixels().y));
    if (columnHeader())
        columnHeader()->setScrollOffset(viewStartPixels().x);
}

bool VSgbExplListView::AutoScrollForHeaderDrag(const wxPoint& point, int gripLeft, int gripRight)
{
    if (!mHeaderDragActive)
        return true;
    // 13 pixels, in whole units of the list's scrolling
    int unit = 1;
    int rowUnit = 1;
    GetScrollPixelsPerUnit(&unit, &rowUnit);
    unit = std::max(unit, 1);
    const int kStep = (13 + unit - 1) / unit * unit;
    const wxPoint start = viewStartPixels();
    const int page = viewport()->GetClientSize().x;
    int total = 0;
    for (int column = 0; column < GetColumnCount(); ++column)
        total += GetColumnWidth(column);
    const int maxStart = std::max(0, total - page);
    int next = start.x;
    if (page + start.x - point.x - gripRight < 0 && start.x < maxStart)
        next = std::min(maxStart, start.x + kStep);
    else if (point.x - start.x - gripLeft < 0 && start.x > 0)
        next = std::max(0, start.x - kStep);
    if (next == start.x)
        return true;
    scrollTo(wxPoint(next, start.y));
    if (viewStartPixels().x == start.x)
        return true; // less than a unit left to scroll
    if (columnHeader())
        columnHeader()->setScrollOffset(viewStartPixels().x); // also repaints the header
    Update();
    return false;
}

void VSgbExplListView::onContextMenu(wxContextMenuEvent& event)
{
    // A menu asked for by the keyboard (Shift+F10, the Menu key) has no point: the rows' menu.
    if (event.GetPosition() == wxDefaultPosition) {
        ShowRowMenuByKeyboard();
        return;
    }
    const wxPoint point = ScreenToClient(event.GetPosition());
    if (point.y < viewport()->GetPosition().y)
        ShowHeaderMenu(point);
    else
        ShowContextMenu(point);
}

void VSgbExplListView::ShowRowMenuByKeyboard()
{
    const int row = GetFocusedRow() >= 0 ? GetFocusedRow() : GetNextSelectedItem(-1);
    wxPoint point(10, viewport()->GetPosition().y + 10);
    if (row >= 0) {
        const wxRect cell = cellRect(row, std::max(mCurColumn, 0));
        point = ScreenToClient(viewport()->ClientToScreen(wxPoint(cell.x + 4, cell.GetBottom())));
    }
    ShowContextMenu(point);
}

int VSgbExplListView::HeaderColumnAt(int x)
{
    int left = viewport()->GetPosition().x - viewStartPixels().x;
    for (int position = 0; position < GetColumnCount(); ++position) {
        const int width = GetColumnWidth(ColumnAtPosition(position));
        if (x >= left && x < left + width)
            return position;
        left += width;
    }
    return -1;
}

void VSgbExplListView::ShowHeaderMenu(const wxPoint& point)
{
    mCommands.SetHeaderMenuColumn(mLogic.GetColumnManager() ? HeaderColumnAt(point.x) : -1);
    std::optional<VSgbMenu> menu = LoadContextMenu(256);
    if (!menu)
        return;
    TrackContextMenu(
        *this, *menu, point, [this](unsigned command) { return mCommands.IsEnabled(command); },
        [this](unsigned command) { return mCommands.Handles(command); },
        [this](unsigned command) { mCommands.Execute(command); });
}

void VSgbExplListView::ShowContextMenu(const wxPoint& point)
{
    if (mCellEditor)
        FinishCellEdit(true);
    std::optional<VSgbMenu> menu = mCommands.ContextMenu();
    if (!menu)
        return;
    TrackContextMenu(
        *this, *menu, point, [this](unsigned command) { return mCommands.IsEnabled(command); },
        [this](unsigned command) { return mCommands.Handles(command); },
        [this](unsigned command) { mCommands.Execute(command); });
}

void VSgbExplListView::OnMenu(wxCommandEvent& event)
{
    const unsigned command = FromToolkitId(event.GetId());
    if (!mCommands.Handles(command)) {
        event.Skip();
        return;
    }
    mCommands.Execute(command);
}

void VSgbExplListView::onViewportKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_SHIFT || key == WXK_CONTROL)
        return;
    if (key == 'A' && event.ControlDown() && !event.AltDown())
        SelectAllRows();
    // Shift+F10 and the Menu key open the rows' context menu below the focused row.
    if ((key == WXK_F10 && event.GetModifiers() == wxMOD_SHIFT) || key == WXK_MENU || key == WXK_WINDOWS_MENU) {
        ShowRowMenuByKeyboard();
        return;
    }
    // Ctrl+C copies as the context menu's Copy does; Ctrl+V pastes, or inserts the copied objects as
    // links where they cannot be pasted (signals into a message).
    if (key == 'C' && event.GetModifiers() == wxMOD_CONTROL && !mCellEditor) {
        if (mCommands.Handles(57634u) && mCommands.IsEnabled(57634u).value_or(true))
            mCommands.Execute(57634u);
        return;
    }
    if (key == 'V' && event.GetModifiers() == wxMOD_CONTROL && !mCellEditor) {
        mCommands.PasteByKeyboard();
        return;
    }
    // Delete takes the selected objects, as the context menu's Delete does.
    if (key == WXK_DELETE && !mCellEditor && !event.HasAnyModifiers()) {
        if (mCommands.Handles(kDeleteCommand) && mCommands.IsEnabled(kDeleteCommand).value_or(true))
            mCommands.Execute(kDeleteCommand);
        return;
    }
    // Up and Down select the row above or below the focused one, where the current cell follows;
    // without a selection the first of them selects the first row
    if ((key == WXK_DOWN || key == WXK_UP || key == WXK_NUMPAD_DOWN || key == WXK_NUMPAD_UP) && !mCellEditor
        && GetItemCount() > 0 && !event.HasAnyModifiers()) {
        int focused = GetFocusedRow();
        if (focused < 0)
            focused = GetNextSelectedItem(-1);
        const bool down = key == WXK_DOWN || key == WXK_NUMPAD_DOWN;
        const int target = focused < 0 ? 0 : std::clamp(focused + (down ? 1 : -1), 0, GetItemCount() - 1);
        if (GetSelectedCount() > 1 || !GetItemState(target, LVIS_SELECTED))
            SetAllItemStates(0, LVIS_SELECTED);
        SetItemState(target, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ensureCellVisible(target, std::max(mCurColumn, 0));
        viewport()->Refresh(false);
        return;
    }
    // Left and Right move the current cell along the focused row; Up and Down keep its column
    if ((key == WXK_LEFT || key == WXK_NUMPAD_LEFT || key == WXK_RIGHT || key == WXK_NUMPAD_RIGHT) && !mCellEditor
        && !event.HasAnyModifiers()) {
        const bool left = key == WXK_LEFT || key == WXK_NUMPAD_LEFT;
        const int last = GetColumnCount() - 1;
        const int moved = std::clamp(mCurColumn + (left ? -1 : 1), -1, last);
        if (moved != mCurColumn) {
            mCurColumn = moved;
            if (mCurColumn >= 0)
                ensureCellVisible(std::max(GetFocusedRow(), 0), mCurColumn);
            viewport()->Refresh(false);
        }
        return;
    }
    // Return opens the one selected row's sheet, as a double click does.
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !mCellEditor && !event.HasAnyModifiers()) {
        StopEditTimer();
        if (GetSelectedCount() == 1 && mCommands.IsEnabled(kEditCommand).value_or(false))
            mCommands.Execute(kEditCommand);
        return;
    }
    if (key == WXK_F2 && !mCellEditor) {
        StopEditTimer();
        const std::vector<int> rows = SelectedRows();
        // Before any click the current cell is the name.
        if (rows.size() == 1) {
            StartCellEdit(rows.front(), mCurColumn >= 0 ? mCurColumn : 0);
            return;
        }
    }
    VSgbListCtrlEx::onViewportKeyDown(event);
}

wxTextCtrl* VSgbExplListView::GetCellEditor() const
{
    return dynamic_cast<wxTextCtrl*>(mCellEditor);
}

wxChoice* VSgbExplListView::GetCellChoice() const
{
    return dynamic_cast<wxChoice*>(mCellEditor);
}

bool VSgbExplListView::StartCellEdit(int row, int displayColumn)
{
    StopEditTimer();
    if (mCellEditor && !FinishCellEdit(true, true))
        return false;
    const VSgbCellEditor editor = mEditing.BeginLabelEdit(row, displayColumn, false);
    if (editor.kind == VSgbCellEditor::None)
        return false;
    // the cell scrolled into view, the editor placed where it shows
    ensureCellVisible(row, displayColumn);
    const wxRect cell = cellRect(row, displayColumn);
    const wxPoint at = cell.GetPosition() - viewStartPixels();
    if (editor.kind == VSgbCellEditor::EditBox) {
        auto* box = new wxTextCtrl(viewport(), wxID_ANY, wxString::FromUTF8(editor.text), at, cell.GetSize(),
            wxTE_PROCESS_ENTER | wxBORDER_SIMPLE);
        mCellEditor = box;
        box->Bind(wxEVT_TEXT_ENTER, [this, box](wxCommandEvent&) {
            CallAfter([this, box] {
                if (mCellEditor == box)
                    FinishCellEdit(true, true);
            });
        });
    } else {
        // the choices in their order, the cell's text chosen when it is one of them
        wxArrayString choices;
        int chosen = wxNOT_FOUND;
        for (const std::string& choice : editor.choices) {
            if (choice == editor.text && chosen == wxNOT_FOUND)
                chosen = static_cast<int>(choices.size());
            choices.Add(wxString::FromUTF8(choice));
        }
        auto* list = new wxChoice(viewport(), wxID_ANY, at, wxSize(cell.width, -1), choices);
        if (chosen != wxNOT_FOUND)
            list->SetSelection(chosen);
        mCellEditor = list;
    }
    mEditRow = row;
    mEditColumn = displayColumn;
    BindCellEditorKeys(mCellEditor);
    mCellEditor->SetFocus();
    if (auto* box = GetCellEditor())
        box->SelectAll();
    return true;
}

void VSgbExplListView::BindCellEditorKeys(wxWindow* editor)
{
    // Return (for a choice list), Tab and Shift+Tab end the edit and keep the value, Escape cancels.
    // The keys are taken before the toolkit moves the focus on.
    editor->Bind(wxEVT_CHAR_HOOK, [this, editor](wxKeyEvent& key) {
        const int code = key.GetKeyCode();
        const bool choice = dynamic_cast<wxChoice*>(editor) != nullptr;
        if (code == WXK_ESCAPE) {
            CallAfter([this, editor] {
                if (mCellEditor == editor)
                    FinishCellEdit(false);
            });
            return;
        }
        if (code == WXK_TAB || (choice && (code == WXK_RETURN || code == WXK_NUMPAD_ENTER))) {
            CallAfter([this, editor] {
                if (mCellEditor == editor)
                    FinishCellEdit(true, true);
            });
            return;
        }
        key.Skip();
    });
    // The focus going anywhere else (a click elsewhere, another window) ends the edit with its value.
    editor->Bind(wxEVT_KILL_FOCUS, [this, editor](wxFocusEvent& focus) {
        focus.Skip();
        CallAfter([this, editor] {
            if (mCellEditor != editor || mFinishing)
                return;
            // no window of the program has it while a choice's drop-down is open
            wxWindow* now = wxWindow::FindFocus();
            if (!now || now == editor || editor->IsDescendant(now))
                return;
            FinishCellEdit(true);
        });
    });
}

bool VSgbExplListView::FinishCellEdit(bool store, bool reopen)
{
    if (!mCellEditor || mFinishing)
        return true;
    wxWindow* editor = mCellEditor;
    std::string text;
    if (auto* box = dynamic_cast<wxTextCtrl*>(editor))
        text = box->GetValue().utf8_string();
    else if (auto* list = dynamic_cast<wxChoice*>(editor))
        text = list->GetStringSelection().utf8_string();
    const int row = mEditRow;
    const int column = mEditColumn;
    // the editor is no longer open while the row stores the value (its updates may rebuild rows)
    mCellEditor = nullptr;
    mEditRow = mEditColumn = -1;
    mFinishing = true;
    const VSgbCellEditEnd end = mEditing.EndLabelEdit(row, column, store ? &text : nullptr);
    mFinishing = false;
    if (!end.accepted && reopen && row >= 0 && row < GetItemCount() && !editor->IsBeingDeleted()) {
        // refused: the message was shown, the editor stays for a correction
        mCellEditor = editor;
        mEditRow = row;
        mEditColumn = column;
        editor->SetFocus();
        if (auto* box = dynamic_cast<wxTextCtrl*>(editor))
            box->SelectAll();
        return false;
    }
    editor->Hide();
    editor->Destroy();
    SetFocus();
    Refresh();
    return true;
}

void VSgbExplListView::DropCellEdit()
{
    if (!mCellEditor || mFinishing)
        return;
    wxWindow* editor = mCellEditor;
    mCellEditor = nullptr;
    mEditRow = mEditColumn = -1;
    editor->Hide();
    editor->Destroy();
}

} // namespace editor
