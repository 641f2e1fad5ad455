// The list the consistency check fills: five text columns, rows that own a view-data object and keep
// a state image of their own, and the title of the window around it. The view implements it over its
// list control; tests over a table.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace editor {

class VSgbViewDataRoot;

class VSgbCheckList
{
public:
    virtual ~VSgbCheckList() = default;

    /// Column 0 inserts a row at the position (its index, -1 on failure); another column sets that
    /// cell of the row at the position (-1 when there is no such row). image -1: no picture.
    virtual int AddItem(int row, int column, const std::string& text, int image) = 0;
    /// The row owns the view data from now on; false when there is no such row (the data is deleted).
    virtual bool SetItemData(int row, std::unique_ptr<VSgbViewDataRoot> data) = 0;
    /// The row's state image (index shifted left by 12); false when there is no such row.
    virtual bool SetItemStateImage(int row, int stateImage) = 0;
    virtual int GetItemCount() const = 0;
    /// Deletes every row (its view data first) and every column.
    virtual void DeleteAllItemsAndColumns() = 0;
    /// Left-aligned columns with these titles and widths.
    virtual void InsertListColumns(const std::vector<std::string>& titles, const std::vector<int>& widths) = 0;
    /// The current width of every column, in column order.
    virtual std::vector<int> GetColumnWidths() const = 0;
    virtual void SetTitle(const std::string& title) = 0;
    /// Repaints the list at once.
    virtual void RedrawNow() = 0;
};

} // namespace editor
