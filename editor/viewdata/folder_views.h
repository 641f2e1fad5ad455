// The explorer folders of nodes and messages: their caption with the number of objects, their
// lists, and the nodes and messages copied into them by Ctrl-drag or paste.
#pragma once

#include "editor/viewdata/view_data_templates.h"

#include "editor/adapters/message_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/viewdata/key_state.h"

namespace editor {

/// The database's node folder.
class VSgbViewNodes : public VSgbViewDataSet<VDataAdRoot, VNodeAd, 4>
{
public:
    VSgbViewNodes(VDataAdRoot& folder, VSgbDatabaseDocument& document);

    /// "<n> Node(s)" with the number of nodes.
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    /// Into the "View_Nodes" set.
    void StoreColumnWidths(const std::vector<int>& widths) override;
    /// Copy for a node of the same document dragged with Ctrl alone.
    int GetDropEffect(unsigned keyState, VSgbViewNode& dragged) override;
    VValidationResultSet Drop(VSgbViewNode& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanPaste(VSgbViewNode& pasted) override;
    /// A plug-in may take the paste over (Succeeded set: nothing is created); else a copy of the node.
    VValidationResultSet Paste(VSgbViewNode& pasted, VSgbDoneCommands* doneCommands) override;
    bool CanCompare(VSgbViewDataRoot& other) override { return other.CanCompare(*this); }
    bool CanCompare(VSgbViewNodes& /*other*/) override { return true; }
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 126; }
    int GetListMenuId() const override { return 126; }
    std::unique_ptr<VSgbViewDataRoot> Clone() const override;
};

/// The database's message folder.
class VSgbViewMessages : public VSgbViewDataSet<VDataAdRoot, VMessageAd, 8>
{
public:
    VSgbViewMessages(VDataAdRoot& folder, VSgbDatabaseDocument& document);

    /// "<n> Message(s)" with the number of messages.
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    /// Into the "View_Messages" set.
    void StoreColumnWidths(const std::vector<int>& widths) override;
    /// Copy for a message of the same document dragged with Ctrl alone.
    int GetDropEffect(unsigned keyState, VSgbViewMessage& dragged) override;
    VValidationResultSet Drop(VSgbViewMessage& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanPaste(VSgbViewMessage& pasted) override;
    VValidationResultSet Paste(VSgbViewMessage& pasted, VSgbDoneCommands* doneCommands) override;
    bool CanCompare(VSgbViewDataRoot& other) override { return other.CanCompare(*this); }
    bool CanCompare(VSgbViewMessages& /*other*/) override { return true; }
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 136; }
    int GetListMenuId() const override { return 136; }
    std::unique_ptr<VSgbViewDataRoot> Clone() const override;
};

/// The database's attribute-definition folder.
class VSgbViewAttrDefs : public VSgbViewDataSet<VDataAdRoot, VAttrDefAd, 38>
{
public:
    VSgbViewAttrDefs(VDataAdRoot& folder, VSgbDatabaseDocument& document);

    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    /// Copy for a definition of the same document dragged with Ctrl alone.
    int GetDropEffect(unsigned keyState, VSgbViewAttrDef& dragged) override;
    VValidationResultSet Drop(VSgbViewAttrDef& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanPaste(VSgbViewAttrDef& pasted) override;
    /// A copy of the definition with the values it carries.
    VValidationResultSet Paste(VSgbViewAttrDef& pasted, VSgbDoneCommands* doneCommands) override;
    bool CanCompare(VSgbViewDataRoot& other) override { return other.CanCompare(*this); }
    bool CanCompare(VSgbViewAttrDefs& /*other*/) override { return true; }
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 163; }
    int GetListMenuId() const override { return 163; }
    std::unique_ptr<VSgbViewDataRoot> Clone() const override;
};

/// The messages a node transmits, under the node.
class VSgbViewNodeTxMessages : public VSgbViewDataBranch<VDataAdRoot, 8>
{
public:
    VSgbViewNodeTxMessages(VDataAdRoot& folder, VNodeAd& node, VSgbDatabaseDocument& document);

    VNodeAd& GetNode() const { return mNode; }
    /// "<n> Message(s)" with the number of messages the node sends.
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    /// A message of the same document dropped here is sent by the node.
    int GetDropEffect(unsigned keyState, VSgbViewMessage& dragged) override;
    VValidationResultSet Drop(VSgbViewMessage& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewMessage& linked) override;
    VValidationResultSet InsertLink(VSgbViewMessage& linked, VSgbDoneCommands* doneCommands) override;
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 182; }
    int GetListMenuId() const override { return 182; }
    std::unique_ptr<VSgbViewDataRoot> Clone() const override;

private:
    VNodeAd& mNode;
};

} // namespace editor
