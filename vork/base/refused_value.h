// The message a field gives for a typed text it refuses, its box, and the count of refusals that
// tells a caller ending an edit whether the edit was refused.
#pragma once

#include "platform/ui/ui.h"
#include "vork/base/string.h"

#include <cstdint>

namespace vork {

/// "\"TEXT\" is not a value for FIELD: it keeps its value." (translated).
String refusedValueText(const String& text, const String& field);

/// The typed texts refused so far (GUI thread). A field counts a refusal as it decides on it, also
/// when its box comes later: whoever ends an edit compares the count before and after to learn
/// whether the edit was taken.
std::uint64_t refusedValueCount();
/// Counts one refusal (noteRefusedValue at the decision, then sayRefusedValue when the box may show).
void noteRefusedValue();

/// Says refusedValueText in an error box over owner (null: the program's top window); counts nothing.
inline void sayRefusedValue(const String& text, const String& field, void* owner = nullptr)
{
    platform::ui::messageBox(toUtf8(refusedValueText(text, field)), {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR, owner);
}

/// A refusal decided and said at once.
inline void refuseValue(const String& text, const String& field, void* owner = nullptr)
{
    noteRefusedValue();
    sayRefusedValue(text, field, owner);
}

} // namespace vork
