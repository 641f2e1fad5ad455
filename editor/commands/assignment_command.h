// The command behind every edit of an existing object: writes a second adapter's values onto the
// object's row and keeps a copy of the old values for Undo.
#pragma once

#include "editor/commands/command.h"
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
        if constexpr (std::is_same_v<Ad, VAttrDefAd>) {
            return GetDatabase().AssignAttrDefImp(*mLhs, *mRhs, mSetPrimaryKeys);
        } else {
            const VValidationResult entry = GetDatabase().AssignDataAdImp(*mLhs, *mRhs, mSetPrimaryKeys);
            if (entry.Code() < 120)
                return VValidationResultSet();
            TraceCommandResult(33159, entry.Code(),
                "mDocument.GetDatabase().AssignDataAdImp(mLhs, mRhs, mSetPrimaryKeys)",
                "Database\\SgbCommand", 230);
            return VValidationResultSet(entry);
        }
    }

    const Ad& GetOldValue() const { return mOldValue; }
    Ad* GetLhs() const { return mLhs; }
    bool SetsPrimaryKeys() const { return mSetPrimaryKeys; }

protected:
    Ad* mLhs;
    const Ad* mRhs;
    Ad mOldValue;
    bool mSetPrimaryKeys;
};

} // namespace editor
