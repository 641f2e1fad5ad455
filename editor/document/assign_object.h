// The document's assignment of an edited copy onto a stored object, with its attribute values and its
// value-table link, as one undo step.
#pragma once

#include "editor/document/sgb_document.h"

#include "editor/adapters/value_table_ad.h"
#include "editor/commands/assignment_command.h"
#include "editor/commands/create_command.h"
#include "editor/commands/delete_command.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/shell/assertion.h"

namespace editor {

namespace assign_detail {

constexpr char kSource[] = "Database\\SgbDocument";

/// Appends the command, then does it without registering (the list is registered).
inline VValidationResultSet AppendAndDo(VSgbDoneCommands& done, VSgbCommand& command)
{
    done.AddCommand(command);
    VValidationResultSet result = done.LastCommand().Do(false);
    if (result.Type() >= 120)
        TraceCommandResult(33164, result.Type(), "doneCommands->LastCommand()->Do( false )", kSource, 1200);
    return result;
}

/// The list of the operation: the caller's, or a new one registered before anything runs.
inline VSgbDoneCommands& DoneCommandsOf(VSgbDoneCommands* given)
{
    if (given)
        return *given;
    auto* done = new VSgbDoneCommands(TheCommandManager());
    done->RegisterWithManager();
    return *done;
}

} // namespace assign_detail

template <typename Ad>
VValidationResultSet VSgbDatabaseDocument::AssignObject(
    const Ad& orgObject, const Ad& newObject, VSgbDoneCommands* doneCommands)
{
    const int code = CanModify();
    if (code >= 120) {
        TraceCommandResult(33155, code, "CanModify()", assign_detail::kSource, 1100);
        return VValidationResultSet(VValidationResult(code));
    }
    VSgbDoneCommands& done = assign_detail::DoneCommandsOf(doneCommands);
    Ad& live = const_cast<Ad&>(orgObject);
    {
        VValidationResultSet result
            = assign_detail::AppendAndDo(done, *NewAssignmentCommand(*this, live, newObject, true));
        if (result.Type() >= 120)
            return result;
    }
    const VSgbAttributeList& newAttributes = const_cast<Ad&>(newObject).GetAttributeList();
    for (const VSgbAttribute& newAttribute : newAttributes) {
        VSgbAttribute* orgAttribute = live.FindAttribute(*newAttribute.GetAttrDefAd());
        SgbAssert(orgAttribute && orgAttribute->GetAttrDefAd() == newAttribute.GetAttrDefAd(),
            "orgAttribute->GetAttrDefAd() == newAttribute->GetAttrDefAd()", assign_detail::kSource, 1130);
        VAttrValAd* orgValue = orgAttribute->GetAttrValAd();
        VAttrValAd* newValue = newAttribute.GetAttrValAd();
        if (orgValue && newValue) {
            if (orgValue->IsEqual(*newValue))
                continue;
            VValidationResultSet result = assign_detail::AppendAndDo(
                done, *NewAssignmentCommand<VAttrValAd>(*this, *orgValue, *newValue, true));
            if (result.Type() >= 120)
                return result;
        } else if (orgValue) {
            auto* command = new VSgbDeleteAttrValCommand(*this, *orgValue);
            done.AddCommand(*command);
            orgAttribute->SetAttrValAd(nullptr);
            VValidationResultSet result = done.LastCommand().Do(false);
            if (result.Type() >= 120) {
                TraceCommandResult(
                    33164, result.Type(), "doneCommands->LastCommand()->Do( false )", assign_detail::kSource, 1150);
                return result;
            }
        } else if (newValue) {
            VAttrValAd* created = nullptr;
            VValidationResultSet result = CreateDataAd(*orgObject.GetDbID(), *orgAttribute->GetAttrDefAd()->GetDbID(),
                newValue->GetNumberValue(), newValue->GetStringValue(), created, *orgObject.GetOptID1(),
                *orgObject.GetOptID2(), done);
            if (result.Type() != 0) {
                TraceCommandResult(33163, result.Type(),
                    "CreateDataAd(orgObject.GetDbID(), orgAttribute->GetAttrDefAd()->GetDbID(), "
                    "newAttrValAd->GetNumberValue(), newAttrValAd->GetStringValue(), ceatedAttrValAd, "
                    "orgObject.GetOptID1(), orgObject.GetOptID2(), doneCommands )",
                    assign_detail::kSource, 1160);
                return result;
            }
            orgAttribute->SetAttrValAd(created);
        }
    }
    if (TakesObjectHints()) {
        const VSgbUpdateHint hint(VSgbUpdateHint::Modified, live, GetDatabase());
        UpdateAllViews(hint);
    }
    return VValidationResultSet();
}

template <typename Ad>
VValidationResultSet VSgbDatabaseDocument::AssignObject(const Ad& orgObject, const Ad& newObject,
    const VValueTableAd* orgValueTable, const VValueTableAd* newValueTable, VSgbDoneCommands* doneCommands)
{
    const int code = CanModify();
    if (code >= 120) {
        TraceCommandResult(33155, code, "CanModify()", assign_detail::kSource, 1300);
        return VValidationResultSet(VValidationResult(code));
    }
    VSgbDoneCommands& done = assign_detail::DoneCommandsOf(doneCommands);
    Ad& live = const_cast<Ad&>(orgObject);
    VValidationResultSet valResSet;
    const auto failed = [&valResSet](int line) {
        if (valResSet.Type() < 120)
            return false;
        TraceCommandResult(33164, valResSet.Type(), "valResSet", assign_detail::kSource, line);
        return true;
    };
    const bool unlink = orgValueTable && (!newValueTable || !orgValueTable->IsEqual(*newValueTable));
    const bool link = newValueTable && (!orgValueTable || !orgValueTable->IsEqual(*newValueTable));
    if (unlink) {
        // A table that is not linked to the object has no link row to delete.
        if (VObjectValueTableAd* row = GetDatabase().FindObjectValueTable(live, *orgValueTable)) {
            valResSet.Append(assign_detail::AppendAndDo(done, *new VSgbDeleteObjectValueTableCommand(*this, *row)));
            if (failed(1320))
                return valResSet;
        }
    }
    if (link) {
        // The link is made for the stored object: the copy does not outlive the call.
        valResSet.Append(assign_detail::AppendAndDo(done,
            *new VSgbCreateObjectValueTableCommand(*this, live, const_cast<VValueTableAd&>(*newValueTable))));
        if (failed(1330))
            return valResSet;
    }
    valResSet.Append(AssignObject(orgObject, newObject, &done));
    failed(1340);
    return valResSet;
}

} // namespace editor
