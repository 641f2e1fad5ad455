#include "editor/grids/grid_data.h"

namespace editor {

void AppendAll(const VSgbTextList& source, VSgbTextList& target)
{
    target.insert(target.end(), source.begin(), source.end());
}

VValidationResultSet GridWriteRefused()
{
    return VValidationResultSet(VValidationResult(VValidationResult::RuntimeError_Unspecified));
}

} // namespace editor
