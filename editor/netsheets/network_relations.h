// The apply steps of the network sheet's node and vehicle pages, without a window: the page's list
// against the stored network-node or vehicle-network rows. A listed object with a stored row keeps
// it; missing rows are created, the rest deleted, all in the caller's list (the sheet's undo step);
// the first result of 120 or more ends the step.
#pragma once

#include "editor/validate/validation_result.h"

#include <vector>

namespace editor {

class VNetworkAd;
class VNodeAd;
class VSgbDatabaseDocument;
class VSgbDoneCommands;
class VVehicleAd;

VValidationResultSet ApplyNetworkNodes(VSgbDatabaseDocument& document, VNetworkAd& network,
    const std::vector<VNodeAd*>& nodes, VSgbDoneCommands* doneCommands);
VValidationResultSet ApplyNetworkVehicles(VSgbDatabaseDocument& document, VNetworkAd& network,
    const std::vector<VVehicleAd*>& vehicles, VSgbDoneCommands* doneCommands);

} // namespace editor
