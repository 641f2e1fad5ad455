// The editor's own report lists over the framework list: the rows of a list as the one list sort sees
// them, and VSortableListCtrl, which sorts itself by a clicked column and deletes its selected rows on
// the Delete key.
#pragma once

#include "editor/controls/list_sort.h"
#include "mfc/list_ctrl.h"

namespace editor {

/// The rows of a framework list for SortListByColumn.
class VListCtrlRows : public VSortableRows
{
public:
    explicit VListCtrlRows(CListCtrl& list)
        : mList(list)
    {
    }
    int ColumnCount() const override;
    int RowCount() const override { return mList.GetItemCount(); }
    VListRowCopy ReadRow(int row) const override;
    void WriteRow(int row, const VListRowCopy& copy) override;

private:
    CListCtrl& mList;
};

/// Sorts the list's rows by the column's texts; 1 when sorted, 0 for a column out of range.
int SortListCtrlByColumn(CListCtrl& list, int column, bool ascending);

class VSortableListCtrl : public CListCtrlEx
{
public:
    VSortableListCtrl(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
        const wxSize& size = wxDefaultSize);

    /// Deletes every selected row; 0.
    int DeleteSelectedItems();
    /// The current column toggles the direction, another becomes the sort column keeping it (the
    /// first sort is descending); the result of the sort.
    int SortByColumn(int column);
    int GetSortColumn() const { return mSortColumn; }
    bool IsAscending() const { return mAscending; }

protected:
    bool onDeleteKey(wxKeyEvent& event) override;

private:
    int mSortColumn = -1;
    bool mAscending = false;
};

} // namespace editor
