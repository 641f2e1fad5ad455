#include "zorov/ldf/internal/declarations.h"

#include "zorov/ldf/internal/run_state.h"

namespace zorov_ldf {

int DeclarationList::Declare(const Declaration& entry)
{
    if (entry.kind < 0 || entry.kind > 9)
        return 0;
    NameEntry& name = runState().names.enter(entry.name);
    const unsigned bit = 1U << entry.kind;
    if (name.declaredKinds & bit) {
        mRememberedLine = name.declaredLine[entry.kind];
        return 1;
    }
    name.declaredKinds |= bit;
    name.declaredLine[entry.kind] = entry.line;
    if ((entry.value == 60 || entry.value == 61) && !mReservedUsed) {
        mReservedUsed = true;
        mReservedName = entry.name;
        mReservedLine = entry.line;
    }
    return 0;
}

bool DeclarationList::IsDeclared(std::string_view name, int kind)
{
    if (kind < 0 || kind > 9)
        return false;
    const NameEntry& entry = runState().names.enter(name);
    if (!(entry.declaredKinds & (1U << kind)))
        return false;
    mRememberedLine = entry.declaredLine[kind];
    return true;
}

bool CollisionTableList::AllReferencedTablesDeclared()
{
    for (const Reference& reference : mReferenced) {
        if (!mDeclared.contains(reference.name)) {
            mMissingName = reference.name;
            mMissingLine = reference.line;
            return false;
        }
    }
    return true;
}

} // namespace zorov_ldf
