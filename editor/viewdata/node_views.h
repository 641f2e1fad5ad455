// The view of a network node: its row (name, address, comment), the address edit in the number
// format, its list of sent and received signals, and the messages and message signals linked to it.
#pragma once

#include "editor/viewdata/view_data_templates.h"

#include "editor/adapters/node_ad.h"

namespace editor {

class VSgbViewNode : public VSgbViewDataEntity<VNodeAd, 4>
{
public:
    VSgbViewNode(VNodeAd& adapter, VSgbDatabaseDocument& document, int listKind);

    std::string GetCaption() const override { return GetAdName(); }
    std::string GetTreeText() const override { return GetAdName(); }
    /// "Node: " and the name.
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    /// The node's signal list (received and sent message signals).
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    /// Name, address and (list kind 30) comment, the plug-in columns and above kind 10 the attribute
    /// columns of nodes.
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    bool CanEdit(bool /*providerCanSave*/) override { return CanEdit(); }
    bool CanEdit() override { return true; }
    VValidationResultSet Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    int GetDropEffect(unsigned keyState, VSgbViewDataRoot& target) override;
    /// A message of the same document dropped on the node links it (the node sends it).
    int GetDropEffect(unsigned keyState, VSgbViewMessage& dragged) override;
    VValidationResultSet Drop(VSgbViewMessage& dropped, VSgbDoneCommands* doneCommands) override;
    /// A message signal of the same document dropped on the node links it (the node receives it).
    int GetDropEffect(unsigned keyState, VSgbViewMessageSignal& dragged) override;
    VValidationResultSet Drop(VSgbViewMessageSignal& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewDataRoot& target) override;
    VValidationResultSet InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewMessage& linked) override;
    /// The node becomes a transmitter of the message.
    VValidationResultSet InsertLink(VSgbViewMessage& linked, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewMessageSignal& linked) override;
    /// The node becomes a receiver of the message signal.
    VValidationResultSet InsertLink(VSgbViewMessageSignal& linked, VSgbDoneCommands* doneCommands) override;
    bool CanPaste(VSgbViewDataRoot& target) override;
    VValidationResultSet Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewNode& /*other*/) override { return true; }
    bool CanOpenView() override { return true; }
    /// A list window of the node's signals; none (after the host's beep) when no window opens.
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 124; }
    int GetListMenuId() const override { return 124; }
    /// The address column gives 205 where the database cannot write it.
    VValidationResultSet CheckModifiable(int column) override;
    /// By name in the target; true when none is there.
    bool FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart) override;
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
    /// The node, then the messages it sends with their relations, its mapped receptions and, where
    /// the database has their tables, its direct signal links.
    VValidationResultSet CopyHierarchyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    using VSgbViewDataRoot::CanCopyLinkTo;
    /// The node's link to the control unit, network or node group of the view in the target: true
    /// when missing (also when the node or the other end is missing there), else false with it.
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewControlUnit& parent, VDataAdRoot*& existing) override;
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNetwork& parent, VDataAdRoot*& existing) override;
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNodeGroup& parent, VDataAdRoot*& existing) override;
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing) override;
    using VSgbViewDataRoot::CopyLinkTo;
    /// The link to the control unit or network, once per take-over: created between the target's
    /// objects of the same names (warning 2 and nothing when one is missing), or, after the question,
    /// overwritten; with its attribute values. The node goes first unless alreadyCopied.
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewControlUnit& parent, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNetwork& parent, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;
    /// The membership in the group: created when missing, an existing one stays as it is.
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNodeGroup& parent, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;

    // 277
    /// The node's sheet, view-only (nothing until the node sheet exists).
    virtual void ShowPropertySheet() { OpenSheetFor(*this, nullptr, true); }
    virtual std::string GetNodeName() const { return GetAdName(); }
    /// "0x" and upper-case hexadecimal digits with number format 2, else decimal.
    virtual std::string GetNodeIdText() const;
    /// Hexadecimal with number format 2, else decimal unless the text starts with "0x"; a text that is
    /// no number of its base stores 0. A negative address gives 151; an unchanged one no command.
    virtual VValidationResultSet SetNodeIdText(const std::string& text, VSgbDoneCommands* doneCommands);

    static void GetNodeColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind);
};

/// A node in the role of a transmitter (the comparison lists the senders of a received signal with
/// it): named, compared, never the owner of a list and never offered for deletion.
class VSgbViewTxNode : public VSgbViewData<VTxNodeAd, 4>
{
public:
    VSgbViewTxNode(VTxNodeAd& adapter, VSgbDatabaseDocument& document, int listKind);

    std::string GetCaption() const override { return mData.GetDisplayText(); }
    std::string GetTreeText() const override { return mData.GetDisplayText(); }
    /// No list of its own: the assertion "0".
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    /// As CanEdit: false.
    bool CanDelete() override { return CanEdit(); }
    /// Asserts "CanDelete() == true", then the document's node deletion.
    VValidationResultSet Delete(VSgbDoneCommands* doneCommands) override;
    bool CanCompare(VSgbViewDataRoot& other) override { return other.CanCompare(*this); }
    bool CanCompare(VSgbViewTxNode& /*other*/) override { return true; }
};

} // namespace editor
