// The view of one attribute definition: its seven columns, the typed edits of its object type, value
// type, range and default, what may change, and its copy into another database.
#pragma once

#include "editor/viewdata/view_data_templates.h"

namespace editor {

class VSgbViewAttrDef : public VSgbViewDataEntity<VAttrDefAd, 38>
{
public:
    VSgbViewAttrDef(VAttrDefAd& adapter, VSgbDatabaseDocument& document, int listKind);

    /// Definitions are no list owners: the explorer list's fill fails its assertion.
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    /// The assertion "0": there is no list of a definition's children.
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    bool CanDelete() override { return true; }
    /// Asks first (OK, Cancel) when values of the definition exist: Cancel answers 2 and keeps it.
    VValidationResultSet Delete(VSgbDoneCommands* doneCommands) override;
    bool CanEdit(bool /*providerCanSave*/) override { return CanEdit(); }
    bool CanEdit() override { return true; }
    VValidationResultSet Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    int GetDropEffect(unsigned keyState, VSgbViewDataRoot& target) override;
    bool CanInsertLink(VSgbViewDataRoot& target) override;
    VValidationResultSet InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    bool CanPaste(VSgbViewDataRoot& target) override;
    VValidationResultSet Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewAttrDef& /*other*/) override { return true; }
    int GetTreeMenuId() const override { return 161; }
    int GetListMenuId() const override { return 161; }
    /// 204 for a protected definition while the modification guard is active; 280 beyond column 6.
    VValidationResultSet CheckModifiable(int column) override;
    /// By name among the target's definitions; true when none is there.
    bool FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart) override;
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    /// Creates or (when the user agrees) overwrites the definition in the target, its column index
    /// reset to 0.
    VValidationResultSet CopyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    VValidationResultSet CopyHierarchyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override
    {
        return CopyToDocument(target, command, state);
    }
    VValidationResultSet CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created) override;
    VValidationResultSet UpdateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot& counterpart) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    std::string GetObjectTypeName() const;
    std::string GetValueTypeName() const;
    std::string GetMinimumText() const;
    std::string GetMaximumText() const;
    std::string GetDefaultText() const;
    VValidationResultSet SetObjectTypeName(const std::string& text, VSgbDoneCommands* doneCommands);
    VValidationResultSet SetValueTypeName(const std::string& text, VSgbDoneCommands* doneCommands);
    /// Float definitions read a floating-point number, the others a whole number in the integer
    /// attribute display format; a text that is no such number is refused with 190 (float) or 191,
    /// a minimum above the maximum with 196, a range that leaves out the default with 197 or 198.
    VValidationResultSet SetMinimumText(const std::string& text, VSgbDoneCommands* doneCommands);
    VValidationResultSet SetMaximumText(const std::string& text, VSgbDoneCommands* doneCommands);
    VValidationResultSet SetDefaultText(const std::string& text, VSgbDoneCommands* doneCommands);

private:
    VValidationResultSet AssignDefinition(VAttrDefAd& changed, const VValidationResultSet& set, VSgbDoneCommands* doneCommands);
    bool ReadLimit(const std::string& text, double& limit) const;
    VValidationResultSet SetLimit(const std::string& text, bool minimum, VSgbDoneCommands* doneCommands);
};

/// The choices of a definition's column position: "<hidden>", then "Column 1" up to the number of
/// definitions of the object type plus extra.
std::vector<std::string> GetColumnPositionTexts(VSgbDatabase& database, int objectType, int extra);

} // namespace editor
