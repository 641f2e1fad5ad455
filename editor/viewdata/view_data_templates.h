// The editing behaviour of the object kinds, once for every adapter class: entities (create, rename,
// comment, take-over into another document), relations (which act as their member object), branches
// (folders of the tree) and sets (folders that create their members).
#pragma once

#include "editor/viewdata/view_data.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/commands/assignment_command.h"
#include "editor/commands/create_command.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/document/assign_object.h"
#include "editor/document/sgb_document.h"
#include "editor/viewdata/explorer_list.h"

#include <functional>
#include <memory>
#include <string>

namespace editor {

/// Asks whether an object that exists in the target document is overwritten; the answer is the new
/// take-over mode (0 Yes, 1 No, 2 Yes to all, 3 No to all). The take-over dialog installs it.
using VSgbOverwriteQuestion = std::function<int(const std::string& objectName)>;
/// Installs the question (empty: none, which answers No); the previous one.
VSgbOverwriteQuestion SetOverwriteQuestion(VSgbOverwriteQuestion question);
/// Asks when the mode is 0 or 1 and stores the answer in mode.
void AskOverwrite(const std::string& objectName, int& mode);

/// The refusal a link answers after it told the user why.
inline constexpr int kLinkRefusedAndReported = 3;
/// Shows text in a message box with an OK button and answers kLinkRefusedAndReported.
VValidationResultSet RefuseLinkAfterTelling(const std::string& text);

/// The warning of a take-over that finds no place for an object in the target.
inline constexpr int kTakeOverNotOffered = 2;

/// Gives the counterpart in the target the attribute values the source object has (set or default)
/// in the source view's document; their commands, if any, join command as one list.
void TakeOverAttributes(VSgbDatabaseDocument& target, VDataAdRoot& counterpart, VSgbViewDataRoot& source,
    VSgbComposedCommand& command, VSgbTakeOverState& state, VValidationResultSet& result);

/// The trace of a result above 243 with the string-table text of the id.
void TraceViewResult(unsigned stringId, const VValidationResultSet& result, const char* expression, int line);

// The member object of the relations: a relation row is edited, dragged and linked as it.
inline VNodeAd& RelationMember(VNetworkNodeAd& relation) { return relation.GetNodeAd(); }
inline VNodeAd& RelationMember(VControlUnitNodeAd& relation) { return relation.GetNodeAd(); }
inline VEnvVarAd& RelationMember(VControlUnitEnvVarAd& relation) { return relation.GetEnvVarAd(); }
inline VSignalAd& RelationMember(VSignalSubsignalAd& relation) { return relation.GetSignalAd(); }

// The database's list of the adapters of a class, for the name check.
inline VSgbDataAdList<VAttrDefAd>& AdaptersOf(VSgbDatabase& database, const VAttrDefAd*) { return database.GetAttrDefList(); }
inline VSgbDataAdList<VControlUnitAd>& AdaptersOf(VSgbDatabase& database, const VControlUnitAd*) { return database.GetControlUnitList(); }
inline VSgbDataAdList<VNetworkAd>& AdaptersOf(VSgbDatabase& database, const VNetworkAd*) { return database.GetNetworkList(); }
inline VSgbDataAdList<VSignalAd>& AdaptersOf(VSgbDatabase& database, const VSignalAd*) { return database.GetSignalList(); }
inline VSgbDataAdList<VNodeAd>& AdaptersOf(VSgbDatabase& database, const VNodeAd*) { return database.GetNodeList(); }
inline VSgbDataAdList<VMessageAd>& AdaptersOf(VSgbDatabase& database, const VMessageAd*) { return database.GetMessageList(); }

template <typename Ad, int N> class VSgbViewDataEntityBase : public VSgbViewData<Ad, N>
{
public:
    using VSgbViewData<Ad, N>::VSgbViewData;

    int GetColumnOwner(unsigned /*column*/) override { return ColumnOwnerSelf; }
};

template <typename Ad, int N> class VSgbViewDataEntity : public VSgbViewDataEntityBase<Ad, N>
{
public:
    using VSgbViewDataEntityBase<Ad, N>::VSgbViewDataEntityBase;

    bool IsCreatable() override { return true; }
    /// The document's delete of the object (asserts "CanDelete() == true").
    VValidationResultSet Delete(VSgbDoneCommands* doneCommands) override
    {
        SgbAssert(this->CanDelete(), "CanDelete() == true", "viewData\\SgbViewdata", 690);
        return this->GetDocument().DeleteDataAd(this->mData, doneCommands);
    }
    /// A new object of the kind with default values; its view, or null with the document's result.
    VSgbViewPtr CreateNew(VValidationResultSet& result, VSgbDoneCommands* doneCommands) override
    {
        Ad* dataAd = nullptr;
        result = this->GetDocument().CreateDataAd(dataAd, doneCommands);
        if (result.Type() != 0 || !dataAd) {
            TraceViewResult(33163, result, "document.CreateDataAd( dataAd, doneCommandContainer )", 700);
            return nullptr;
        }
        return CreateViewFor(this->GetDocument(), *dataAd, 30);
    }

    // 275
    /// Renames through the document. With checkUnique another object of the class with the same name
    /// (byte for byte) gives 193 with the name; an unchanged name gives 0 and no command. The
    /// document's warnings are passed on.
    virtual VValidationResultSet SetName(const std::string& name, bool checkUnique, VSgbDoneCommands* doneCommands)
    {
        if (checkUnique) {
            for (Ad* other : AdaptersOf(this->GetDatabase(), static_cast<const Ad*>(nullptr))) {
                if (other != &this->mData && other->GetName() == name) {
                    VValidationResult notUnique(193);
                    notUnique.AddParam(name);
                    return VValidationResultSet(notUnique);
                }
            }
        }
        Ad newDataAd(this->mData);
        const VValidationResultSet set = newDataAd.SetName(name);
        if (set.Type() >= 120) {
            TraceViewResult(33159, set, "newDataAd.SetName(name)", 760);
            return set;
        }
        if (newDataAd == this->mData)
            return VValidationResultSet();
        VValidationResultSet assigned = this->AssignEdited(newDataAd, doneCommands);
        TraceViewResult(33165, assigned, "GetDocument().AssignObject(GetData(), newDataAd, doneCommands)", 770);
        return assigned;
    }
    // 276
    /// Changes the comment through the document; its warnings are dropped, its errors returned.
    virtual VValidationResultSet SetComment(const std::string& comment, VSgbDoneCommands* doneCommands)
    {
        Ad dataAd(this->mData);
        const VValidationResultSet set = dataAd.SetComment(comment);
        if (set.Type() >= 120) {
            TraceViewResult(33159, set, "dataAd.SetComment(commentString)", 800);
            return set;
        }
        if (dataAd == this->mData)
            return VValidationResultSet();
        VValidationResultSet assigned = this->AssignEdited(dataAd, doneCommands);
        if (assigned.Type() >= 120) {
            TraceViewResult(33164, assigned, "GetDocument().AssignObject(GetData(), dataAd, doneCommands)", 810);
            return assigned;
        }
        return VValidationResultSet();
    }

    /// The object's counterpart in the target: created when missing, overwritten when the user agrees
    /// (or agreed for all). An object already handled in this take-over is skipped.
    VValidationResultSet CopyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state) override
    {
        VValidationResultSet result;
        if (state.handled.count(&this->mData))
            return result;
        VDataAdRoot* found = nullptr;
        Ad* counterpart = nullptr;
        bool created = false;
        if (this->FindCounterpart(target, found)) {
            auto* create = new VSgbCreateCommandEx<Ad>(target);
            result.Append(create->Do(false));
            command.AddCommand(*create);
            counterpart = create->GetNewObject();
            created = counterpart != nullptr;
        } else {
            counterpart = dynamic_cast<Ad*>(found);
            if (!counterpart) {
                // Neither found nor to be created there (a saving provider's networks and ECUs): the
                // take-over of this object is not offered (code 2, with its name).
                VValidationResult notCopied(kTakeOverNotOffered);
                notCopied.AddParam(this->GetAdName());
                result.Add(notCopied);
                state.handled.insert(&this->mData);
                return result;
            }
            AskOverwrite(this->GetAdName(), state.mode);
        }
        if (counterpart)
            state.counterparts[&this->mData] = counterpart;
        if (counterpart && (created || state.mode == 0 || state.mode == 2)) {
            auto* assign = new VSgbAssignmentCommand<Ad>(*counterpart, this->mData, target, false);
            result.Append(assign->Do(false));
            command.AddCommand(*assign);
            if (result.Type() < 120)
                TakeOverAttributes(target, *counterpart, *this, command, state, result);
        }
        state.handled.insert(&this->mData);
        return result;
    }
    VValidationResultSet CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created) override
    {
        VValidationResultSet result;
        // The new row is written with this object's values; a definition takes them by an assignment
        // (its object type moves attributes), without a command of its own: undoing the creation deletes it.
        auto* create = new VSgbCreateCommandEx<Ad>(target, this->mData);
        result.Append(create->Do(false));
        command.AddCommand(*create);
        Ad* object = create->GetNewObject();
        created = object;
        if constexpr (std::is_same_v<Ad, VAttrDefAd>)
            if (object)
                result.Append(VSgbAssignmentCommand<Ad>::Assign(target.GetDatabase(), *object, this->mData, false));
        return result;
    }
    VValidationResultSet UpdateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot& counterpart) override
    {
        Ad* object = dynamic_cast<Ad*>(&counterpart);
        SgbAssert(object != nullptr, "counterpart", "viewData\\SgbViewdata", 900);
        auto* assign = new VSgbAssignmentCommand<Ad>(*object, this->mData, target, false);
        VValidationResultSet result = assign->Do(false);
        command.AddCommand(*assign);
        return result;
    }

protected:
    /// The document's assignment of an edited copy onto the object, with the document's whole result
    /// (its warnings included).
    virtual VValidationResultSet AssignEdited(const Ad& edited, VSgbDoneCommands* doneCommands)
    {
        return this->GetDocument().AssignObject(this->mData, edited, doneCommands);
    }
};

template <typename Ad, int N> class VSgbViewDataRelation : public VSgbViewData<Ad, N>
{
public:
    using VSgbViewData<Ad, N>::VSgbViewData;

    /// The document's delete of the relation row only (asserts "CanDelete() == true").
    VValidationResultSet Delete(VSgbDoneCommands* doneCommands) override
    {
        SgbAssert(this->CanDelete(), "CanDelete() == true", "viewData\\SgbViewdata", 990);
        return this->GetDocument().DeleteDataAd(this->mData, doneCommands);
    }
    /// A view of the same relation kind over a row with the same keys: the rows of one owner differ
    /// by their further keys.
    bool IsSameObject(const VSgbViewDataRoot& other) const override
    {
        if (dynamic_cast<const VSgbViewDataRelation*>(&other) == nullptr)
            return false;
        const VDataAdRoot& theirs = other.GetData();
        return *this->mData.GetDbID() == *theirs.GetDbID() && *this->mData.GetOptID1() == *theirs.GetOptID1()
            && *this->mData.GetOptID2() == *theirs.GetOptID2();
    }
    bool CanEdit(bool providerCanSave) override
    {
        VSgbViewPtr member = MemberView();
        return member && member->CanEdit(providerCanSave);
    }
    bool CanEdit() override
    {
        VSgbViewPtr member = MemberView();
        return member && member->CanEdit();
    }
    /// The relation's own sheet where the windows installed one, else the member's.
    void EditProperties() override
    {
        if (OpenSheetFor(*this, nullptr, false))
            return;
        VSgbViewPtr member = MemberView();
        if (!member)
            return;
        SgbAssert(member->CanEdit(), "viewData->CanEdit()", "viewData\\SgbViewdata", 1010);
        member->EditProperties();
    }
    VValidationResultSet Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override
    {
        VSgbViewPtr member = MemberView();
        if (!member) {
            const VValidationResultSet unexpected { VValidationResult(VValidationResult::RuntimeError_UnexpectedCase) };
            TraceViewResult(33165, unexpected, "VValidationResult::RuntimeError_UnexpectedCase", 1020);
            return unexpected;
        }
        VValidationResultSet result = member->Drop(target, doneCommands);
        TraceViewResult(33165, result, "valResSet", 1025);
        return result;
    }
    int GetDropEffect(unsigned keyState, VSgbViewDataRoot& target) override
    {
        VSgbViewPtr member = MemberView();
        return member ? member->GetDropEffect(keyState, target) : DropNone;
    }
    bool CanInsertLink(VSgbViewDataRoot& target) override
    {
        VSgbViewPtr member = MemberView();
        return member && member->CanInsertLink(target);
    }
    VValidationResultSet InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands) override
    {
        VSgbViewPtr member = MemberView();
        if (!member)
            return VValidationResultSet(VValidationResult(VValidationResult::RuntimeError_UnexpectedCase));
        return member->InsertLink(target, doneCommands);
    }
    VValidationResultSet UpdateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot& counterpart) override
    {
        Ad* object = dynamic_cast<Ad*>(&counterpart);
        SgbAssert(object != nullptr, "counterpart", "viewData\\SgbViewdata", 1100);
        auto* assign = new VSgbAssignmentCommand<Ad>(*object, this->mData, target, false);
        VValidationResultSet result = assign->Do(false);
        command.AddCommand(*assign);
        return result;
    }

protected:
    /// A temporary view of the member object (list kind 30), or null when its kind has no view.
    VSgbViewPtr MemberView() const { return CreateViewFor(this->GetDocument(), RelationMember(this->mData), 30); }
};

template <typename ListAd, int N> class VSgbViewDataBranch : public VSgbViewData<ListAd, N>
{
public:
    VSgbViewDataBranch(ListAd& adapter, VSgbDatabaseDocument& document)
        : VSgbViewData<ListAd, N>(adapter, document, 30)
    {
    }

    /// Branches are never deleted: the assertion "0".
    VValidationResultSet Delete(VSgbDoneCommands* /*doneCommands*/) override
    {
        AssertFailed("0", "viewData\\SgbViewdata", 1200);
    }
    /// Sorts the item's children unless the hint only deletes objects or asks for rebuilt types.
    void SortTreeChildren(VSgbExplorerTree& tree, void* item, const VSgbUpdateHint* hint) override
    {
        if (!hint || !hint->GetModifiedObjects().empty() || !hint->GetCreatedObjects().empty())
            tree.SortChildren(item);
    }
};

template <typename ListAd, typename Ad, int N> class VSgbViewDataSet : public VSgbViewDataBranch<ListAd, N>
{
public:
    using VSgbViewDataBranch<ListAd, N>::VSgbViewDataBranch;

    bool IsChildCreatable() override { return true; }
    /// A new member with default values; its view, or null with the document's result.
    VSgbViewPtr CreateChild(VValidationResultSet& result, VSgbDoneCommands* doneCommands) override
    {
        Ad* dataAd = nullptr;
        result = this->GetDocument().CreateDataAd(dataAd, doneCommands);
        if (result.Type() != 0 || !dataAd) {
            TraceViewResult(33163, result, "GetDocument().CreateDataAd( dataAd, doneCommandContainer )", 1300);
            return nullptr;
        }
        return CreateViewFor(this->GetDocument(), *dataAd, 30);
    }
};

} // namespace editor
