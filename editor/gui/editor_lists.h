// The editor's object list: one view-data object per row, owned by the list, which gives the row its
// texts, object image and status image. Rows are sorted by a clicked column; removing a row, clearing
// the list or destroying it deletes the rows' view data exactly once.
#pragma once

#include "mfc/grid_list_ctrl.h"
#include "mfc/list_ctrl.h"
#include "mfc/tree_ctrl.h"

#include <functional>
#include <string>
#include <vector>

namespace editor {

class VDataAdRoot;
class VSgbColumnManager;
class VSgbViewDataRoot;
struct VSgbColumnTitle;

/// The editor's tree control; nothing beyond its base.
class VSgbTreeCtrlEx : public CTreeCtrlEx
{
public:
    using CTreeCtrlEx::CTreeCtrlEx;
};

class VSgbListCtrlEx : public CListCtrlEx
{
public:
    VSgbListCtrlEx(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
        const wxSize& size = wxDefaultSize);
    /// Takes the application's object images. Deletes every row's view data when it goes.
    ~VSgbListCtrlEx() override;

    /// Inserts the row with one text per column (each cut at its first carriage return, "..."
    /// appended) and the object image, and makes the list own the view data.
    int AddItemTexts(int row, VSgbViewDataRoot* viewData, const std::vector<std::string>& texts);
    /// The same with the view data's texts for the list kind.
    int AddViewItem(int row, VSgbViewDataRoot* viewData, int listKind);
    /// Inserts the row with every column asking for its text when shown (the view data's column
    /// text unless the owner answers otherwise) and the object image; the list owns the view data.
    int AddCallbackItem(int row, VSgbViewDataRoot* viewData);
    /// Replaces the row's texts and view data (the previous view data is not deleted).
    int UpdateItemTexts(int row, VSgbViewDataRoot* viewData, const std::vector<std::string>& texts);
    int UpdateViewItem(int row, VSgbViewDataRoot* viewData, int listKind);
    /// The row's texts again, with a column manager only the shown columns at their positions; then
    /// its status and object images.
    void RefreshItem(int row, const VSgbColumnManager* columns);
    int SetSubItemText(int row, int column, const std::string& text, int image = -1);
    int SetItemIcon(int row, int image);
    int SetViewData(int row, VSgbViewDataRoot* viewData);
    VSgbViewDataRoot* GetViewData(int row) const;

    /// Deletes the row's view data, then the row.
    bool DeleteRow(int row);
    bool DeleteSelectedItems();
    bool DeleteAllRows();
    /// Deletes every row's view data and leaves the rows without.
    bool ReleaseViewData();
    bool DeleteAllItemsAndColumns();

    /// The selected rows' view data in row order: position 0 is the end.
    VSgbViewDataRoot* GetFirstSelectedViewData(int& position) const;
    VSgbViewDataRoot* GetNextSelectedViewData(int& position) const;
    /// The first row showing the adapter; -1 (with a debugger trace) when none does.
    int FindItemOfAdapter(const VDataAdRoot& adapter) const;

    void GetColumnWidths(std::vector<int>& widths);
    void InsertListColumns(const std::vector<std::string>& titles, const std::vector<int>& widths);
    /// Columns with these titles and widths (-2: fit) replacing the list's; with a column manager only
    /// the shown ones, in turn, with the manager's display order.
    void SetColumns(const std::vector<std::string>& titles, const std::vector<int>& widths,
        const VSgbColumnManager* columns);

    /// The current column toggles the direction, another keeps it (the first sort is ascending).
    int SortByColumn(int column);
    int Resort();
    int GetSortColumn() const { return mSortColumn; }
    bool IsSortAscending() const { return mSortAscending; }

private:
    bool mSortAscending = true;
    int mSortColumn = -1;
};

/// An object list of a sheet page whose double click, after the list's own handling, runs the page's
/// open action (its View...). The page hears no more selection changes once the list goes.
class VSgbOpeningListCtrl : public VSgbListCtrlEx
{
public:
    VSgbOpeningListCtrl(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, std::function<void()> onOpen);
    ~VSgbOpeningListCtrl() override;

protected:
    void onCellDoubleClick(vork::gui::wx::GridCellEvent& event) override;

private:
    std::function<void()> mOnOpen;
};

/// The object grid: the object list's rows with a current cell and in-place editing; every row also
/// shows its validation status image.
class VSgbGridListCtrl : public CGridListCtrlEx
{
public:
    /// Takes the application's object images and the status images for list rows.
    VSgbGridListCtrl(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
        const wxSize& size = wxDefaultSize);
    ~VSgbGridListCtrl() override;

    /// As the object list's, then the row's state takes the view data's status image.
    int AddItemTexts(int row, VSgbViewDataRoot* viewData, const std::vector<std::string>& texts);
    int AddViewItem(int row, VSgbViewDataRoot* viewData, int listKind);
    VSgbViewDataRoot* GetViewData(int row) const;
    bool ReleaseViewData();
    bool DeleteAllItemsAndColumns();
    VSgbViewDataRoot* GetFirstSelectedViewData(int& position) const;
    VSgbViewDataRoot* GetNextSelectedViewData(int& position) const;
    int SortByColumn(int column);
    int Resort();
    int GetSortColumn() const { return mSortColumn; }

private:
    bool mSortAscending = true;
    int mSortColumn = -1;
};

} // namespace editor
