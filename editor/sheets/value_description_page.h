// The "Value Descriptions" page: the value/description pairs of the value table the owner uses, added,
// removed and edited in place; saving collects them into a map the sheet applies.
#pragma once

#include "editor/adapters/value_table_ad.h"
#include "editor/gui/property_sheets.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class wxButton;

namespace editor {

class CGridListCtrlEx;
class VSgbViewDataRoot;
class VSgbViewValueTable;
class VValueTableAd;

class VSgbValueDescriptionDialog : public VSgbPropertyPage
{
public:
    enum : int { kTemplateId = 219, kList = 1162, kAdd = 1163, kRemove = 1164 };
    /// valueTable: the sheet's current choice of table (a null table: the owner has none).
    VSgbValueDescriptionDialog(VSgbViewDataRoot& owner, VValueTableAd* const* valueTable, bool editable = true);
    ~VSgbValueDescriptionDialog() override;

    /// The pairs as the last saving exchange collected them, one per row in row order.
    const VValueDescriptionRows& GetValueDescriptions() const { return mDescriptions; }

    CGridListCtrlEx* List() const { return mList; }
    wxButton* AddButton() const { return mAddButton; }
    wxButton* RemoveButton() const { return mRemoveButton; }
    void OnAdd();
    void OnRemove();
    /// The end of an in-place edit of the cell; false when the text was refused (the editor stays).
    bool CommitCell(int row, int column, const std::string& text);
    /// The question before Escape closes a changed page: true for Yes.
    bool ConfirmDiscard() const;
    /// The values of the rows in row order.
    std::vector<std::int32_t> RowValues() const;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;
    void OnDestroy() override;

private:
    void MakeView();
    void Fill();
    void UpdateButtons();
    bool EditableNow();

    CGridListCtrlEx* mList = nullptr;
    wxButton* mAddButton = nullptr;
    wxButton* mRemoveButton = nullptr;
    VValueDescriptionRows mDescriptions;
    VSgbViewDataRoot* mOwner;
    std::unique_ptr<VSgbViewValueTable> mView;
    VValueTableAd* const* mSource;
    bool mEditable;
    int mSortColumn = 0;
    bool mAscending = true;
};

} // namespace editor
