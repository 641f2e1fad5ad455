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

    /// A node dropped on the ECU is linked to it (not where the provider saves: a DBC file keeps its
    /// ECUs); an environment variable is linked in any database. Both only within one document.
    using VSgbViewDataEntity::CanInsertLink;
    using VSgbViewDataEntity::Drop;
    using VSgbViewDataEntity::GetDropEffect;
    using VSgbViewDataEntity::InsertLink;
    int GetDropEffect(unsigned keyState, VSgbViewNode& dragged) override;
    int GetDropEffect(unsigned keyState, VSgbViewEnvVar& dragged) override;
    VValidationResultSet Drop(VSgbViewNode& dropped, VSgbDoneCommands* doneCommands) override;
    VValidationResultSet Drop(VSgbViewEnvVar& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewNode& linked) override;
    bool CanInsertLink(VSgbViewEnvVar& linked) override;
    /// An existing pair is refused with 3 after a message box (33286 node, 33285 variable); else the
    /// relation is created as one undoable command.
    VValidationResultSet InsertLink(VSgbViewNode& linked, VSgbDoneCommands* doneCommands) override;
    VValidationResultSet InsertLink(VSgbViewEnvVar& linked, VSgbDoneCommands* doneCommands) override;

    /// The ECU, then each of its nodes and variables with what they carry and their link to it.
    VValidationResultSet CopyHierarchyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    /// True when the target lacks the ECU or the vehicle's link to it (also when it lacks the vehicle).
    using VSgbViewDataEntity::CanCopyLinkTo;
    using VSgbViewDataEntity::CopyLinkTo;
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewVehicle& parent, VDataAdRoot*& existing) override;
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing) override;
    /// The vehicle's link to the ECU, once per take-over, with its attribute values where it is new or
    /// the mode overwrites.
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewVehicle& parent, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;

    // 277
    virtual void ShowPropertySheet() { OpenSheetFor(*this, nullptr, true); }

    static void GetControlUnitColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind);
};

/// An ECU/environment-variable row: edited, dragged and linked as its variable.
class VSgbViewControlUnitEnvVar : public VSgbViewDataRelation<VControlUnitEnvVarAd, 46>
{
public:
    VSgbViewControlUnitEnvVar(VControlUnitEnvVarAd& adapter, VSgbDatabaseDocument& document, int listKind);

    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    using VSgbViewDataRelation::CanEdit;
    bool CanEdit() override { return true; }
    bool CanEditMember() override { return true; }
    void EditMember() override;
    bool CanCopy(bool providerCanSave) override { return !providerCanSave; }
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewControlUnitEnvVar& /*other*/) override { return true; }
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 234; }
    int GetListMenuId() const override { return 234; }
    /// The variable and ECU name columns give 205.
    VValidationResultSet CheckModifiable(int column) override;
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    VValidationResultSet CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created) override;
    /// The variable's texts for the list kind with the ECU's name second.
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    // 275
    virtual VControlUnitAd& GetFirstAd() const;
    virtual VEnvVarAd& GetSecondAd() const;

    static void GetControlUnitEnvVarColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind);
};

/// An ECU/node row, with views of its ECU and its node kept for its life.
class VSgbViewControlUnitNode : public VSgbViewDataRelation<VControlUnitNodeAd, 6>
{
public:
    VSgbViewControlUnitNode(VControlUnitNodeAd& adapter, VSgbDatabaseDocument& document, int listKind);

    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    /// The node's view gives the columns of its list; nothing without one.
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    /// Rows of a saving provider are neither edited nor deleted.
    bool CanEdit(bool providerCanSave) override { return !providerCanSave; }
    bool CanEdit() override { return true; }
    bool CanEditMember() override { return true; }
    void EditMember() override;
    bool CanCopy(bool providerCanSave) override { return !providerCanSave; }
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewControlUnitNode& /*other*/) override { return true; }
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 176; }
    int GetListMenuId() const override { return 176; }
    /// The ECU name (1) changes only where the ECU's name may.
    VValidationResultSet CheckModifiable(int column) override;
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    VValidationResultSet CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created) override;
    /// Node name, ECU name, address, and from list kind 30 the node's comment.
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    // 275
    virtual VControlUnitAd& GetFirstAd() const;
    virtual VNodeAd& GetSecondAd() const;
    VSgbViewControlUnit& GetControlUnitView() { return mControlUnitView; }
    /// Null while no node view can be made.
    VSgbViewDataRoot* GetNodeView() { return mNodeView.get(); }

    static void GetControlUnitNodeColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind);

private:
    VSgbViewControlUnit mControlUnitView;
    VSgbViewPtr mNodeView;
};

} // namespace editor
