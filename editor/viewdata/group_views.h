// The views of node groups: one group (its members, node links), the folder of all groups, one member
// row, a network's node-group folder and one network/node-group row.
#pragma once

#include "editor/viewdata/view_data_templates.h"

#include "editor/adapters/group_ad.h"
#include "editor/viewdata/network_views.h"

#include <memory>
#include <vector>

namespace editor {

inline VSgbDataAdList<VNodeGroupAd>& AdaptersOf(VSgbDatabase& database, const VNodeGroupAd*) { return database.GetNodeGroupList(); }
inline VNodeAd& RelationMember(VNodeGroupNodeAd& relation) { return relation.GetNodeAd(); }
inline VNodeGroupAd& RelationMember(VNetworkNodeGroupAd& relation) { return relation.GetNodeGroupAd(); }

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNodeGroupAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNodeGroupsAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNodeGroupNodeAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNetworkNodeGroupsAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNetworkNodeGroupAd& adapter, int listKind);

class VSgbViewNodeGroup : public VSgbViewDataEntity<VNodeGroupAd, 40>
{
public:
    VSgbViewNodeGroup(VNodeGroupAd& adapter, VSgbDatabaseDocument& document, int listKind);

    /// "Node Group: <name>,     <members> Node(s)".
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    /// The member list's columns with their stored widths.
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    bool CanDelete() override { return true; }
    bool CanEdit(bool /*providerCanSave*/) override { return CanEdit(); }
    bool CanEdit() override { return true; }
    VValidationResultSet Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    int GetDropEffect(unsigned keyState, VSgbViewDataRoot& target) override;
    bool CanInsertLink(VSgbViewDataRoot& target) override;
    VValidationResultSet InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    bool CanPaste(VSgbViewDataRoot& target) override;
    VValidationResultSet Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewNodeGroup& /*other*/) override { return true; }
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 167; }
    int GetListMenuId() const override { return 167; }
    /// None where the target's provider can save (false, nothing found); else true when no group of
    /// the name exists there.
    bool FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart) override;
    /// The group of the same name.
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    /// The group, then each member's node with what it carries and its membership in the group.
    VValidationResultSet CopyHierarchyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    /// True when the target lacks the network's link to the group (also when it lacks the group).
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNetwork& parent, VDataAdRoot*& existing) override;
    /// The network's link to the group, once per take-over: made between the target's network and
    /// group of the same names, a warning and nothing where either is missing.
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNetwork& parent, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;
    /// Name; from kind 30 the comment.
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    /// A node of the same document dropped on the group joins it (link, whatever the keys).
    int GetDropEffect(unsigned keyState, VSgbViewNode& dragged) override;
    VValidationResultSet Drop(VSgbViewNode& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewNode& linked) override;
    VValidationResultSet InsertLink(VSgbViewNode& linked, VSgbDoneCommands* doneCommands) override;

    /// Makes the node a member. A node already in the group (33287), or a direct node of a network the
    /// group is linked to (33284, the first such network), is refused with 3 after a message box.
    VValidationResultSet LinkNode(VNodeAd& node, VSgbDoneCommands* doneCommands);

    static void FillColumnHeaders(VSgbColumnTitles& titles, std::vector<int>& storedWidths, int listKind);
};

class VSgbViewNodeGroups : public VSgbViewDataSet<VNodeGroupsAd, VNodeGroupAd, 40>
{
public:
    VSgbViewNodeGroups(VNodeGroupsAd& adapter, VSgbDatabaseDocument& document);

    /// "<count> Node Group(s)".
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    /// Copy (1) with Ctrl alone for a group the folder may paste; else none.
    int GetDropEffect(unsigned keyState, VSgbViewNodeGroup& dragged) override;
    VValidationResultSet Drop(VSgbViewNodeGroup& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanPaste(VSgbViewNodeGroup& pasted) override;
    /// A copy of the group with its member rows.
    VValidationResultSet Paste(VSgbViewNodeGroup& pasted, VSgbDoneCommands* doneCommands) override;
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewNodeGroups& /*other*/) override { return true; }
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 169; }
    int GetListMenuId() const override { return 169; }
};

class VSgbViewNodeGroupNode : public VSgbViewDataRelation<VNodeGroupNodeAd, 6>
{
public:
    VSgbViewNodeGroupNode(VNodeGroupNodeAd& adapter, VSgbDatabaseDocument& document, int listKind);
    ~VSgbViewNodeGroupNode() override;

    std::string GetName() const override;
    /// The member node's caption ("Node: " and its name).
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    bool CanDelete() override { return true; }
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 171; }
    int GetListMenuId() const override { return 171; }
    /// Node and group columns give 205.
    VValidationResultSet CheckModifiable(int column) override;
    /// The member row of the group and node of the same names.
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    /// The member row between the group and node of the same names; nothing (warning 2) where either
    /// is missing.
    VValidationResultSet CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created) override;
    /// Node name, group name, address; from kind 30 the node's comment.
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    const VSgbViewNodeGroup& GetNodeGroupView() const { return mGroupView; }
    VSgbViewNode& GetNodeView() const { return *mNodeView; }
    static void FillColumnHeaders(VSgbColumnTitles& titles, std::vector<int>& storedWidths, int listKind);

private:
    VSgbViewNodeGroup mGroupView;
    std::unique_ptr<VSgbViewNode> mNodeView;
};

class VSgbViewNetworkNodeGroups : public VSgbViewDataBranch<VNetworkNodeGroupsAd, 40>
{
public:
    VSgbViewNetworkNodeGroups(VNetworkNodeGroupsAd& adapter, VSgbDatabaseDocument& document);

    /// "<count> Node Group(s)".
    std::string GetDescription() const override;
    /// A network's node groups are not listed: the assertion "0".
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    /// Link (4) whatever the keys for a group of the same document.
    int GetDropEffect(unsigned keyState, VSgbViewNodeGroup& dragged) override;
    VValidationResultSet Drop(VSgbViewNodeGroup& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewNodeGroup& linked) override;
    VValidationResultSet InsertLink(VSgbViewNodeGroup& linked, VSgbDoneCommands* doneCommands) override;

    VNetworkAd& GetNetworkAd() const;
    /// Links the group to the network. A group linked already (33288), or one with a member that is
    /// a node of the network (33284), is refused with 3 after a message box.
    VValidationResultSet LinkNodeGroup(VNodeGroupAd& group, VSgbDoneCommands* doneCommands);
};

/// Links the group to the network as one undoable command. A group linked already (33288), or one with
/// a member the network has as a node (33284, the first such), is refused with 3 after a message box.
VValidationResultSet LinkNodeGroupToNetwork(
    VSgbDatabaseDocument& document, VNetworkAd& network, VNodeGroupAd& group, VSgbDoneCommands* doneCommands);

class VSgbViewNetworkNodeGroup : public VSgbViewDataRelation<VNetworkNodeGroupAd, 42>
{
public:
    VSgbViewNetworkNodeGroup(VNetworkNodeGroupAd& adapter, VSgbDatabaseDocument& document, int listKind);

    /// "Node Group: <group>,     <members> Node(s)".
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    bool CanDelete() override { return true; }
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 174; }
    int GetListMenuId() const override { return 174; }
    /// The row of the network and group of the same names.
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    VValidationResultSet CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created) override;
    /// Network name, group name.
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    static void FillColumnHeaders(VSgbColumnTitles& titles, std::vector<int>& storedWidths, int listKind);

private:
    VSgbViewNetwork mNetworkView;
    VSgbViewNodeGroup mGroupView;
};

} // namespace editor
