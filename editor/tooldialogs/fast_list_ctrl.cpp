// The virtual list over a fast-list model.
#include "editor/tooldialogs/fast_list_ctrl.h"

#include <numeric>

namespace editor {

namespace {

wxColour toWx(VListColour c) { return wxColour(c.r, c.g, c.b); }

} // namespace

// Titles, order and widths are kept in parallel, one entry per column of the table, because saving
// and restoring a layout walks them by the same index.
VFastListCtrl::VFastListCtrl(wxWindow* parent, wxWindowID id, VFastListModel& model,
    const std::vector<VFastListColumn>& columns, bool activation)
    : wxListCtrl(parent, id, wxDefaultPosition, wxSize(500, 200), wxLC_REPORT | wxLC_VIRTUAL)
    , mModel(model)
    , mActivation(activation)
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const wxString title = wxString::FromUTF8(columns[i].title);
        const int fitted = GetTextExtent(title).GetWidth() + 15;
        InsertColumn(static_cast<long>(i), title, wxLIST_FORMAT_LEFT, fitted);
        mTitles.push_back(columns[i].title);
    }
    // The order starts as 0, 1, 2 and so on, the table's own sequence, until a saved layout
    // replaces it.
    mOrder.resize(columns.size());
    std::iota(mOrder.begin(), mOrder.end(), 0);
    for (std::size_t i = 0; i < columns.size(); ++i)
        SetColumnWidth(static_cast<int>(i), columns[i].width);
    Bind(wxEVT_LIST_COL_CLICK, &VFastListCtrl::OnColumnClick, this);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &VFastListCtrl::OnActivated, this);
    UpdateItemCount();
}

// A virtual list holds no rows of its own, so this has to run after each change to the model's
// line count.
void VFastListCtrl::UpdateItemCount()
{
    SetItemCount(static_cast<long>(mModel.Count()));
    Refresh();
}

std::string VFastListCtrl::SaveLayout() const
{
    std::vector<int> widths;
    for (std::size_t i = 0; i < mTitles.size(); ++i)
        widths.push_back(GetColumnWidth(static_cast<int>(i)));
    return SaveFastListLayout(mTitles, mOrder, widths);
}

void VFastListCtrl::RestoreLayout(const std::string& text)
{
    // The present widths go in as starting values, so a column the helper leaves alone is simply
    // set to the width it already has.
    std::vector<int> widths;
    for (std::size_t i = 0; i < mTitles.size(); ++i)
        widths.push_back(GetColumnWidth(static_cast<int>(i)));
    RestoreFastListLayout(text, mTitles, mOrder, widths);
    for (std::size_t i = 0; i < mTitles.size(); ++i)
        SetColumnWidth(static_cast<int>(i), widths[i]);
}

void VFastListCtrl::ClickColumn(int column)
{
    mModel.ClickColumn(column);
    UpdateItemCount();
}

wxString VFastListCtrl::OnGetItemText(long item, long column) const
{
    return wxString::FromUTF8(mModel.CellText(item, static_cast<int>(column)));
}

wxListItemAttr* VFastListCtrl::OnGetItemAttr(long item) const
{
    if (item < 0 || static_cast<std::size_t>(item) >= mModel.Count())
        return nullptr;
    // wxWidgets reads the attribute after this method has returned, so it lives in a member
    // instead of a local; mutable lets this const method refill it for each row.
    mAttr.SetTextColour(toWx(mModel.Line(static_cast<std::size_t>(item)).TextColour()));
    mAttr.SetBackgroundColour(toWx(GetListBackgroundColour()));
    return &mAttr;
}

void VFastListCtrl::OnColumnClick(wxListEvent& event) { ClickColumn(event.GetColumn()); }

void VFastListCtrl::OnActivated(wxListEvent& event)
{
    if (!mActivation) {
        event.Skip();
        return;
    }
    // The selected rows are gathered before any line is activated, because activation may change
    // the model. With nothing selected, the row of the event stands in.
    std::vector<long> items;
    for (long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        items.push_back(item);
    if (items.empty())
        items.push_back(event.GetIndex());
    mModel.Activate(items);
    // Activation may have added or removed lines, so the count is taken again.
    UpdateItemCount();
}

} // namespace editor
