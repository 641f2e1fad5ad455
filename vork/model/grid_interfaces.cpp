// Out-of-line destructors of the collaborator interfaces.
#include "vork/model/grid_interfaces.h"

namespace vork {

ModelSortPolicy::~ModelSortPolicy() = default;
ModelEditorHost::~ModelEditorHost() = default;

} // namespace vork
