// The filters' report of an object type they do not know: the trace text, then the assertion.
#pragma once

#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/strings/message_format.h"
#include "editor/strings/res_string.h"

namespace editor::filters {

inline constexpr char kFilterSource[] = "Data\\SgbFilter";

[[noreturn]] inline void FailOnObjectType(int type, const char* expression, int line)
{
    OutputDebugText(FormatMessageText(VResString(33167).str(), { type, expression, kFilterSource, line }));
    AssertFailed("0", kFilterSource, line);
}

} // namespace editor::filters
