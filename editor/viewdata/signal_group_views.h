// The views of signal groups: a group itself, a group as it hangs under its message and a subgroup
// under its main group; their columns and captions, renames, new subgroups, the message signals they
// take and the message rows' import into another document.
#pragma once

#include "editor/viewdata/view_data_templates.h"

#include "editor/adapters/group_ad.h"

#include <memory>
#include <string>
#include <vector>

namespace editor {

class VMessageAd;
class VMessageSignalAd;
class VSgbViewMessageSignal;

// A message row and a nested row are edited as their (sub)group.
inline VSignalGroupAd& RelationMember(VMessageSignalGroupAd& relation) { return relation.GetSignalGroupAd(); }
inline VSignalGroupAd& RelationMember(VSignalGroupSignalGroupAd& relation) { return relation.GetChildGroupAd(); }
/// A member row acts as its message signal.
VMessageSignalAd& RelationMember(VSignalGroupSignalAd& relation);
inline VSgbDataAdList<VSignalGroupAd>& AdaptersOf(VSgbDatabase& database, const VSignalGroupAd*) { return database.GetSignalGroupList(); }

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VSignalGroupAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VMessageSignalGroupAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VSignalGroupSignalGroupAd& adapter, int listKind);
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VSignalGroupSignalAd& adapter, int listKind);

/// "Group", "Variant Group", "Multiplexor Signal Group", "Multiplexed Signal Group"; any other type
/// "Unspecified".
std::string SignalGroupTypeText(int groupType);

class VSgbViewSignalGroup : public VSgbViewDataEntity<VSignalGroupAd, 48>
{
public:
    VSgbViewSignalGroup(VSignalGroupAd& adapter, VSgbDatabaseDocument& document, int listKind);

    /// A group shows no caption of its own.
    std::string GetDescription() const override { return {}; }
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    /// Not supported: the assertion "0".
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    bool CanDelete() override { return true; }
    VValidationResultSet Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    int GetDropEffect(unsigned keyState, VSgbViewDataRoot& target) override;
    bool CanInsertLink(VSgbViewDataRoot& target) override;
    VValidationResultSet InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    bool CanPaste(VSgbViewDataRoot& target) override;
    VValidationResultSet Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override;
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewSignalGroup& /*other*/) override { return true; }
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 189; }
    int GetListMenuId() const override { return 189; }
    /// Name, group type; from kind 30 the comment.
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    /// Link, whatever the keys, for a message signal of the same document; none onto a multiplexor
    /// group.
    int GetDropEffect(unsigned keyState, VSgbViewMessageSignal& dragged) override;
    VValidationResultSet Drop(VSgbViewMessageSignal& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewMessageSignal& linked) override;
    VValidationResultSet InsertLink(VSgbViewMessageSignal& linked, VSgbDoneCommands* doneCommands) override;

    /// Makes the message signal a member; one already in the group is refused with 3 after 33294.
    VValidationResultSet LinkMessageSignal(VMessageSignalAd& messageSignal, VSgbDoneCommands* doneCommands);

    /// Only a subgroup whose one main group hangs under one message is taken over this way: its link
    /// under the counterpart of that message row, then each member with its mapping and membership.
    /// Anything else gives an empty result.
    VValidationResultSet CopyHierarchyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    using VSgbViewDataRoot::CanCopyLinkTo;
    /// This group as a subgroup of the row's group: missing when the row's counterpart has no
    /// subgroup of this name. Never missing where the target's provider saves (no nested groups
    /// there) or where the row has no counterpart.
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewMessageSignalGroup& parent, VDataAdRoot*& existing) override;
    /// Asks the other view for its link to this group.
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing) override;
    using VSgbViewDataRoot::CopyLinkTo;
    /// A missing subgroup is made as a copy of this group under the row's counterpart; then the
    /// target's nested row takes the multiplex value of the source's. Handled once per take-over;
    /// empty where the target's provider saves or the row has no counterpart.
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewMessageSignalGroup& parent,
        VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied) override;
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;

    /// The source's one main-group row of this group and that group's one message row, or null.
    VMessageSignalGroupAd* FindSoleMessageRow() const;
    /// This group's counterpart as a subgroup under the counterpart of its sole message row; null
    /// without one, or where the target's provider saves.
    VSignalGroupSignalGroupAd* FindTargetSubgroupRow(VSgbDatabaseDocument& target) const;

    static void FillColumnHeaders(VSgbColumnTitles& titles, std::vector<int>& storedWidths, int listKind);
};

class VSgbViewMessageSignalGroup : public VSgbViewDataRelation<VMessageSignalGroupAd, 48>
{
public:
    VSgbViewMessageSignalGroup(VMessageSignalGroupAd& adapter, VSgbDatabaseDocument& document, int listKind);

    /// Multiplexor groups: label, name and, with a multiplexor signal, it and the subgroup count; the
    /// others: name, subgroup and signal counts.
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    bool CanDelete() override { return true; }
    bool CanEdit(bool /*providerCanSave*/) override { return true; }
    bool CanEdit() override { return true; }
    void EditProperties() override { OpenSheetFor(*this, nullptr, false); }
    /// The whole signal group goes, as its own undo step.
    VValidationResultSet Delete(VSgbDoneCommands* doneCommands) override;
    std::string GetComment() const override;
    bool CanCompare(VSgbViewDataRoot& other) override;
    bool CanCompare(VSgbViewMessageSignalGroup& /*other*/) override { return true; }
    bool CanOpenView() override { return true; }
    VSgbExplorerList* OpenView() override;
    /// 506 for a multiplexor group, 200 for a multiplexed one, else 194.
    int GetTreeMenuId() const override;
    int GetListMenuId() const override { return GetTreeMenuId(); }
    /// The row of the message of the same name whose group has the same name.
    bool FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found) override;
    /// A copy of the group linked to the target message of the same name, with the multiplexor
    /// reference where the target has its equivalent; nothing (warning 2) without that message.
    VValidationResultSet CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created) override;
    /// Only the multiplexor reference is brought over.
    VValidationResultSet UpdateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot& counterpart) override;
    /// The row, then each member's mapping with its signal and its membership in the row's group,
    /// then each subgroup with its members and its link under the row's counterpart.
    VValidationResultSet CopyHierarchyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    /// The row created in the target once per take-over, or found there (then only its multiplexor
    /// reference is updated); the multiplexor's mapping is taken over first.
    VValidationResultSet CopyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override;
    using VSgbViewDataRelation::CanCopyLinkTo;
    /// Asks the other view for its link to this row.
    bool CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing) override;
    using VSgbViewDataRelation::CopyLinkTo;
    VValidationResultSet CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VSgbComposedCommand& command,
        VSgbTakeOverState& state, bool alreadyCopied) override;
    /// Message name, group name.
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    /// Link, whatever the keys, where the row may take the message signal (same document).
    int GetDropEffect(unsigned keyState, VSgbViewMessageSignal& dragged) override;
    VValidationResultSet Drop(VSgbViewMessageSignal& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewMessageSignal& linked) override;
    VValidationResultSet InsertLink(VSgbViewMessageSignal& linked, VSgbDoneCommands* doneCommands) override;
    using VSgbViewDataRelation::GetDropEffect;
    using VSgbViewDataRelation::Drop;
    using VSgbViewDataRelation::CanInsertLink;
    using VSgbViewDataRelation::InsertLink;

    /// Linking needs the row's message, a group that is no multiplexor group and a signal that is no
    /// multiplexor.
    bool CanLinkMessageSignal(const VMessageSignalAd& messageSignal) const;
    /// As the group's link, refused (3) after 33295.
    VValidationResultSet LinkMessageSignal(VMessageSignalAd& messageSignal, VSgbDoneCommands* doneCommands);
    /// A new group of the type under the row's group; the view of its nested row, or null with the
    /// document's result (204 while read-only). Without a list the steps go into one registered list.
    VSgbViewPtr CreateSubgroup(VValidationResultSet& result, int groupType, VSgbDoneCommands* doneCommands);

    const VSgbViewSignalGroup& GetSignalGroupView() const { return mGroupView; }
    static void FillColumnHeaders(VSgbColumnTitles& titles, std::vector<int>& storedWidths, int listKind);

private:
    /// The target's equivalent of the row's multiplexor signal stored on the target row.
    VValidationResultSet CopyMultiplexorReference(VSgbDatabaseDocument& target, VSgbComposedCommand& command,
        VMessageSignalGroupAd& targetRow);
    /// The target row of the same message and group names, or null.
    VMessageSignalGroupAd* FindTargetRow(VSgbDatabaseDocument& target) const;

    VSgbViewSignalGroup mGroupView;
};

class VSgbViewSignalGroupSignalGroup : public VSgbViewDataRelation<VSignalGroupSignalGroupAd, 48>
{
public:
    VSgbViewSignalGroupSignalGroup(VSignalGroupSignalGroupAd& adapter, VSgbDatabaseDocument& document, int listKind);

    /// A multiplexed subgroup with its multiplex value, else the subgroup's name; then the subgroup
    /// and signal counts.
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    bool CanDelete() override { return true; }
    bool CanEdit(bool /*providerCanSave*/) override { return true; }
    bool CanEdit() override { return true; }
    void EditProperties() override { OpenSheetFor(*this, nullptr, false); }
    /// The subgroup goes, as its own undo step.
    VValidationResultSet Delete(VSgbDoneCommands* doneCommands) override;
    std::string GetComment() const override;
    bool CanOpenView() override { return true; }
    /// Titled "Signale von Signalgruppe \"<name>\"".
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 200; }
    int GetListMenuId() const override { return 200; }
    /// Main group name, subgroup name.
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    /// Link, whatever the keys, where the subgroup may take the message signal (same document); none
    /// for a signal of another message than the one the main group hangs under alone.
    int GetDropEffect(unsigned keyState, VSgbViewMessageSignal& dragged) override;
    VValidationResultSet Drop(VSgbViewMessageSignal& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewMessageSignal& linked) override;
    VValidationResultSet InsertLink(VSgbViewMessageSignal& linked, VSgbDoneCommands* doneCommands) override;
    using VSgbViewDataRelation::GetDropEffect;
    using VSgbViewDataRelation::Drop;
    using VSgbViewDataRelation::CanInsertLink;
    using VSgbViewDataRelation::InsertLink;

    bool CanLinkMessageSignal(const VMessageSignalAd& messageSignal) const;

    // Import, after the message rows: targetRow is the counterpart of this row's message row.
    /// The target's nested row under the target row's group whose subgroup has this subgroup's name.
    /// None where the target's provider saves.
    bool FindIn(VSgbDatabaseDocument& target, VMessageSignalGroupAd& targetRow, VDataAdRoot*& found);
    /// A copy of the subgroup made a subgroup of the target row's group, with this row's multiplex
    /// value; nothing where the target's provider saves.
    VValidationResultSet ImportInto(VSgbDatabaseDocument& target, VMessageSignalGroupAd& targetRow,
        VSgbComposedCommand& command, VDataAdRoot*& created);
    /// The target's nested row takes this row's multiplex value; the subgroup itself is left alone.
    VValidationResultSet UpdateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot& counterpart) override;

    /// A signal already multiplexed in a subgroup of the message's multiplexor groups is refused (3)
    /// after 33992. Into a multiplexed subgroup the signal is also marked multiplexed with the row's
    /// value: one undo step.
    VValidationResultSet LinkMessageSignal(VMessageSignalAd& messageSignal, VSgbDoneCommands* doneCommands);

    static void FillColumnHeaders(VSgbColumnTitles& titles, std::vector<int>& storedWidths, int listKind);

private:
    VSgbViewSignalGroup mMainGroupView;
    VSgbViewSignalGroup mSubGroupView;
};

/// A member row: a message signal in a signal group, shown, edited, dragged and linked as the
/// message signal; deleting it removes only the membership.
class VSgbViewSignalGroupSignal : public VSgbViewDataRelation<VSignalGroupSignalAd, 12>
{
public:
    VSgbViewSignalGroupSignal(VSignalGroupSignalAd& adapter, VSgbDatabaseDocument& document, int listKind);
    ~VSgbViewSignalGroupSignal() override;

    /// The message signal's caption.
    std::string GetCaption() const override;
    std::string GetDescription() const override;
    /// The message signal's list (the signals of its message).
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    /// The message signal's columns.
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    bool CanDelete() override { return true; }
    int GetTreeMenuId() const override { return 192; }
    int GetListMenuId() const override { return 192; }
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

    // Import, after the groups: targetGroup is the counterpart of this row's group.
    /// The member of the target group for the counterpart of this row's mapping (message by name,
    /// signal by key).
    bool FindIn(VSgbDatabaseDocument& target, VSignalGroupAd& targetGroup, VDataAdRoot*& found);
    /// The counterpart mapping made a member of the target group; without that mapping nothing is
    /// made (warning 2 with the mapping's caption).
    VValidationResultSet ImportInto(VSgbDatabaseDocument& target, VSignalGroupAd& targetGroup,
        VSgbComposedCommand& command, VDataAdRoot*& created);

    VSgbViewMessageSignal& GetMessageSignalView() const { return *mMessageSignalView; }
    const VSgbViewSignalGroup& GetSignalGroupView() const { return mGroupView; }

private:
    VSgbViewSignalGroup mGroupView;
    std::unique_ptr<VSgbViewMessageSignal> mMessageSignalView;
};

} // namespace editor
