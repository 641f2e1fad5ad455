// The views of a node's direct signal links (received 33, transmitted 34, no message involved): signal
// rows whose texts, edits and signal attributes come from the linked signal, the same rows lined up
// under the message-signal columns, the two-column rows of the gateway-signal lists, and the take-over
// of such a link into another document.
#pragma once

#include "editor/viewdata/view_data_templates.h"

#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"

#include <memory>

namespace editor {

class VSgbViewSignal;

inline VSignalAd& RelationMember(VNodeRxSigAd& relation) { return static_cast<VSignalAd&>(*relation.GetSecondAd()); }
inline VSignalAd& RelationMember(VNodeTxSigAd& relation) { return static_cast<VSignalAd&>(*relation.GetSecondAd()); }

/// What the received and the transmitted link share; Ad is VNodeRxSigAd or VNodeTxSigAd.
template <typename Ad, int N> class VSgbViewNodeSigBase : public VSgbViewDataRelation<Ad, N>
{
public:
    VSgbViewNodeSigBase(Ad& adapter, VSgbDatabaseDocument& document, int listKind);
    ~VSgbViewNodeSigBase() override;

    /// "Node - Rx Signal: " (or Tx), the signal, the node in brackets, value type and length.
    std::string GetDescription() const override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    /// The signal columns (default widths), the link's plug-in columns, above list kind 10 the link's
    /// own attribute columns and then the signal's.
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    /// The link's own attributes, then the signal's (which are never edited from here).
    void GetAttributeValueTexts(VSgbTextList& texts, int listKind) override;
    std::string GetAttributeValueText(unsigned attrIndex) override;
    using VSgbViewDataRoot::SetAttributeValueText;
    VValidationResultSet SetAttributeValueText(const VSgbKey& objectId, unsigned attrIndex, const std::string& text,
        const VSgbKey& optId1, const VSgbKey& optId2, VSgbDoneCommands* doneCommands) override;
    bool CanEditAttribute(unsigned attrIndex) override;
    bool GetAttributeEnumTexts(unsigned attrIndex, VSgbTextList& list) override;
    /// The name and the link's attributes belong to the link (1), the rest to the signal (2).
    int GetColumnOwner(unsigned column) override;
    std::string GetComment() const override;
    /// Property sheets come with their dialogs: nothing happens yet.
    void EditProperties() override { OpenSheetFor(*this, nullptr, false); }
    bool CanEditMember() override { return true; }
    void EditMember() override;
    /// The name gives 205; every other column answers as the signal's.
    VValidationResultSet CheckModifiable(int column) override;
    /// The signal, then this link under its node.
    VValidationResultSet CopyHierarchyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    /// False without the link's table in the target (no existing link); true when the target's signal
    /// or link is missing; else false with the target's link.
    using VSgbViewDataRoot::CanCopyLinkTo;
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNode& parent, VDataAdRoot*& existing) override;
    using VSgbViewDataRoot::CopyLinkTo;
    /// Nothing where the target's provider saves; else the link, created or (after the question)
    /// overwritten, with its attribute values. A link reached twice is handled once.
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNode& parent, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    /// 282 (nothing created) when the target lacks the node or the signal.
    VValidationResultSet CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created) override;
    /// The signal's row texts.
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    // 275
    virtual VNodeAd& GetNodeAd() const;
    virtual VSignalAd& GetSignalAd() const;
    virtual std::string GetSignalName() const;
    // 278: the signal view's texts and setters.
    virtual std::string GetLengthText() const;
    virtual VValidationResultSet SetLengthText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual std::string GetByteOrderText() const;
    virtual VValidationResultSet SetByteOrderText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual std::string GetValueTypeName() const;
    virtual VValidationResultSet SetValueTypeName(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual std::string GetInitialValueText() const;
    virtual VValidationResultSet SetInitialValueText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual std::string GetFactorText() const;
    virtual VValidationResultSet SetFactorText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual std::string GetOffsetText() const;
    virtual VValidationResultSet SetOffsetText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual std::string GetMinimumText() const;
    virtual std::string GetMaximumText() const;
    virtual VValidationResultSet SetMinimumText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet SetMaximumText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual std::string GetUnitText() const;
    virtual VValidationResultSet SetUnitText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet SetSignalComment(const std::string& text, VSgbDoneCommands* doneCommands);

    /// The number of the link's own attributes.
    unsigned GetOwnAttributeCount();

protected:
    /// A signal view over the signal end for one call.
    std::unique_ptr<VSgbViewSignal> TemporarySignalView(int listKind) const;
    /// The target's node of this link's node name and its signal (taken over in the run, else by
    /// key; state may be null); either may be null.
    void FindEndsIn(VSgbDatabaseDocument& target, const VSgbTakeOverState* state, VNodeAd*& node, VSignalAd*& signal) const;
    bool IsLinkMissingIn(VSgbDatabaseDocument& target, const VSgbTakeOverState* state, VDataAdRoot*& existing);

private:
    std::unique_ptr<VSgbViewSignal> mSignalView;
};

class VSgbViewNodeRxSig : public VSgbViewNodeSigBase<VNodeRxSigAd, 26>
{
public:
    VSgbViewNodeRxSig(VNodeRxSigAd& adapter, VSgbDatabaseDocument& document, int listKind);

    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    bool CanCompare(VSgbViewDataRoot& other) override { return other.CanCompare(*this); }
    bool CanCompare(VSgbViewNodeRxSig& /*other*/) override { return true; }
    int GetTreeMenuId() const override { return 241; }
    int GetListMenuId() const override { return 241; }
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing) override;
    using VSgbViewNodeSigBase::CanCopyLinkTo;
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;
    using VSgbViewNodeSigBase::CopyLinkTo;
};

class VSgbViewNodeTxSig : public VSgbViewNodeSigBase<VNodeTxSigAd, 24>
{
public:
    VSgbViewNodeTxSig(VNodeTxSigAd& adapter, VSgbDatabaseDocument& document, int listKind);

    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    /// A transmitted signal is dragged and linked as itself: the target's overloads for it answer.
    VValidationResultSet Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    int GetDropEffect(unsigned keyState, VSgbViewDataRoot& target) override;
    using VSgbViewNodeSigBase::GetDropEffect;
    using VSgbViewNodeSigBase::Drop;
    bool CanInsertLink(VSgbViewDataRoot& target) override;
    VValidationResultSet InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    using VSgbViewNodeSigBase::CanInsertLink;
    using VSgbViewNodeSigBase::InsertLink;
    bool CanCompare(VSgbViewDataRoot& other) override { return other.CanCompare(*this); }
    bool CanCompare(VSgbViewNodeTxSig& /*other*/) override { return true; }
    int GetTreeMenuId() const override { return 242; }
    int GetListMenuId() const override { return 242; }
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing) override;
    using VSgbViewNodeSigBase::CanCopyLinkTo;
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;
    /// The source link is looked up again from the node view's node and this signal.
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNode& parent, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;
    using VSgbViewNodeSigBase::CopyLinkTo;
};

/// A received link as a row of a message-signal list: "-" under message, multiplexing and start bit.
class VSgbViewNodeRxSigUnmapped : public VSgbViewNodeRxSig
{
public:
    VSgbViewNodeRxSigUnmapped(VNodeRxSigAd& adapter, VSgbDatabaseDocument& document, int listKind);
    /// The message-signal columns only.
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
};

class VSgbViewNodeTxSigUnmapped : public VSgbViewNodeTxSig
{
public:
    VSgbViewNodeTxSigUnmapped(VNodeTxSigAd& adapter, VSgbDatabaseDocument& document, int listKind);
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
};

/// A source row of the gateway-signal dialog: the signal and the message the node receives it in
/// ("-" for none, "<<multiple>>" for several).
class VSgbViewGWSourceSignal : public VSgbViewNodeRxSig
{
public:
    VSgbViewGWSourceSignal(VNodeRxSigAd& adapter, VSgbDatabaseDocument& document, int listKind);
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
};

/// A destination row: the signal and the message the node sends it in.
class VSgbViewGWDestSignal : public VSgbViewNodeTxSig
{
public:
    VSgbViewGWDestSignal(VNodeTxSigAd& adapter, VSgbDatabaseDocument& document, int listKind);
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
};

} // namespace editor
