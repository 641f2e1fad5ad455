#include "editor/grids/grid_factory.h"

#include "editor/grids/ecu_context_grids.h"
#include "editor/grids/env_var_grids.h"
#include "editor/grids/message_grids.h"
#include "editor/grids/message_signal_subst_grid.h"
#include "editor/grids/network_list_grids.h"
#include "editor/grids/node_grids.h"
#include "editor/grids/node_signal_grids.h"
#include "editor/grids/node_signal_list_grids.h"
#include "editor/grids/object_grids.h"
#include "editor/grids/signal_list_context_grids.h"
#include "editor/grids/table_vehicle_grids.h"
#include "editor/grids/vehicle_list_grids.h"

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

std::unique_ptr<VSgbGridMessage> CreateGridMessage(VSgbDatabaseDocument& document, VMessageAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridMessage>(adapter, document);
}

std::unique_ptr<VSgbGridMessageSignal> CreateGridMessageSignal(VSgbDatabaseDocument& document, VMessageSignalAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridMessageSignal>(adapter, document);
}

std::unique_ptr<VSgbGridMessageSignalTx> CreateGridMessageSignalTx(VSgbDatabaseDocument& document, VMessageSignalAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridMessageSignalTx>(adapter, document);
}

std::unique_ptr<VSgbGridNodeTxMsg> CreateGridNodeTxMsg(VSgbDatabaseDocument& document, VNodeTxMsgAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNodeTxMsg>(adapter, document);
}

std::unique_ptr<VSgbGridNodeRxSig> CreateGridNodeRxSig(VSgbDatabaseDocument& document, VNodeRxSigAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNodeRxSig>(adapter, document);
}

std::unique_ptr<VSgbGridNodeTxSig> CreateGridNodeTxSig(VSgbDatabaseDocument& document, VNodeTxSigAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNodeTxSig>(adapter, document);
}

std::unique_ptr<VSgbGridNodeRxSigUnmapped> CreateGridNodeRxSigUnmapped(
    VSgbDatabaseDocument& document, VNodeRxSigAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNodeRxSigUnmapped>(adapter, document);
}

std::unique_ptr<VSgbGridNodeTxSigUnmapped> CreateGridNodeTxSigUnmapped(
    VSgbDatabaseDocument& document, VNodeTxSigAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNodeTxSigUnmapped>(adapter, document);
}

std::unique_ptr<VSgbGridNodeRxSignal> CreateGridNodeRxSignal(VSgbDatabaseDocument& document, VNodeRxSignalAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNodeRxSignal>(adapter, document);
}

std::unique_ptr<VSgbGridMessageSignalTxForNode> CreateGridMessageSignalTxForNode(
    VSgbDatabaseDocument& document, VMessageSignalAd& adapter, VNodeAd& node, int /*listKind*/)
{
    return std::make_unique<VSgbGridMessageSignalTxForNode>(adapter, document, node);
}

std::unique_ptr<VSgbGridNodeRxMessageSignalForNode> CreateGridNodeRxMessageSignalForNode(
    VSgbDatabaseDocument& document, VNodeRxSignalAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNodeRxMessageSignalForNode>(adapter, document);
}

std::unique_ptr<VSgbGridNodeRxSigForNode> CreateGridNodeRxSigForNode(
    VSgbDatabaseDocument& document, VNodeRxSigAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNodeRxSigForNode>(adapter, document);
}

std::unique_ptr<VSgbGridNodeTxSigForNode> CreateGridNodeTxSigForNode(
    VSgbDatabaseDocument& document, VNodeTxSigAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNodeTxSigForNode>(adapter, document);
}

std::unique_ptr<VSgbGridNodeRxMessageSignalForNodeRxMessageSignals> CreateGridNodeRxMessageSignalForNodeRxMessageSignals(
    VSgbDatabaseDocument& document, VNodeRxSignalAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNodeRxMessageSignalForNodeRxMessageSignals>(adapter, document);
}

std::unique_ptr<VSgbGridVirtNodeRxMessageSignalForNodeRxMessageSignals> CreateGridVirtNodeRxMessageSignalForNodeRxMessageSignals(
    VSgbDatabaseDocument& document, VVirtNodeRxSignalAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridVirtNodeRxMessageSignalForNodeRxMessageSignals>(adapter, document);
}

std::unique_ptr<VSgbGridMessageSignalTxForNodeTxSignals> CreateGridMessageSignalTxForNodeTxSignals(
    VSgbDatabaseDocument& document, VMessageSignalAd& adapter, VNodeAd& node, int /*listKind*/)
{
    return std::make_unique<VSgbGridMessageSignalTxForNodeTxSignals>(adapter, document, node);
}

std::unique_ptr<VSgbGridNodeRxSigForNodeRxSigs> CreateGridNodeRxSigForNodeRxSigs(
    VSgbDatabaseDocument& document, VNodeRxSigAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNodeRxSigForNodeRxSigs>(adapter, document);
}

std::unique_ptr<VSgbGridNodeTxSigForNodeTxSigs> CreateGridNodeTxSigForNodeTxSigs(
    VSgbDatabaseDocument& document, VNodeTxSigAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNodeTxSigForNodeTxSigs>(adapter, document);
}

std::unique_ptr<VSgbGridMessageSignalForMessage> CreateGridMessageSignalForMessage(VSgbDatabaseDocument& document, VMessageSignalAd& adapter, int /*listKind*/)
{
    // A substitute stands for a virtual message signal: its row shows that one.
    if (auto* substitute = dynamic_cast<VMessageSignalAdSubst*>(&adapter))
        return std::make_unique<VSgbGridMessageSignalSubstForMessage>(*substitute, document);
    return std::make_unique<VSgbGridMessageSignalForMessage>(adapter, document);
}

std::unique_ptr<VSgbGridVirtMessageSignalForMessage> CreateGridVirtMessageSignalForMessage(VSgbDatabaseDocument& document, VVirtMessageSignalAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridVirtMessageSignalForMessage>(adapter, document);
}

std::unique_ptr<VSgbGridNetworkNodeForNetwork> CreateGridNetworkNodeForNetwork(VSgbDatabaseDocument& document, VNetworkNodeAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNetworkNodeForNetwork>(adapter, document);
}

std::unique_ptr<VSgbGridNodeForNetwork> CreateGridNodeForNetwork(VSgbDatabaseDocument& document, VNodeAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNodeForNetwork>(adapter, document);
}

std::unique_ptr<VSgbGridMessageForNetworkTxMessages> CreateGridMessageForNetworkTxMessages(VSgbDatabaseDocument& document, VMessageAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridMessageForNetworkTxMessages>(adapter, document);
}

std::unique_ptr<VSgbGridNodeTxMsgForNetworkTxMessages> CreateGridNodeTxMsgForNetworkTxMessages(VSgbDatabaseDocument& document, VNodeTxMsgAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNodeTxMsgForNetworkTxMessages>(adapter, document);
}

std::unique_ptr<VSgbGridMessageForNodeTxMessages> CreateGridMessageForNodeTxMessages(VSgbDatabaseDocument& document, VMessageAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridMessageForNodeTxMessages>(adapter, document);
}

std::unique_ptr<VSgbGridNodeTxMsgForNodeTxMessages> CreateGridNodeTxMsgForNodeTxMessages(VSgbDatabaseDocument& document, VNodeTxMsgAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNodeTxMsgForNodeTxMessages>(adapter, document);
}

std::unique_ptr<VSgbGridValueTable> CreateGridValueTable(VSgbDatabaseDocument& document, VValueTableAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridValueTable>(adapter, document);
}

std::unique_ptr<VSgbGridValueDescription> CreateGridValueDescription(VSgbDatabaseDocument& document, VValueDescriptionAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridValueDescription>(adapter, document);
}

std::unique_ptr<VSgbGridVehicle> CreateGridVehicle(VSgbDatabaseDocument& document, VVehicleAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridVehicle>(adapter, document);
}

std::unique_ptr<VSgbGridVehicleControlUnit> CreateGridVehicleControlUnit(VSgbDatabaseDocument& document, VVehicleControlUnitAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridVehicleControlUnit>(adapter, document);
}

std::unique_ptr<VSgbGridVehicleNetwork> CreateGridVehicleNetwork(VSgbDatabaseDocument& document, VVehicleNetworkAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridVehicleNetwork>(adapter, document);
}

std::unique_ptr<VSgbGridNodeGroup> CreateGridNodeGroup(VSgbDatabaseDocument& document, VNodeGroupAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNodeGroup>(adapter, document);
}

std::unique_ptr<VSgbGridNodeGroupNode> CreateGridNodeGroupNode(VSgbDatabaseDocument& document, VNodeGroupNodeAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNodeGroupNode>(adapter, document);
}

std::unique_ptr<VSgbGridNetworkNodeGroup> CreateGridNetworkNodeGroup(VSgbDatabaseDocument& document, VNetworkNodeGroupAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridNetworkNodeGroup>(adapter, document);
}

std::unique_ptr<VSgbGridEcuNodeForVehicleEcu> CreateGridEcuNodeForVehicleEcu(
    VSgbDatabaseDocument& document, VControlUnitNodeAd& adapter, VVehicleControlUnitAd& vehicleEcu, int /*listKind*/)
{
    return std::make_unique<VSgbGridEcuNodeForVehicleEcu>(adapter, document, vehicleEcu);
}

std::unique_ptr<VSgbGridNetworkNodeForVehicleNetwork> CreateGridNetworkNodeForVehicleNetwork(
    VSgbDatabaseDocument& document, VNetworkNodeAd& adapter, VVehicleNetworkAd& vehicleNetwork, int /*listKind*/)
{
    return std::make_unique<VSgbGridNetworkNodeForVehicleNetwork>(adapter, document, vehicleNetwork);
}

std::unique_ptr<VSgbGridNodeForVehicleNetwork> CreateGridNodeForVehicleNetwork(
    VSgbDatabaseDocument& document, VNodeAd& adapter, VVehicleNetworkAd& vehicleNetwork, int /*listKind*/)
{
    return std::make_unique<VSgbGridNodeForVehicleNetwork>(adapter, document, vehicleNetwork);
}

std::unique_ptr<VSgbGridVehicleNetworkForVehicleNetworks> CreateGridVehicleNetworkForVehicleNetworks(
    VSgbDatabaseDocument& document, VVehicleNetworkAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbGridVehicleNetworkForVehicleNetworks>(adapter, document);
}

std::unique_ptr<VSgbGridVehicleEcuForVehicleGateways> CreateGridVehicleEcuForVehicleGateways(
    VSgbDatabaseDocument& document, VVehicleControlUnitAd& adapter, VVehicleAd& vehicle, int /*listKind*/)
{
    return std::make_unique<VSgbGridVehicleEcuForVehicleGateways>(adapter, document, vehicle);
}

std::unique_ptr<VSgbGridMessageForVehicleNetworkTxMessages> CreateGridMessageForVehicleNetworkTxMessages(
    VSgbDatabaseDocument& document, VMessageAd& adapter, VDataAdRoot& branch, int /*listKind*/)
{
    return std::make_unique<VSgbGridMessageForVehicleNetworkTxMessages>(adapter, document, branch);
}

std::unique_ptr<VSgbGridNodeTxMsgForVehicleNetworkTxMessages> CreateGridNodeTxMsgForVehicleNetworkTxMessages(
    VSgbDatabaseDocument& document, VNodeTxMsgAd& adapter, VDataAdRoot& branch, int /*listKind*/)
{
    return std::make_unique<VSgbGridNodeTxMsgForVehicleNetworkTxMessages>(adapter, document, branch);
}

namespace {

template <typename Grid, typename Ad>
std::unique_ptr<Grid> MakeNetworkSignalRow(VSgbDatabaseDocument& document, Ad& adapter, VDataAdRoot* context, VDataAdRoot* rowObject)
{
    auto grid = std::make_unique<Grid>(adapter, document);
    grid->mContext = context;
    grid->mRowObject = rowObject;
    return grid;
}

} // namespace

std::unique_ptr<VSgbGridMSRxForNetworkSignals> CreateGridMSRxForNetworkSignals(VSgbDatabaseDocument& document,
    VMessageSignalAd& adapter, VDataAdRoot* context, VDataAdRoot* rowObject, int /*listKind*/)
{
    return MakeNetworkSignalRow<VSgbGridMSRxForNetworkSignals>(document, adapter, context, rowObject);
}

std::unique_ptr<VSgbGridMSTxForNetworkSignals> CreateGridMSTxForNetworkSignals(VSgbDatabaseDocument& document,
    VMessageSignalAd& adapter, VDataAdRoot* context, VDataAdRoot* rowObject, int /*listKind*/)
{
    return MakeNetworkSignalRow<VSgbGridMSTxForNetworkSignals>(document, adapter, context, rowObject);
}

std::unique_ptr<VSgbGridMSTxRxForNetworkSignals> CreateGridMSTxRxForNetworkSignals(VSgbDatabaseDocument& document,
    VMessageSignalAd& adapter, VDataAdRoot* context, VDataAdRoot* rowObject, int /*listKind*/)
{
    return MakeNetworkSignalRow<VSgbGridMSTxRxForNetworkSignals>(document, adapter, context, rowObject);
}

std::unique_ptr<VSgbGridSignalRxForNetworkSignals> CreateGridSignalRxForNetworkSignals(VSgbDatabaseDocument& document,
    VSignalAd& adapter, VDataAdRoot* context, VDataAdRoot* rowObject, int /*listKind*/)
{
    return MakeNetworkSignalRow<VSgbGridSignalRxForNetworkSignals>(document, adapter, context, rowObject);
}

std::unique_ptr<VSgbGridSignalTxForNetworkSignals> CreateGridSignalTxForNetworkSignals(VSgbDatabaseDocument& document,
    VSignalAd& adapter, VDataAdRoot* context, VDataAdRoot* rowObject, int /*listKind*/)
{
    return MakeNetworkSignalRow<VSgbGridSignalTxForNetworkSignals>(document, adapter, context, rowObject);
}

std::unique_ptr<VSgbGridSignalTxRxForNetworkSignals> CreateGridSignalTxRxForNetworkSignals(VSgbDatabaseDocument& document,
    VSignalAd& adapter, VDataAdRoot* context, VDataAdRoot* rowObject, int /*listKind*/)
{
    return MakeNetworkSignalRow<VSgbGridSignalTxRxForNetworkSignals>(document, adapter, context, rowObject);
}

std::unique_ptr<VSgbGridMSRxForVNSignals> CreateGridMSRxForVNSignals(VSgbDatabaseDocument& document, VMessageSignalAd& adapter,
    VDataAdRoot* context, VDataAdRoot* rowObject, int /*listKind*/)
{
    return MakeNetworkSignalRow<VSgbGridMSRxForVNSignals>(document, adapter, context, rowObject);
}

std::unique_ptr<VSgbGridMSTxForVNSignals> CreateGridMSTxForVNSignals(VSgbDatabaseDocument& document, VMessageSignalAd& adapter,
    VDataAdRoot* context, VDataAdRoot* rowObject, int /*listKind*/)
{
    return MakeNetworkSignalRow<VSgbGridMSTxForVNSignals>(document, adapter, context, rowObject);
}

std::unique_ptr<VSgbGridMSTxRxForVNSignals> CreateGridMSTxRxForVNSignals(VSgbDatabaseDocument& document, VMessageSignalAd& adapter,
    VDataAdRoot* context, VDataAdRoot* rowObject, int /*listKind*/)
{
    return MakeNetworkSignalRow<VSgbGridMSTxRxForVNSignals>(document, adapter, context, rowObject);
}

std::unique_ptr<VSgbGridSignalRxForVNSignals> CreateGridSignalRxForVNSignals(VSgbDatabaseDocument& document, VSignalAd& adapter,
    VDataAdRoot* context, VDataAdRoot* rowObject, int /*listKind*/)
{
    return MakeNetworkSignalRow<VSgbGridSignalRxForVNSignals>(document, adapter, context, rowObject);
}

std::unique_ptr<VSgbGridSignalTxForVNSignals> CreateGridSignalTxForVNSignals(VSgbDatabaseDocument& document, VSignalAd& adapter,
    VDataAdRoot* context, VDataAdRoot* rowObject, int /*listKind*/)
{
    return MakeNetworkSignalRow<VSgbGridSignalTxForVNSignals>(document, adapter, context, rowObject);
}

std::unique_ptr<VSgbGridSignalTxRxForVNSignals> CreateGridSignalTxRxForVNSignals(VSgbDatabaseDocument& document, VSignalAd& adapter,
    VDataAdRoot* context, VDataAdRoot* rowObject, int /*listKind*/)
{
    return MakeNetworkSignalRow<VSgbGridSignalTxRxForVNSignals>(document, adapter, context, rowObject);
}

} // namespace editor
