// The loop every relation list page's apply shares: keep the stored relation of each listed object,
// create the missing ones, delete the rest, stop at the first error.
#pragma once

#include "editor/commands/command.h"
#include "editor/document/sgb_document.h"
#include "editor/validate/validation_result.h"

#include <algorithm>
#include <vector>

namespace editor::nodesheets_detail {

inline constexpr char kListSource[] = "Dialogs\\SgbRelationListDialog";

inline bool EndsApply(const VValidationResultSet& result, int line)
{
    if (result.Type() < 120)
        return false;
    if (result.Type() > 243)
        TraceCommandResult(33164, result.Type(), "valResSet", kListSource, line);
    return true;
}

/// matches(relation, object): the relation ties the object; create(object) and remove(relation)
/// give the operations' results.
template <typename Object, typename Relation, typename Matches, typename Create, typename Remove>
VValidationResultSet ApplyList(VSgbDatabaseDocument& document, const std::vector<Object*>& listed,
    std::vector<Relation*> stored, Matches matches, Create create, Remove remove)
{
    VSgbDeferredUpdates deferred(document);
    VValidationResultSet result;
    for (Object* object : listed) {
        const auto kept
            = std::find_if(stored.begin(), stored.end(), [&](Relation* r) { return matches(*r, *object); });
        if (kept != stored.end()) {
            stored.erase(kept);
            continue;
        }
        result.Append(create(*object));
        if (EndsApply(result, 100))
            return result;
    }
    for (Relation* relation : stored) {
        result.Append(remove(*relation));
        if (EndsApply(result, 110))
            return result;
    }
    if (result.Type() > 243)
        TraceCommandResult(33165, result.Type(), "valResSet", kListSource, 120);
    return result;
}

} // namespace editor::nodesheets_detail
