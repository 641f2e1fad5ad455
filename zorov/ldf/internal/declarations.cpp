/*
 * Records declarations as one bit and one line per kind in the run's shared name entries, and
 * checks that the collision tables referenced by name were also declared.
 */
#include "zorov/ldf/internal/declarations.h"

#include "zorov/ldf/internal/run_state.h"

namespace zorov_ldf {

int DeclarationList::Declare(const Declaration& entry)
{
    if (entry.kind < 0 || entry.kind > 9)
        return 0;
    return Declare(runState().names.enter(entry.name), entry.kind, entry.value, entry.line);
}

int DeclarationList::Declare(NameEntry& name, int kind, int value, int line)
{
    if (kind < 0 || kind > 9)
        return 0;
    const unsigned bit = 1U << kind;
    if (name.declaredKinds & bit) {
        mRememberedLine = name.declaredLine[kind];
        return 1;
    }
    name.declaredKinds |= bit;
    name.declaredLine[kind] = line;
    if ((value == 60 || value == 61) && !mReservedUsed) {
        mReservedUsed = true;
        mReservedName = name.text;
        mReservedLine = line;
    }
    return 0;
}

bool DeclarationList::IsDeclared(std::string_view name, int kind)
{
    if (kind < 0 || kind > 9)
        return false;
    return IsDeclared(runState().names.enter(name), kind);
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
