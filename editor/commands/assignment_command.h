// The command behind every edit of an existing object: writes a second adapter's values onto the
// object's row and keeps a copy of the old values for Undo.
#pragma once

#include "editor/commands/command.h"
#include "editor/commands/document.h"
#include "editor/shell/assertion.h"
#include "editor/data/database.h"

#include <type_traits>

namespace editor {

class VAttrDefAd;

template <typename Ad> class VSgbAssignmentCommand : public VSgbDocumentCommand
{
public:
    /// lhs is the live object, rhs holds the new values; the caller keeps both alive until Do has run.
    VSgbAssignmentCommand(Ad& lhs, const Ad& rhs, VSgbDocument& document, bool setPrimaryKeys)
        : VSgbDocumentCommand(document)
        , mLhs(&lhs)
        , mRhs(&rhs)
        , mOldValue(lhs)
        , mSetPrimaryKeys(setPrimaryKeys)
    {
    }
    VSgbAssignmentCommand(
        Ad& lhs, const Ad& rhs, VSgbDocument& document, bool setPrimaryKeys, VSgbCommandManager& manager)
        : VSgbDocumentCommand(document, manager)
        , mLhs(&lhs)
        , mRhs(&rhs)
        , mOldValue(lhs)
        , mSetPrimaryKeys(setPrimaryKeys)
    {
    }

    /// Registers when asked, marks the document modified and assigns. Information and warnings give
    /// Info_Ok; an error comes back with its parameters. An attribute definition's result is passed on
    /// whatever its code.
    VValidationResultSet Do(bool registerCommand) override
    {
        VSgbDocumentCommand::Do(registerCommand);
        return Assign(GetDatabase(), *mLhs, *mRhs, mSetPrimaryKeys);
    }

    /// The write of Do alone, without a command: for an object whose creation's undo deletes it anyway.
    static VValidationResultSet Assign(VSgbDatabase& database, Ad& lhs, const Ad& rhs, bool setPrimaryKeys)
    {
        if constexpr (std::is_same_v<Ad, VAttrDefAd>) {
            return database.AssignAttrDefImp(lhs, rhs, setPrimaryKeys);
        } else {
            const VValidationResult entry = database.AssignDataAdImp(lhs, rhs, setPrimaryKeys);
            if (entry.Code() < 120)
                return VValidationResultSet();
            TraceCommandResult(33159, entry.Code(),
                "mDocument.GetDatabase().AssignDataAdImp(mLhs, mRhs, mSetPrimaryKeys)",
                "Database\\SgbCommand", 230);
            return VValidationResultSet(entry);
        }
    }

    /// Puts the modified flag back, finds the live object by the old value's key (a deleted and
    /// restored object has a new adapter) and writes the old values onto it with their keys. A write
    /// below 120 sends one kind-1 hint and gives an empty result; a refused one comes back without a
    /// hint. Attribute definitions always send the hint and pass the write's code on.
    VValidationResultSet Undo() override
    {
        VValidationResultSet result = VSgbDocumentCommand::Undo();
        VDataAdRoot* object = GetDatabase().FindLiveObject(mOldValue);
        SgbAssert(object != nullptr, "object", "Database\\SgbCommand", 250);
        if constexpr (std::is_same_v<Ad, VAttrDefAd>) {
            result.Append(GetDatabase().AssignAttrDefImp(*object, mOldValue, true));
            SendAssignedHint(*object);
            return result;
        } else {
            const VValidationResult entry = GetDatabase().AssignDataAdImp(*object, mOldValue, true);
            if (entry.Code() < 120) {
                SendAssignedHint(*object);
                return VValidationResultSet();
            }
            TraceCommandResult(33159, entry.Code(), "mDocument.GetDatabase().AssignDataAdImp(*object, mOldValue)",
                "Database\\SgbCommand", 260);
            return VValidationResultSet(entry);
        }
    }

    const Ad& GetOldValue() const { return mOldValue; }
    Ad* GetLhs() const { return mLhs; }
    bool SetsPrimaryKeys() const { return mSetPrimaryKeys; }

protected:
    void SendAssignedHint(VDataAdRoot& object)
    {
        if (!mDocument->TakesObjectHints())
            return;
        const VSgbUpdateHint hint(VSgbUpdateHint::Modified, object, GetDatabase());
        mDocument->UpdateAllViews(hint);
    }

    Ad* mLhs;
    const Ad* mRhs;
    Ad mOldValue;
    bool mSetPrimaryKeys;
};

/// A new assignment command of the document for lhs with the values of rhs; the caller owns it until it
/// registers it or adds it to a list.
template <typename Ad>
VSgbAssignmentCommand<Ad>* NewAssignmentCommand(VSgbDocument& document, Ad& lhs, const Ad& rhs, bool setPrimaryKeys)
{
    return new VSgbAssignmentCommand<Ad>(lhs, rhs, document, setPrimaryKeys);
}

} // namespace editor
