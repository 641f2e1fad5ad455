// "Show category attributes": shows or hides, in every list at once, the attribute columns of the
// attribute categories, and of the definitions in no category.
#pragma once

#include "editor/gui/resize_window.h"
#include "editor/sheets/attribute_categories.h"

#include <string>
#include <vector>

namespace editor {

class CGridListCtrlEx;
class VSgbUserInfos;

class VSgbAttrCategoriesDialog : public VResizingDialog
{
public:
    enum : int { kTemplateId = 262, kList = 1229 };
    /// An attribute definition as the dialog knows it.
    struct Definition
    {
        std::string name;
        long id = 0;
    };
    VSgbAttrCategoriesDialog(VSgbUserInfos& infos, VSgbAttrCategories categories, std::vector<Definition> definitions,
        wxWindow* parent = nullptr);
    ~VSgbAttrCategoriesDialog() override;

    int RowCount() const { return static_cast<int>(mRows.size()); }
    const std::string& TextOf(int row) const { return mRows.at(static_cast<std::size_t>(row)).text; }
    int StateOf(int row) const { return mRows.at(static_cast<std::size_t>(row)).state; }
    /// A click on the row's check box: grey rows cycle through three states, the others toggle.
    void ClickCheckBox(int row);
    void OnOK() override;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;

private:
    struct Row
    {
        std::string text;
        std::vector<long> definitions;
        int initial = -1;
        int state = -1;
    };
    void ShowState(int row);

    VSgbUserInfos* mInfos;
    VSgbAttrCategories mCategories;
    std::vector<Definition> mDefinitions;
    std::vector<Row> mRows; // the listed categories, then "No category assigned"
    CGridListCtrlEx* mList = nullptr;
};

} // namespace editor
