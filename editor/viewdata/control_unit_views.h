// The view of one control unit (ECU): its texts and columns, what a database whose provider saves
// (DBC) refuses, and its copy into another document.
#pragma once

#include "editor/viewdata/view_data_templates.h"

namespace editor {

class VSgbViewControlUnit : public VSgbViewDataEntity<VControlUnitAd, 28>
{
public:
    VSgbViewControlUnit(VControlUnitAd& adapter, VSgbDatabaseDocument& document, int listKind);

    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    /// A saving provider's control units are neither edited, created, deleted nor copied.
    bool CanEdit(bool providerCanSave) override { return !providerCanSave; }
    bool CanEdit() override { return true; }
    bool CanCreateNew(bool providerCanSave) override { return !providerCanSave; }
    VValidationResultSet Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    int GetDropEffect(unsigned keyState, VSgbViewDataRoot& target) override;
    bool CanCopy(bool providerCanSave) override { return !providerCanSave; }
    bool CanInsertLink(VSgbViewDataRoot& target) override;
    VValidationResultSet InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    bool CanPaste(VSgbViewDataRoot& target) override;
    VValidationResultSet Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewControlUnit& /*other*/) override { return true; }
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 148; }
    int GetListMenuId() const override { return 148; }
    /// The name (0) is read-only where the table cannot write it and for a saving provider; the
    /// comment (1) where the table cannot write it.
    VValidationResultSet CheckModifiable(int column) override;
    /// None in a target whose provider saves (false, no adapter); else true when no control unit of
    /// the name exists there.
    bool FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart) override;
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    void SortTreeChildren(VSgbExplorerTree& tree, void* item, const VSgbUpdateHint* hint) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    // 277
    virtual void ShowPropertySheet() { }

    static void GetControlUnitColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind);
};

} // namespace editor
