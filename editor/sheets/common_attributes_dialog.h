// "Edit common attributes": chosen columns of all selected objects set to one value each, as one
// undo step.
#pragma once

#include "editor/gui/resize_window.h"

#include <string>
#include <vector>

namespace editor {

class CGridListCtrlEx;
class VSgbViewDataRoot;

class VSgbCommonAttributesDialog : public VResizingDialog
{
public:
    enum : int { kTemplateId = 245, kList = 1269 };
    /// The first object decides the rows, the last one gives the values shown; editing is allowed
    /// when the document is not read-only.
    VSgbCommonAttributesDialog(std::vector<VSgbViewDataRoot*> selected, bool editingAllowed, wxWindow* parent = nullptr);
    ~VSgbCommonAttributesDialog() override;

    CGridListCtrlEx* List() const { return mList; }
    int RowCount() const { return static_cast<int>(mRows.size()); }
    bool HasCheckBox(int row) const;
    bool IsChecked(int row) const;
    /// A click on the row's check box: checked rows show the remembered value, unchecked ones none.
    void SetChecked(int row, bool checked);
    /// The end of an edit of the Value cell: the text up to its first carriage return.
    void SetValueText(int row, const std::string& text);
    /// Whether an edit of the row's value may start (checked row, editing allowed, object agrees).
    bool CanEditValue(int row);
    void OnOK() override;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    struct Row
    {
        bool hasCheckBox = false;
        bool checked = false;
        std::string remembered;
    };
    std::vector<VSgbViewDataRoot*> mSelected;
    bool mEditingAllowed;
    std::vector<Row> mRows;
    CGridListCtrlEx* mList = nullptr;
};

} // namespace editor
