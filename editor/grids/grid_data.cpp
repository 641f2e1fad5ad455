#include "editor/grids/grid_data.h"

#include "editor/commands/command.h"
#include "editor/grids/internal/grid_choices.h"

namespace editor {

void AppendAll(const VSgbTextList& source, VSgbTextList& target)
{
    target.insert(target.end(), source.begin(), source.end());
}

VValidationResultSet GridWriteRefused()
{
    return VValidationResultSet(VValidationResult(VValidationResult::RuntimeError_Unspecified));
}

namespace grid_internal {

void TraceMemberResult(const VValidationResultSet& result, const char* expression, const char* unit, int line)
{
    TraceCommandResult(33163, result.Type(), expression, unit, line);
}

} // namespace grid_internal

} // namespace editor
