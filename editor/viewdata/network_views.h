// The views of a network and of a network/node relation: their texts and columns, the protocol and
// baud-rate edits, the DBC caption rule and what may change.
#pragma once

#include "editor/viewdata/view_data_templates.h"

#include "editor/adapters/network_ad.h"

namespace editor {

class VSgbViewNetwork : public VSgbViewDataEntity<VNetworkAd, 16>
{
public:
    VSgbViewNetwork(VNetworkAd& adapter, VSgbDatabaseDocument& document, int listKind);

    /// "*" when IgnoreNetworkNameForDBC is 1, the provider can save and no string definition
    /// "DBName" of networks exists; else the name.
    std::string GetCaption() const override;
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    /// Networks of a saving provider (DBC) are neither deleted nor copied.
    bool CanDelete(bool providerCanSave) override { return !providerCanSave; }
    bool CanEdit(bool /*providerCanSave*/) override { return CanEdit(); }
    bool CanEdit() override { return true; }
    bool IsCreatable() override { return false; }
    VValidationResultSet Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    int GetDropEffect(unsigned keyState, VSgbViewDataRoot& target) override;
    bool CanCopy(bool providerCanSave) override { return !providerCanSave; }
    bool CanInsertLink(VSgbViewDataRoot& target) override;
    VValidationResultSet InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    bool CanPaste(VSgbViewDataRoot& target) override;
    VValidationResultSet Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewNetwork& /*other*/) override { return true; }
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 140; }
    int GetListMenuId() const override { return 140; }
    /// Name, protocol, baud rate and comment: 205 where the database cannot write the column.
    VValidationResultSet CheckModifiable(int column) override;
    /// None in a target whose provider saves (false, no adapter); else true when no network of the
    /// name exists there.
    bool FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart) override;
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    void SortTreeChildren(VSgbExplorerTree& tree, void* item, const VSgbUpdateHint* hint) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    /// A node dropped on the network is linked to it (not where the provider saves: a DBC file has its
    /// one network's nodes); a node group in any database. Both only within one document.
    using VSgbViewDataEntity::CanInsertLink;
    using VSgbViewDataEntity::Drop;
    using VSgbViewDataEntity::GetDropEffect;
    using VSgbViewDataEntity::InsertLink;
    int GetDropEffect(unsigned keyState, VSgbViewNode& dragged) override;
    int GetDropEffect(unsigned keyState, VSgbViewNodeGroup& dragged) override;
    VValidationResultSet Drop(VSgbViewNode& dropped, VSgbDoneCommands* doneCommands) override;
    VValidationResultSet Drop(VSgbViewNodeGroup& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewNode& linked) override;
    bool CanInsertLink(VSgbViewNodeGroup& linked) override;
    /// A node already linked is refused with 3 after 33284; a group as the network's node-group folder
    /// links it.
    VValidationResultSet InsertLink(VSgbViewNode& linked, VSgbDoneCommands* doneCommands) override;
    VValidationResultSet InsertLink(VSgbViewNodeGroup& linked, VSgbDoneCommands* doneCommands) override;

    /// The network, then each of its nodes and node groups with what they carry and their link to it.
    VValidationResultSet CopyHierarchyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    /// True when the target lacks the network or the vehicle's link to it (also when it lacks the vehicle).
    using VSgbViewDataEntity::CanCopyLinkTo;
    using VSgbViewDataEntity::CopyLinkTo;
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewVehicle& parent, VDataAdRoot*& existing) override;
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing) override;
    /// The vehicle's link to the network, once per take-over, with its attribute values where it is
    /// new or the mode overwrites.
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewVehicle& parent, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;

    // 277
    virtual std::string GetProtocolText() const;
    virtual std::string GetBaudrateText() const;
    virtual void ShowPropertySheet() { OpenSheetFor(*this, nullptr, true); }

    /// The protocol named by the text (case-insensitive; "CAN" is 0, no match -1).
    VValidationResultSet SetProtocolText(const std::string& text, VSgbDoneCommands* doneCommands);
    /// The leading whole number of the text. A text without one is refused with the error form of
    /// the protocol's baud-rate check; a rate out of the protocol's range returns that warning and
    /// changes nothing.
    VValidationResultSet SetBaudrateText(const std::string& text, VSgbDoneCommands* doneCommands);

    /// The built-in, plug-in and attribute columns of a network row for the list kind.
    static void GetNetworkColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind);

private:
    VValidationResultSet AssignNetwork(const VNetworkAd& changed, VSgbDoneCommands* doneCommands, const char* setter,
        const VValidationResultSet& setResult);
};

class VSgbViewNetworkNode : public VSgbViewDataRelation<VNetworkNodeAd, 6>
{
public:
    VSgbViewNetworkNode(VNetworkNodeAd& adapter, VSgbDatabaseDocument& document, int listKind);

    std::string GetName() const override;
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    using VSgbViewDataRelation::CanEdit;
    /// Relations of a saving provider are neither edited nor deleted.
    bool CanEdit(bool providerCanSave) override { return !providerCanSave; }
    bool CanEditMember() override { return true; }
    void EditMember() override;
    bool CanCopy(bool providerCanSave) override { return !providerCanSave; }
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewNetworkNode& /*other*/) override { return true; }
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 144; }
    int GetListMenuId() const override { return 144; }
    /// The node and network name columns give 205.
    VValidationResultSet CheckModifiable(int column) override;
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    VValidationResultSet CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    // 275
    virtual VNodeAd& GetFirstAd() const;
    virtual VNetworkAd& GetSecondAd() const;
    /// The node's address and comment, edited as the node's own row does.
    virtual VValidationResultSet SetNodeIdText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet SetNodeComment(const std::string& text, VSgbDoneCommands* doneCommands);
    // 279
    virtual std::string GetNetworkName() const;
    virtual std::string GetNodeName() const;
    /// The node's address: "0x" and upper-case hexadecimal with number format 2, else decimal.
    virtual std::string GetNodeIdText() const;

    static void GetNetworkNodeColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind);
};

} // namespace editor
