// The view of a node/transmitted-message relation: a message row whose Tx method and cycle time are
// this node's transmission; deleting it offers to stop the node sending the message's signals.
#pragma once

#include "editor/viewdata/view_data_templates.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/relation_ad.h"

namespace editor {

inline VMessageAd& RelationMember(VNodeTxMsgAd& relation) { return relation.GetMessageAd(); }

class VSgbViewNodeTxMsg : public VSgbViewDataRelation<VNodeTxMsgAd, 8>
{
public:
    VSgbViewNodeTxMsg(VNodeTxMsgAd& adapter, VSgbDatabaseDocument& document, int listKind);

    std::string GetName() const override;
    std::string GetCaption() const override { return GetMessageAd().GetName(); }
    std::string GetTreeText() const override { return GetName(); }
    /// "Node - Tx Message: ", the message and the node in square brackets.
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    /// The message columns, the relation's plug-in columns, above kind 10 its attribute columns.
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    /// Tells the plug-ins, deletes the relation and asks whether the node stops sending the signals
    /// the message carries.
    VValidationResultSet Delete(VSgbDoneCommands* doneCommands) override;
    bool CanEditMember() override { return true; }
    void EditMember() override;
    /// 10; 70 for a CAN FD message.
    int GetIconIndex(bool /*selected*/) const override;
    /// A message signal dropped here goes to the message.
    int GetDropEffect(unsigned keyState, VSgbViewMessageSignal& dragged) override;
    VValidationResultSet Drop(VSgbViewMessageSignal& dropped, VSgbDoneCommands* doneCommands) override;
    /// A signal the node sends directly, dragged or linked here, is mapped into the message when the
    /// node transmits it; else refused (3) after 34093.
    int GetDropEffect(unsigned keyState, VSgbViewNodeTxSig& dragged) override;
    VValidationResultSet Drop(VSgbViewNodeTxSig& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewNodeTxSig& linked) override;
    VValidationResultSet InsertLink(VSgbViewNodeTxSig& linked, VSgbDoneCommands* doneCommands) override;
    bool CanCompare(VSgbViewDataRoot& other) override { return other.CanCompare(*this); }
    bool CanCompare(VSgbViewNodeTxMsg& /*other*/) override { return true; }
    int GetTreeMenuId() const override { return 240; }
    int GetListMenuId() const override { return 240; }
    /// The message name gives 205; the other columns answer as the message's.
    VValidationResultSet CheckModifiable(int column) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
    /// The message with what it carries, then this relation under its node.
    VValidationResultSet CopyHierarchyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    using VSgbViewDataRoot::CanCopyLinkTo;
    /// False without the relation table in the target; true when the target lacks the message or the
    /// relation; else false with the target's relation.
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNode& parent, VDataAdRoot*& existing) override;
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing) override;
    using VSgbViewDataRoot::CopyLinkTo;
    /// The relation, created or (after the question) overwritten, with its attribute values; nothing
    /// without the table in the target; handled once per take-over.
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNode& parent, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;
    /// Node and message by name, then their relation.
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    /// 282 (nothing created) when the target lacks the node or the message.
    VValidationResultSet CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created) override;

    // 275
    virtual VMessageAd& GetMessageAd() const { return mData.GetMessageAd(); }
    virtual VNodeAd& GetNodeAd() const { return mData.GetNodeAd(); }
};

} // namespace editor
