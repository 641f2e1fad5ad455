// The take-over of one relation into another document, the same for every kind of link: once per run,
// the member first unless it was copied already, the relation made where the target lacks it (a warning
// where an end is missing there), the overwrite question where it has it, then the relation's attribute
// values where it is new or the answer overwrites.
#pragma once

#include "editor/viewdata/view_data_templates.h"

#include <string>

namespace editor::link_copy {

/// source: this document's relation (none: nothing to do); name: "<parent> - <member>";
/// canCopy(existing): whether the target lacks the relation, else its counterpart in existing;
/// create(): the create command of the relation between the target's ends, null when an end is missing.
template <typename LinkView, typename Relation, typename CanCopy, typename Create>
VValidationResultSet CopyLink(VSgbViewDataRoot& member, VSgbDatabaseDocument& target, Relation* source,
    const std::string& name, VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied,
    CanCopy&& canCopy, Create&& create)
{
    VValidationResultSet result;
    if (!source || state.handled.count(source))
        return result;
    if (!alreadyCopied)
        result.Append(member.CopyToDocument(target, command, state));
    VDataAdRoot* existing = nullptr;
    VDataAdRoot* counterpart = nullptr;
    bool created = false;
    if (canCopy(existing)) {
        if (auto* made = create()) {
            result.Append(made->Do(false));
            command.AddCommand(*made);
            counterpart = made->GetNewObject();
            created = counterpart != nullptr;
        } else {
            // Never a link to an end the target lacks.
            VValidationResult missing(kTakeOverNotOffered);
            missing.AddParam(name);
            result.Add(missing);
        }
    } else {
        counterpart = existing;
        AskOverwrite(name, state.mode);
    }
    if (counterpart && (created || state.mode == 0 || state.mode == 2) && result.Type() < 120) {
        LinkView link(*source, member.GetDocument(), 30);
        TakeOverAttributes(target, *counterpart, link, command, state, result);
    }
    state.handled.insert(source);
    return result;
}

} // namespace editor::link_copy
