// The views of a node receiving a signal as mapped into one message: message-signal rows with the
// reception's own attributes, the delete that tells the plug-ins first and offers to drop the node's
// unmapped link of the same signal, and the take-over of a reception into another document.
#pragma once

#include "editor/viewdata/view_data_templates.h"

#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/relation_ad.h"

#include <memory>

namespace editor {

class VSgbViewSignal;

inline VMessageSignalAd& RelationMember(VNodeRxSignalAd& relation) { return relation.GetMessageSignalAd(); }

class VSgbViewNodeRxSignal : public VSgbViewDataRelation<VNodeRxSignalAd, 22>
{
public:
    VSgbViewNodeRxSignal(VNodeRxSignalAd& adapter, VSgbDatabaseDocument& document, int listKind);
    ~VSgbViewNodeRxSignal() override;

    /// The message name, "::" and the signal name.
    std::string GetCaption() const override;
    /// "Node Rx Signal: ", the signal, the node in brackets, start bit, value type and length.
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    /// The message-signal columns (default widths), the reception's plug-in columns, above list kind
    /// 10 the reception's attribute columns and then the signal's.
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    void GetAttributeValueTexts(VSgbTextList& texts, int listKind) override;
    std::string GetAttributeValueText(unsigned attrIndex) override;
    using VSgbViewDataRoot::SetAttributeValueText;
    VValidationResultSet SetAttributeValueText(const VSgbKey& objectId, unsigned attrIndex, const std::string& text,
        const VSgbKey& optId1, const VSgbKey& optId2, VSgbDoneCommands* doneCommands) override;
    bool CanEditAttribute(unsigned attrIndex) override;
    bool GetAttributeEnumTexts(unsigned attrIndex, VSgbTextList& list) override;
    /// Fires the removal event first; deletes the reception (for one with a transmitting node, the
    /// plain reception it belongs to) and asks whether the node's unmapped link of the same signal
    /// goes too. One list of commands.
    VValidationResultSet Delete(VSgbDoneCommands* doneCommands) override;
    /// Property sheets come with their dialogs: nothing happens yet.
    void EditProperties() override { OpenSheetFor(*this, nullptr, false); }
    void EditMappedSignal() override;
    bool CanEditMember() override { return true; }
    void EditMember() override;
    /// 66 / 67 for a packet signal, else 22 / 23.
    int GetIconIndex(bool selected) const override;
    bool CanCompare(VSgbViewDataRoot& other) override { return other.CanCompare(*this); }
    bool CanCompare(VSgbViewNodeRxSignal& /*other*/) override { return true; }
    int GetTreeMenuId() const override { return 146; }
    int GetListMenuId() const override { return 146; }
    /// As the message signal's columns.
    VValidationResultSet CheckModifiable(int column) override;
    /// The message, the message signal (with its signal), then this reception under its node.
    VValidationResultSet CopyHierarchyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    using VSgbViewDataRoot::CanCopyLinkTo;
    /// True when the target lacks the message, the signal, the mapping or the reception; else false
    /// with the target's reception.
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNode& parent, VDataAdRoot*& existing) override;
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing) override;
    using VSgbViewDataRoot::CopyLinkTo;
    /// The reception without a transmitting node, created or (after the question) overwritten, with
    /// its attribute values; handled once per take-over.
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNode& parent, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;
    /// Node, message (by name), signal, mapping and reception in the target.
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    /// 282 (nothing created) when the target lacks the node or the mapping.
    VValidationResultSet CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created) override;
    /// The message signal's row texts.
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    // 275
    virtual VMessageSignalAd& GetMessageSignalAd() const { return mData.GetMessageSignalAd(); }
    virtual VSignalAd& GetSignalAd() const { return mData.GetMessageSignalAd().GetSignalAd(); }
    virtual VMessageAd& GetMessageAd() const { return mData.GetMessageSignalAd().GetMessageAd(); }
    virtual bool IsMapped() const { return false; }
    virtual VDataAdRoot* GetMapping() const { return nullptr; }

    unsigned GetOwnAttributeCount();

private:
    /// The target's node, message (by the message view's matching or by name) and mapping, with the
    /// signals taken over in the run (state may be null); any may be null.
    void FindEndsIn(VSgbDatabaseDocument& target, bool messageByName, const VSgbTakeOverState* state, VNodeAd*& node,
        VMessageSignalAd*& mapping) const;
    bool IsLinkMissingIn(VSgbDatabaseDocument& target, const VSgbTakeOverState* state, VDataAdRoot*& existing) const;

    std::unique_ptr<VSgbViewSignal> mSignalView;
};

/// A reception that names its transmitting node: shown, never deleted, edited or compared.
class VSgbViewNodeRxSignalWithTxNode : public VSgbViewNodeRxSignal
{
public:
    VSgbViewNodeRxSignalWithTxNode(VNodeRxSignalAd& adapter, VSgbDatabaseDocument& document);

    /// The base caption, " [RxNode: ", the receiving node and "]".
    std::string GetCaption() const override;
    bool CanDelete(bool /*providerCanSave*/) override { return false; }
    bool CanDelete() override { return false; }
    bool CanEdit(bool /*providerCanSave*/) override { return false; }
    bool CanCompare(VSgbViewDataRoot& /*other*/) override { return false; }
    using VSgbViewNodeRxSignal::CanCompare;
    std::unique_ptr<VSgbDiffData> CreateDiffData(VSgbViewDataRoot& /*other*/) override { return nullptr; }
    using VSgbViewNodeRxSignal::CreateDiffData;
};

} // namespace editor
