// The framework's report list over the core model grid: rows of texts with item data, an image and a
// state word each, columns with titles and widths under a header. CListCtrlEx adds the column and
// row helpers the editor's lists use.
#pragma once

#include "vork/grid/model_grid.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class wxBitmap;

namespace editor {

/// Item state bits.
enum : unsigned { LVIS_FOCUSED = 0x0001, LVIS_SELECTED = 0x0002, LVIS_STATEIMAGEMASK = 0xF000 };
/// Column width that fits the contents and the title.
inline constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;
/// A row text colour that follows the list's own.
inline constexpr std::uint32_t CLR_DEFAULT = 0xFF000000u;

class CListRowsModel;

class CListCtrl : public vork::gui::wx::ModelGrid
{
public:
    CListCtrl(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CListCtrl() override;

    /// Inserts a column before `column` (at the end past it); its index, -1 on failure.
    int InsertColumn(int column, const std::string& title, int width);
    int GetColumnCount() const;
    std::string GetColumnTitle(int column) const;
    bool SetColumnTitle(int column, const std::string& title);
    bool DeleteColumn(int column);
    /// LVSCW_AUTOSIZE_USEHEADER fits the contents and the title.
    bool SetColumnWidth(int column, int width);
    int GetColumnWidth(int column);
    /// The display position of each column; the same for a list whose columns were never moved.
    std::vector<int> GetColumnOrderArray() const { return mOrder; }
    /// A permutation of the columns is shown in that order (by position); texts stay by index.
    bool SetColumnOrderArray(const std::vector<int>& order);
    /// The column index shown at a display position, and the position of an index (-1: none).
    int ColumnAtPosition(int position) const;
    int ColumnPositionOf(int column) const;

    int GetItemCount() const;
    /// Inserts a row at index (appends past the end); its index, -1 on failure.
    int InsertItem(int row, const std::string& text, int image = -1);
    bool DeleteItem(int row);
    bool DeleteAllItems();
    bool SetItemText(int row, int column, const std::string& text);
    /// The cell's text; a callback cell asks onGetItemText each time.
    std::string GetItemText(int row, int column) const;
    /// Makes the cell ask onGetItemText for its text whenever it is shown or read.
    bool SetItemTextCallback(int row, int column);
    std::function<std::string(int row, int column)> onGetItemText;
    /// Inserts rows at index (appended past the end) whose every cell asks onGetItemText, one per
    /// item data with its image, in one update; the first row's index, -1 on failure.
    int InsertCallbackItems(int row, const std::vector<std::intptr_t>& data, const std::vector<int>& images);
    /// Puts the rows (texts, data, image, state) in the order of their old indexes, in one update.
    bool ReorderItems(const std::vector<int>& order);
    /// When set, a row's state image bits (LVIS_STATEIMAGEMASK) are asked when the row is drawn
    /// instead of read from its state.
    std::function<unsigned(int row)> onGetStateImage;
    bool SetItemData(int row, std::intptr_t data);
    std::intptr_t GetItemData(int row) const;
    bool SetItemImage(int row, int image);
    int GetItemImage(int row) const;
    /// The text colour of a row when it is not selected, red in the low byte (0x00BBGGRR);
    /// CLR_DEFAULT follows the list. GetItemTextColour gives CLR_DEFAULT for a missing row.
    bool SetItemTextColour(int row, std::uint32_t colour);
    std::uint32_t GetItemTextColour(int row) const;
    /// The bits of mask take the values of state (LVIS_SELECTED selects the row).
    bool SetItemState(int row, unsigned state, unsigned mask);
    /// SetItemState for every row at once (one selection change for the whole list); the focus bit
    /// can only be cleared this way.
    void SetAllItemStates(unsigned state, unsigned mask);
    unsigned GetItemState(int row, unsigned mask) const;
    int GetSelectedCount() const;
    /// The selected rows in list order, kept from one change of the rows or their states to the next.
    const std::vector<int>& GetSelectedRows() const;
    /// A number that changes with every change of the rows, their item data or their states.
    std::uint64_t GetRowsStamp() const { return mStamp; }
    /// The row with the focus (LVIS_FOCUSED), -1 for none.
    int GetFocusedRow() const;
    /// The first selected row after `after` (-1: from the start); -1 when there is none.
    int GetNextSelectedItem(int after) const;

    /// Pictures of the images and of the state images (index n of the state bits picks the nth).
    void SetImages(std::vector<wxBitmap> images);
    void SetStateImages(std::vector<wxBitmap> images);

    /// A header click (column index), a change of a row's selection or state (row).
    std::function<void(int column)> onColumnClick;
    std::function<void(int row)> onItemChanged;
    /// Called when a row is deleted, with its item data, before it goes.
    std::function<void(int row, std::intptr_t data)> onDeleteItem;

protected:
    CListRowsModel& Rows() const { return *mRows; }

private:
    /// The grid's selection into the rows' states, and back.
    void SyncSelection();
    void PushSelection();
    /// The rows, their data or their states changed: the kept selection is read again when asked.
    void RowsChanged();

    vork::RefCountedGuardedPtr<CListRowsModel> mRows;
    vork::gui::wx::IGridCellRenderer* mRenderer = nullptr; // held by the grid
    std::vector<int> mOrder;
    bool mSyncing = false;
    std::uint64_t mStamp = 1;
    mutable bool mSelectedKnown = false;
    mutable std::vector<int> mSelected;
    mutable int mFocused = -1;
};

class CListCtrlEx : public CListCtrl
{
public:
    using CListCtrl::CListCtrl;

    /// A column as wide as its title plus 15 pixels, inserted before `column` (appended for -1).
    int AddColumn(const std::string& title, int column = -1);
    /// Column 0: inserts a row at item (appends past the end; the new row's index, -1 on failure).
    /// Another column: that cell's text of row item (nonzero on success, 0 for a missing row).
    int AddItem(int item, int column, const std::string& text, int image = -1);
    int AddItem(int item, int column, long number, int image = -1);
    /// Appends the display order to the list.
    void GetColumnOrder(std::vector<int>& order) const;
    void SetColumnOrder(const std::vector<int>& order);
};

} // namespace editor
