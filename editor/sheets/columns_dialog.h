// "Customize columns": which columns of one list kind are shown and in which order. Rows carry
// three-state check boxes (the first column grey: it cannot be hidden) and are reordered by dragging.
#pragma once

#include "editor/gui/resize_window.h"

#include <string>
#include <vector>

namespace editor {

class CGridListCtrlEx;
class VSgbColumnManager;

class VSgbCustomizeColumnsDialog : public VResizingDialog
{
public:
    enum : int { kTemplateId = 257, kList = 1269, kReset = 1135 };
    VSgbCustomizeColumnsDialog(VSgbColumnManager& manager, std::vector<std::string> columnNames, wxWindow* parent);
    ~VSgbCustomizeColumnsDialog() override;

    int RowCount() const { return static_cast<int>(mRows.size()); }
    /// The column index and check state (0 unchecked, 1 checked, 2 grey) of a row.
    int ColumnOf(int row) const { return mRows.at(static_cast<std::size_t>(row)).first; }
    int StateOf(int row) const { return mRows.at(static_cast<std::size_t>(row)).second; }
    /// A click on the row's check box.
    void ClickCheckBox(int row);
    /// A drag of the row dropped on another row (the row count: below the last).
    void DropRow(int dragRow, int dropRow);
    bool IsOrderChanged() const { return mOrderChanged; }
    CGridListCtrlEx* List() const { return mList; }
    void OnOK() override;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;

private:
    void ShowRows();

    VSgbColumnManager* mManager;
    std::vector<std::string> mNames;
    std::vector<std::pair<int, int>> mRows; // column index, state
    CGridListCtrlEx* mList = nullptr;
    bool mOrderChanged = false;
};

} // namespace editor
