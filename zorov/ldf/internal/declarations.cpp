#include "zorov/ldf/internal/declarations.h"

namespace zorov_ldf {

int DeclarationList::Declare(const Declaration& entry)
{
    if (entry.kind < 0 || entry.kind > 9)
        return 0;
    auto [it, added] = mLines[entry.kind].try_emplace(entry.name, entry.line);
    if (!added) {
        mRememberedLine = it->second;
        return 1;
    }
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
    auto it = mLines[kind].find(name);
    if (it == mLines[kind].end())
        return false;
    mRememberedLine = it->second;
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
