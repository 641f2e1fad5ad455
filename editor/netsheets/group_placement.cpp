/*
 * Carries out placement changes as a series of AssignObject calls that all record into the
 * caller's command list. Callers edit copies and pass them in with the stored objects; each result
 * goes through refused, and the first refusal ends the series. Assignments made before a refusal
 * are not taken back here, they stay in the caller's list. Success returns a fresh result set, so
 * result types below 120 from single steps are not passed on.
 */
#include "editor/netsheets/group_placement.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/commands/command.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/document/assign_object.h"
#include "editor/document/sgb_document.h"

namespace editor {

namespace {

constexpr char kGroupSheetSource[] = "Dialogs\\SgbSignalGroupSheet";

// Types below 120 let the series go on. From 120 the step counts as refused, and above 243 it is
// traced too: 193 is refused without a trace, 244 with one.
bool refused(const VValidationResultSet& result, const char* callText, int line)
{
    if (result.Type() < 120)
        return false;
    if (result.Type() > 243)
        TraceCommandResult(33164, result.Type(), callText, kGroupSheetSource, line);
    return true;
}

// Changes the flag on a copy and assigns that, so the change is recorded in the caller's list.
// refused is called just for its trace; the callers test the returned type themselves.
VValidationResultSet setMultiplexorFlag(
    VSgbDatabaseDocument& document, VMessageSignalAd& signal, bool on, VSgbDoneCommands& done, const char* callText)
{
    VMessageSignalAd copy(signal);
    copy.SetMultiplexor(on);
    VValidationResultSet result = document.AssignObject(signal, copy, &done);
    refused(result, callText, 133);
    return result;
}

} // namespace

VValidationResultSet ApplyMessageGroupPlacement(VSgbDatabaseDocument& document, VMessageSignalGroupAd& stored,
    const VMessageSignalGroupAd& relationCopy, const VSignalGroupAd& groupCopy, VSgbDoneCommands& done)
{
    VSgbDatabase& database = document.GetDatabase();
    // Both multiplexors are looked up before the first assignment, because assigning the copy to
    // the stored relation replaces the information the old one is found by.
    VMessageSignalAd* oldMultiplexor = stored.LookupMultiplexorSignal(database);
    VMessageSignalAd* newMultiplexor = relationCopy.LookupMultiplexorSignal(database);
    VSgbDeferredUpdates deferred(document);
    VValidationResultSet result = document.AssignObject(stored, relationCopy, &done);
    if (refused(result, "GetDocument().AssignObject(mViewGroup.GetData(), newGroup, doneCommands)", 110))
        return result;
    result = document.AssignObject(stored.GetSignalGroupAd(), groupCopy, &done);
    if (refused(result, "GetDocument().AssignObject(mViewGroup.GetData().GetSignalGroup(), newSignalGroup, doneCommands)", 115))
        return result;
    // An unchanged multiplexor needs no assignment. Either side may be null: going from none to a
    // signal only sets a flag, going to none only clears one.
    if (oldMultiplexor != newMultiplexor) {
        if (oldMultiplexor) {
            result = setMultiplexorFlag(document, *oldMultiplexor, false, done,
                "GetDocument().AssignObject(*oldMultiplexorSignal, newSignal, doneCommands)");
            if (result.Type() >= 120)
                return result;
        }
        if (newMultiplexor) {
            result = setMultiplexorFlag(document, *newMultiplexor, true, done,
                "GetDocument().AssignObject(*newMultiplexorSignal, newSignal, doneCommands)");
            if (result.Type() >= 120)
                return result;
        }
    }
    return VValidationResultSet();
}

VValidationResultSet ApplyGroupGroupPlacement(VSgbDatabaseDocument& document, VSignalGroupSignalGroupAd& stored,
    const VSignalGroupSignalGroupAd& relationCopy, const VSignalGroupAd& childCopy, VSgbDoneCommands& done)
{
    VSgbDeferredUpdates deferred(document);
    VValidationResultSet result = document.AssignObject(stored, relationCopy, &done);
    if (refused(result, "GetDocument().AssignObject(mViewGroup.GetData(), newGroup, doneCommands)", 150))
        return result;
    result = document.AssignObject(stored.GetChildGroupAd(), childCopy, &done);
    if (refused(result, "GetDocument().AssignObject(mViewGroup.GetData().GetChildGroup(), newSignalGroup, doneCommands)", 155))
        return result;
    std::vector<VMessageSignalAd*> members;
    // Members are collected from the stored child after it has been assigned. A child with three
    // signals and a relation value of 5 gives five assignments: relation, child and three signals
    // set to 5.
    document.GetDatabase().CollectSignalGroupSignals(stored.GetChildGroupAd(), members);
    for (VMessageSignalAd* member : members) {
        VMessageSignalAd copy(*member);
        copy.SetMultiplexValue(relationCopy.GetObjectValue());
        result = document.AssignObject(*member, copy, &done);
        if (refused(result, "GetDocument().AssignObject(**iterator, newMessageSignal, doneCommands)", 165))
            return result;
    }
    return VValidationResultSet();
}

std::string SiblingUsingMultiplexValue(const VSgbDatabase& database, const VSignalGroupSignalGroupAd& relation,
    int value, const std::string& childName)
{
    // Compares stored values and returns the first match. With C1 and C2 both at 2, asking for
    // value 2 and name C1 gives C2.
    for (const VSignalGroupSignalGroupAd* sibling : database.CollectGroupsOf(relation.GetParentGroupAd()))
        if (sibling->GetObjectValue() == value && sibling->GetChildGroupAd().GetName() != childName)
            return sibling->GetChildGroupAd().GetName();
    return std::string();
}

} // namespace editor
