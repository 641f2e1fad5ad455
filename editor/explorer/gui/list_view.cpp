// The explorer's list pane over the editor's report list.
#include "editor/explorer/gui/internal/explorer_panes.h"

#include "editor/gui/image_lists.h"
#include "editor/userinfo/column_manager.h"
#include "editor/viewdata/view_data_root.h"

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/settings.h>

namespace editor {

namespace {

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

} // namespace

VSgbExplListView::VSgbExplListView(wxWindow* parent)
    : VSgbListCtrlEx(parent, wxID_ANY)
    , mLogic(*this)
{
    SetStateImages(VSgbImageListStatus(false).Images());
    onGetItemText = [this](int row, int column) { return mLogic.GetCellText(row, column); };
    onColumnClick = [this](int column) {
        mLogic.SortByColumn(column);
        Invalidate();
    };
}

VSgbExplListView::~VSgbExplListView()
{
    onGetItemText = nullptr;
    onColumnClick = nullptr;
}

void VSgbExplListView::InsertViewData(int row, std::unique_ptr<VSgbViewDataRoot> view)
{
    VSgbViewDataRoot* raw = view.release();
    const int added = AddCallbackItem(row, raw);
    if (added >= 0)
        SetItemState(added, static_cast<unsigned>(mLogic.GetStatusIcon(added)) & LVIS_STATEIMAGEMASK, LVIS_STATEIMAGEMASK);
}

void VSgbExplListView::UpdateItem(int row)
{
    VSgbViewDataRoot* view = GetViewData(row);
    if (!view)
        return;
    SetItemIcon(row, view->GetIconIndex(false));
    SetItemState(row, static_cast<unsigned>(mLogic.GetStatusIcon(row)) & LVIS_STATEIMAGEMASK, LVIS_STATEIMAGEMASK);
    if (!mFrozen)
        Refresh();
}

void VSgbExplListView::DeleteItem(int row)
{
    DeleteRow(row);
}

void VSgbExplListView::DeleteAllItemsAndColumns()
{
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
    Update();
}

void VSgbExplListView::ReorderRows(const std::vector<int>& order)
{
    struct Moved
    {
        std::intptr_t data;
        int image;
        unsigned state;
    };
    std::vector<Moved> rows;
    for (int old : order)
        rows.push_back({ GetItemData(old), GetItemImage(old), GetItemState(old, ~0u) });
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const int at = static_cast<int>(row);
        SetItemData(at, rows[row].data);
        SetItemImage(at, rows[row].image);
        SetItemState(at, rows[row].state, ~0u);
    }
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
}

void VSgbExplListView::paintOverlay(wxDC& dc, const wxRect& rect)
{
    VSgbListCtrlEx::paintOverlay(dc, rect);
    int row = -1;
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemState(i, LVIS_FOCUSED)) {
            row = i;
            break;
        }
    if (row < 0 || mCurColumn < 0 || mCurColumn >= GetColumnCount())
        return;
    const int column = ColumnAtPosition(mCurColumn);
    const VSgbCellStyle style = mLogic.GetCellStyle(row, column, true, true);
    const wxRect cell = cellRect(row, mCurColumn);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToolkitColour(style.background, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW))));
    dc.DrawRectangle(cell);
    const int space = dc.GetTextExtent(" ").x;
    wxRect textRect = cell;
    textRect.Deflate(2 * space, 0);
    dc.SetTextForeground(ToolkitColour(style.text, *wxBLACK));
    dc.SetClippingRegion(textRect);
    const wxString label = wxControl::Ellipsize(
        wxString::FromUTF8(mLogic.GetCellText(row, column)), dc, wxELLIPSIZE_END, textRect.width);
    dc.DrawLabel(label, textRect, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    dc.DestroyClippingRegion();
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW)));
    dc.DrawRectangle(cell);
    dc.SetTextForeground(*wxBLACK);
}

void VSgbExplListView::onCellMouseDown(vork::gui::wx::GridCellEvent& event)
{
    VSgbListCtrlEx::onCellMouseDown(event);
    if (event.row >= 0 && event.column >= 0) {
        mCurColumn = event.column;
        Refresh();
    }
}

} // namespace editor
