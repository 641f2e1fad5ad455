// The views of a signal mapped into a message: the relation's own columns (message, multiplexing,
// start bit, its attributes) beside the mapped signal's, which a signal view reads and writes; the
// nodes linked as receivers.
#pragma once

#include "editor/viewdata/view_data_templates.h"

#include "editor/adapters/message_signal_ad.h"
#include "editor/viewdata/column_sets.h"

#include <functional>
#include <memory>
#include <vector>

namespace editor {

class VNodeAd;
class VSgbViewNode;
class VSgbViewSignal;

inline VSignalAd& RelationMember(VMessageSignalAd& relation) { return relation.GetSignalAd(); }

class VSgbViewMessageSignal : public VSgbViewDataRelation<VMessageSignalAd, 14>
{
public:
    VSgbViewMessageSignal(VMessageSignalAd& adapter, VSgbDatabaseDocument& document, int imageBase, int listKind);
    ~VSgbViewMessageSignal() override;

    /// The message name, "::" and the signal name.
    std::string GetCaption() const override;
    std::string GetQualifiedName() const override { return GetCaption(); }
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    /// The own attributes, then the mapped signal's.
    void GetAttributeValueTexts(VSgbTextList& texts, int listKind) override;
    std::string GetAttributeValueText(unsigned attrIndex) override;
    using VSgbViewDataRoot::SetAttributeValueText;
    VValidationResultSet SetAttributeValueText(const VSgbKey& objectId, unsigned attrIndex, const std::string& text,
        const VSgbKey& optId1, const VSgbKey& optId2, VSgbDoneCommands* doneCommands) override;
    bool CanEditAttribute(unsigned attrIndex) override;
    bool GetAttributeEnumTexts(unsigned attrIndex, VSgbTextList& list) override;
    /// Message, multiplexing and start bit belong to the relation, the rest to the signal.
    int GetColumnOwner(unsigned column) override;
    std::string GetComment() const override;
    /// 62 / 63 for a packet signal, 64 / 65 for a member of one, else the image base and the next.
    int GetIconIndex(bool selected) const override;
    /// Deletes the relation (asserts "CanDelete() == true"); when nodes still send the signal, asks
    /// whether those that send it in no other message stop sending it.
    VValidationResultSet Delete(VSgbDoneCommands* doneCommands) override;
    bool CanEdit(bool /*providerCanSave*/) override { return true; }
    bool CanEdit() override { return true; }
    /// The mapped signal's own sheet ("Edit Signal...").
    bool CanEditMember() override { return true; }
    void EditMember() override;
    VValidationResultSet Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    int GetDropEffect(unsigned keyState, VSgbViewDataRoot& target) override;
    bool CanInsertLink(VSgbViewDataRoot& target) override;
    VValidationResultSet InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewMessageSignal& /*other*/) override { return true; }
    int GetTreeMenuId() const override { return 128; }
    int GetListMenuId() const override { return 128; }
    /// The placed signal's sheet through the installed opener; nothing without one.
    void EditProperties() override;
    bool EditNewObject(VSgbDoneCommands& doneCommands) override;
    /// Signal, message, multiplexing and unit give 205; length to maximum and the comment answer as
    /// the signal's own columns; the start bit and the attributes pass.
    VValidationResultSet CheckModifiable(int column) override;
    /// The signal with what it carries, then this mapping under its message.
    VValidationResultSet CopyHierarchyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    using VSgbViewDataRoot::CanCopyLinkTo;
    /// True when the target lacks the message's counterpart, the signal or the mapping; else false
    /// with the target's mapping.
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewMessage& parent, VDataAdRoot*& existing) override;
    using VSgbViewDataRoot::CopyLinkTo;
    /// The mapping into the counterpart message: created or (after the question) overwritten, with
    /// its attribute values; handled once per take-over. Without the message or the signal in the
    /// target nothing is created. From a file database into one whose provider does not save, the
    /// mapping's multiplexing becomes signal groups there: a multiplexor its group "<signal>_MUX", a
    /// multiplexed signal a member of the subgroup of its value (the message's multiplexor mapping
    /// is taken over first when the target message has no multiplexor group yet).
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewMessage& parent, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;
    /// Missing (true) when the target lacks the mapping, or the mapping is no member of the group of
    /// the row's counterpart; false when the row has no counterpart there (nothing is copied).
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewMessageSignalGroup& parent, VDataAdRoot*& existing) override;
    /// The membership in the row's group in the target: the mapping first, then the member where the
    /// row's counterpart exists.
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewMessageSignalGroup& parent,
        VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied) override;
    /// Missing (true) when the target lacks the mapping; else, only where the target's provider does
    /// not save and the group is a subgroup found there under its sole message row, when the mapping
    /// is no member of that subgroup.
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewSignalGroup& parent, VDataAdRoot*& existing) override;
    /// The membership in the subgroup's counterpart: the mapping first, then the member where that
    /// subgroup exists.
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewSignalGroup& parent,
        VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied) override;
    /// The relation of the message of that name and the signal's counterpart in the target.
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    // 277
    VSgbViewSignal& GetSignalView() const { return *mSignalView; }
    virtual std::string GetMessageNameText() const;
    virtual std::string GetSignalNameText() const;
    virtual std::string GetStartBitText() const;
    /// The leading decimal number (0 without one) as the start bit.
    virtual VValidationResultSet SetStartBitText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual std::string GetMultiplexingText() const;
    /// The mapped signal's texts and edits.
    virtual std::string GetLengthText() const;
    virtual VValidationResultSet SetLengthText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual std::string GetFactorText() const;
    virtual VValidationResultSet SetFactorText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual std::string GetUnitText() const;
    virtual VValidationResultSet SetUnitText(const std::string& text, VSgbDoneCommands* doneCommands);
    virtual VValidationResultSet SetCommentText(const std::string& text, VSgbDoneCommands* doneCommands);

    /// The number of the relation's own attributes.
    unsigned GetOwnAttributeCount();
    /// Makes the node a receiver of the message signal (and of its signal); a node that already
    /// receives it is refused with a message and 3.
    VValidationResultSet AddReceiverNode(VSgbViewNode& node, VSgbDoneCommands* doneCommands);

    /// The property columns: title, default width, lowest list kind.
    static std::vector<VSgbFixedColumn> FixedColumns();
    static void GetMessageSignalColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind);

protected:
    /// The target's group member for the row's counterpart, as CanCopyLinkTo; state may be null.
    bool IsMemberMissingIn(VSgbDatabaseDocument& target, VSgbViewMessageSignalGroup& parent,
        const VSgbTakeOverState* state, VDataAdRoot*& existing);
    bool IsSubgroupMemberMissingIn(VSgbDatabaseDocument& target, VSgbViewSignalGroup& parent,
        const VSgbTakeOverState* state, VDataAdRoot*& existing);
    /// The source message's multiplexor mapping other than this one, or null.
    VMessageSignalAd* FindSourceMultiplexor() const;
    /// The target's mapping of this signal into the message of the same name, or null.
    VMessageSignalAd* FindTargetMapping(VSgbDatabaseDocument& target, const VSgbTakeOverState* state) const;
    /// CanCopyLinkTo, with the signals already taken over in the run (state may be null).
    bool IsLinkMissingIn(VSgbDatabaseDocument& target, VSgbViewMessage& parent, const VSgbTakeOverState* state,
        VDataAdRoot*& existing);

    int mImageBase;

private:
    std::unique_ptr<VSgbViewSignal> mSignalView;
};

/// A signal a node sends: never deleted there.
class VSgbViewMessageSignalTx : public VSgbViewMessageSignal
{
public:
    /// txNode: the node the row is seen from (none unless its creator knows it); the view holds a
    /// reference on it.
    VSgbViewMessageSignalTx(VMessageSignalAd& adapter, VSgbDatabaseDocument& document, VNodeAd* txNode = nullptr);
    ~VSgbViewMessageSignalTx() override;

    VNodeAd* GetTxNode() const { return mTxNode; }
    void SetTxNode(VNodeAd* txNode);
    /// Another row of the same kind, seen from the same node.
    std::unique_ptr<VSgbViewDataRoot> Clone() const override;
    bool CanDelete(bool /*providerCanSave*/) override { return false; }
    bool CanDelete() override { return false; }
    /// Compares only with another transmit-side row (the comparison reads the receivers of the node's
    /// transmission).
    using VSgbViewMessageSignal::CanCompare;
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewMessageSignal& /*other*/) override { return false; }
    bool CanCompare(VSgbViewMessageSignalTx& /*other*/) override { return true; }
    int GetTreeMenuId() const override { return 184; }
    int GetListMenuId() const override { return 184; }

private:
    VNodeAd* mTxNode = nullptr;
};

/// A signal a node receives: never deleted there.
class VSgbViewMessageSignalRx : public VSgbViewMessageSignal
{
public:
    VSgbViewMessageSignalRx(VMessageSignalAd& adapter, VSgbDatabaseDocument& document)
        : VSgbViewMessageSignal(adapter, document, 22, 30)
    {
    }
    bool CanDelete(bool /*providerCanSave*/) override { return false; }
    bool CanDelete() override { return false; }
    int GetTreeMenuId() const override { return 186; }
    int GetListMenuId() const override { return 186; }
};

/// Opens the sheet of a signal placed in a message (installed by the windows): the handed-in list
/// of a new mapping, or none.
using VSgbMessageSignalSheetOpener = std::function<void(VSgbViewMessageSignal& view, VSgbDoneCommands* handedIn)>;
void SetMessageSignalSheetOpener(VSgbMessageSignalSheetOpener opener);

} // namespace editor
