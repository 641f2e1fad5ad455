// The message a field gives for a typed text it refuses, and its box.
#pragma once

#include "platform/ui/ui.h"
#include "vork/base/string.h"

namespace vork {

/// "\"TEXT\" is not a value for FIELD: it keeps its value." (translated).
String refusedValueText(const String& text, const String& field);

/// Says refusedValueText in an error box over owner (null: the program's top window).
inline void sayRefusedValue(const String& text, const String& field, void* owner = nullptr)
{
    platform::ui::messageBox(toUtf8(refusedValueText(text, field)), {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR, owner);
}

} // namespace vork
