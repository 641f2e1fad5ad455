// What the create, delete and copy commands share: the object type of an adapter class and the update
// hints they send.
#pragma once

#include "editor/commands/command.h"
#include "editor/commands/document.h"
#include "editor/data/data_ad_templates.h"

namespace editor {

template <typename Row, int N> constexpr int DataAdObjectType(const VDataAd<Row, N>*)
{
    return N;
}
/// The object type of the adapter class (its table).
template <typename Ad> constexpr int ObjectTypeOf()
{
    return DataAdObjectType(static_cast<const Ad*>(nullptr));
}

/// Sends a hint of the kind for the object to the document's views.
inline void SendUpdateHint(VSgbDocument& document, int kind, VDataAdRoot& object)
{
    if (!document.TakesObjectHints())
        return;
    const VSgbUpdateHint hint(kind, object, document.GetDatabase());
    document.UpdateAllViews(hint);
}

} // namespace editor
