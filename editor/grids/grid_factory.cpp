#include "editor/grids/grid_factory.h"

#include "editor/grids/ecu_context_grids.h"
#include "editor/grids/env_var_grids.h"
#include "editor/grids/node_grids.h"
#include "editor/grids/object_grids.h"

namespace editor {

std::unique_ptr<VSgbGridAttrDef> CreateGridAttrDef(VSgbDatabaseDocument& document, VAttrDefAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridAttrDef>(adapter, document);
}

std::unique_ptr<VSgbGridControlUnit> CreateGridControlUnit(
    VSgbDatabaseDocument& document, VControlUnitAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridControlUnit>(adapter, document);
}

std::unique_ptr<VSgbGridNetwork> CreateGridNetwork(VSgbDatabaseDocument& document, VNetworkAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNetwork>(adapter, document);
}

std::unique_ptr<VSgbGridSignal> CreateGridSignal(VSgbDatabaseDocument& document, VSignalAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridSignal>(adapter, document);
}

std::unique_ptr<VSgbGridSignalSubsignal> CreateGridSignalSubsignal(
    VSgbDatabaseDocument& document, VSignalSubsignalAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridSignalSubsignal>(adapter, document);
}

std::unique_ptr<VSgbGridNetworkNode> CreateGridNetworkNode(VSgbDatabaseDocument& document, VNetworkNodeAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNetworkNode>(adapter, document);
}

std::unique_ptr<VSgbGridControlUnitNode> CreateGridControlUnitNode(VSgbDatabaseDocument& document, VControlUnitNodeAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridControlUnitNode>(adapter, document);
}

std::unique_ptr<VSgbGridNode> CreateGridNode(VSgbDatabaseDocument& document, VNodeAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNode>(adapter, document);
}

std::unique_ptr<VSgbGridControlUnitEnvVar> CreateGridControlUnitEnvVar(VSgbDatabaseDocument& document, VControlUnitEnvVarAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridControlUnitEnvVar>(adapter, document);
}

std::unique_ptr<VSgbGridEnvVar> CreateGridEnvVar(VSgbDatabaseDocument& document, VEnvVarAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridEnvVar>(adapter, document);
}

std::unique_ptr<VSgbGridGatewaySignal> CreateGridGatewaySignal(VSgbDatabaseDocument& document, VGatewaySignalAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridGatewaySignal>(adapter, document);
}

std::unique_ptr<VSgbGridEcuNodeForEcu> CreateGridEcuNodeForEcu(VSgbDatabaseDocument& document, VControlUnitNodeAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridEcuNodeForEcu>(adapter, document);
}

std::unique_ptr<VSgbGridEcuEnvVarForEcuEnvVars> CreateGridEcuEnvVarForEcuEnvVars(VSgbDatabaseDocument& document, VControlUnitEnvVarAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridEcuEnvVarForEcuEnvVars>(adapter, document);
}

std::unique_ptr<VSgbGridEnvVarForEnvVars> CreateGridEnvVarForEnvVars(VSgbDatabaseDocument& document, VEnvVarAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridEnvVarForEnvVars>(adapter, document);
}

std::unique_ptr<VSgbGridVehicleGatewaySignal> CreateGridVehicleGatewaySignal(
    VSgbDatabaseDocument& document, const VSgbVehicleGatewaySignalRecord& record, int /*listKind*/)
{
    return std::make_unique<VSgbGridVehicleGatewaySignal>(record, document);
}

} // namespace editor
