// The message a field gives for a typed text it refuses.
#pragma once

#include "vork/base/string.h"

namespace vork {

/// "\"TEXT\" is not a value for FIELD: it keeps its value." (translated).
String refusedValueText(const String& text, const String& field);

} // namespace vork
