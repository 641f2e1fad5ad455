#include "editor/gui/report_lists.h"

#include <wx/utils.h>

namespace editor {

int VListCtrlRows::ColumnCount() const
{
    return std::max(1, mList.GetColumnCount());
}

VListRowCopy VListCtrlRows::ReadRow(int row) const
{
    VListRowCopy copy;
    copy.image = mList.GetItemImage(row);
    copy.data = mList.GetItemData(row);
    copy.state = mList.GetItemState(row, ~0u);
    copy.textColour = mList.GetItemTextColour(row);
    for (int column = 0; column < ColumnCount(); ++column)
        copy.texts.push_back(mList.GetItemText(row, column));
    return copy;
}

void VListCtrlRows::WriteRow(int row, const VListRowCopy& copy)
{
    mList.SetItemImage(row, copy.image);
    mList.SetItemData(row, copy.data);
    mList.SetItemState(row, copy.state, ~0u);
    mList.SetItemTextColour(row, copy.textColour);
    for (std::size_t column = 0; column < copy.texts.size(); ++column)
        mList.SetItemText(row, static_cast<int>(column), copy.texts[column]);
}

int SortListCtrlByColumn(CListCtrl& list, int column, bool ascending)
{
    VListCtrlRows rows(list);
    return SortListByColumn(rows, column, ascending);
}

VSortableListCtrl::VSortableListCtrl(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : CListCtrlEx(parent, id, pos, size)
{
    setDeleteKeyEnabled(true);
    onColumnClick = [this](int column) {
        wxBusyCursor wait;
        SortByColumn(column);
    };
}

int VSortableListCtrl::DeleteSelectedItems()
{
    for (int row = GetNextSelectedItem(-1); row != -1; row = GetNextSelectedItem(-1))
        DeleteItem(row);
    return 0;
}

int VSortableListCtrl::SortByColumn(int column)
{
    if (column == mSortColumn)
        mAscending = !mAscending;
    else
        mSortColumn = column;
    return SortListCtrlByColumn(*this, column, mAscending);
}

bool VSortableListCtrl::onDeleteKey(wxKeyEvent&)
{
    DeleteSelectedItems();
    return true;
}

} // namespace editor
