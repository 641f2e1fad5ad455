// The grid creators: one per grid class, in the shape the explorer's lists hold as row callbacks
// (document, adapter, list kind). Every grid is built at list kind 30 whatever the list passes; the
// caller owns the row. A constructor that throws leaves nothing behind.
#pragma once

#include <memory>

namespace editor {

class VSgbDatabaseDocument;
class VAttrDefAd;
class VControlUnitAd;
class VNetworkAd;
class VSignalAd;
class VSignalSubsignalAd;
class VNetworkNodeAd;
class VControlUnitNodeAd;
class VControlUnitEnvVarAd;
class VNodeAd;
class VEnvVarAd;
class VGatewaySignalAd;
class VMessageAd;
class VMessageSignalAd;
class VNodeTxMsgAd;
class VSgbRowsetNodeRxSig;
class VSgbRowsetNodeTxSig;
template <typename Rowset, int N> class VNodeSigAd;
using VNodeRxSigAd = VNodeSigAd<VSgbRowsetNodeRxSig, 33>;
using VNodeTxSigAd = VNodeSigAd<VSgbRowsetNodeTxSig, 34>;
class VNodeRxSignalAd;
class VVirtNodeRxSignalAd;
class VVirtMessageSignalAd;
class VDataAdRoot;
class VValueTableAd;
class VValueDescriptionAd;
class VVehicleAd;
class VVehicleControlUnitAd;
class VVehicleNetworkAd;
class VNodeGroupAd;
class VNodeGroupNodeAd;
class VNetworkNodeGroupAd;
class VVehicleControlUnitAd;
class VVehicleNetworkAd;
struct VSgbVehicleGatewaySignalRecord;
class VSgbGridAttrDef;
class VSgbGridControlUnit;
class VSgbGridNetwork;
class VSgbGridSignal;
class VSgbGridSignalSubsignal;
class VSgbGridNetworkNode;
class VSgbGridControlUnitNode;
class VSgbGridNode;
class VSgbGridControlUnitEnvVar;
class VSgbGridEnvVar;
class VSgbGridGatewaySignal;
class VSgbGridVehicleGatewaySignal;
class VSgbGridEcuNodeForEcu;
class VSgbGridEcuEnvVarForEcuEnvVars;
class VSgbGridEnvVarForEnvVars;
class VSgbGridMessage;
class VSgbGridMessageSignal;
class VSgbGridMessageSignalTx;
class VSgbGridNodeTxMsg;
class VSgbGridNodeRxSig;
class VSgbGridNodeTxSig;
class VSgbGridNodeRxSigUnmapped;
class VSgbGridNodeTxSigUnmapped;
class VSgbGridNodeRxSignal;
class VSgbGridMessageSignalTxForNode;
class VSgbGridNodeRxMessageSignalForNode;
class VSgbGridNodeRxSigForNode;
class VSgbGridNodeTxSigForNode;
class VSgbGridNodeRxMessageSignalForNodeRxMessageSignals;
class VSgbGridVirtNodeRxMessageSignalForNodeRxMessageSignals;
class VSgbGridMessageSignalTxForNodeTxSignals;
class VSgbGridNodeRxSigForNodeRxSigs;
class VSgbGridNodeTxSigForNodeTxSigs;
class VSgbGridMessageSignalForMessage;
class VSgbGridVirtMessageSignalForMessage;
class VSgbGridNetworkNodeForNetwork;
class VSgbGridNodeForNetwork;
class VSgbGridMessageForNetworkTxMessages;
class VSgbGridNodeTxMsgForNetworkTxMessages;
class VSgbGridMessageForNodeTxMessages;
class VSgbGridValueTable;
class VSgbGridValueDescription;
class VSgbGridVehicle;
class VSgbGridVehicleControlUnit;
class VSgbGridVehicleNetwork;
class VSgbGridNodeGroup;
class VSgbGridNodeGroupNode;
class VSgbGridNetworkNodeGroup;
class VSgbGridEcuNodeForVehicleEcu;
class VSgbGridNetworkNodeForVehicleNetwork;
class VSgbGridNodeForVehicleNetwork;
class VSgbGridVehicleNetworkForVehicleNetworks;
class VSgbGridVehicleEcuForVehicleGateways;
class VSgbGridMessageForVehicleNetworkTxMessages;
class VSgbGridNodeTxMsgForVehicleNetworkTxMessages;
class VSgbGridNodeTxMsgForNodeTxMessages;
class VSgbGridMSRxForNetworkSignals;
class VSgbGridMSTxForNetworkSignals;
class VSgbGridMSTxRxForNetworkSignals;
class VSgbGridSignalRxForNetworkSignals;
class VSgbGridSignalTxForNetworkSignals;
class VSgbGridSignalTxRxForNetworkSignals;
class VSgbGridMSRxForVNSignals;
class VSgbGridMSTxForVNSignals;
class VSgbGridMSTxRxForVNSignals;
class VSgbGridSignalRxForVNSignals;
class VSgbGridSignalTxForVNSignals;
class VSgbGridSignalTxRxForVNSignals;

std::unique_ptr<VSgbGridAttrDef> CreateGridAttrDef(VSgbDatabaseDocument& document, VAttrDefAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridControlUnit> CreateGridControlUnit(
    VSgbDatabaseDocument& document, VControlUnitAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridNetwork> CreateGridNetwork(VSgbDatabaseDocument& document, VNetworkAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridSignal> CreateGridSignal(VSgbDatabaseDocument& document, VSignalAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridSignalSubsignal> CreateGridSignalSubsignal(
    VSgbDatabaseDocument& document, VSignalSubsignalAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridNetworkNode> CreateGridNetworkNode(VSgbDatabaseDocument& document, VNetworkNodeAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridControlUnitNode> CreateGridControlUnitNode(
    VSgbDatabaseDocument& document, VControlUnitNodeAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridNode> CreateGridNode(VSgbDatabaseDocument& document, VNodeAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridControlUnitEnvVar> CreateGridControlUnitEnvVar(
    VSgbDatabaseDocument& document, VControlUnitEnvVarAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridEnvVar> CreateGridEnvVar(VSgbDatabaseDocument& document, VEnvVarAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridGatewaySignal> CreateGridGatewaySignal(
    VSgbDatabaseDocument& document, VGatewaySignalAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridVehicleGatewaySignal> CreateGridVehicleGatewaySignal(
    VSgbDatabaseDocument& document, const VSgbVehicleGatewaySignalRecord& record, int listKind = 30);
std::unique_ptr<VSgbGridEcuNodeForEcu> CreateGridEcuNodeForEcu(
    VSgbDatabaseDocument& document, VControlUnitNodeAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridEcuEnvVarForEcuEnvVars> CreateGridEcuEnvVarForEcuEnvVars(
    VSgbDatabaseDocument& document, VControlUnitEnvVarAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridEnvVarForEnvVars> CreateGridEnvVarForEnvVars(
    VSgbDatabaseDocument& document, VEnvVarAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridMessage> CreateGridMessage(VSgbDatabaseDocument& document, VMessageAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridMessageSignal> CreateGridMessageSignal(
    VSgbDatabaseDocument& document, VMessageSignalAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridMessageSignalTx> CreateGridMessageSignalTx(
    VSgbDatabaseDocument& document, VMessageSignalAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridNodeTxMsg> CreateGridNodeTxMsg(VSgbDatabaseDocument& document, VNodeTxMsgAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridNodeRxSig> CreateGridNodeRxSig(VSgbDatabaseDocument& document, VNodeRxSigAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridNodeTxSig> CreateGridNodeTxSig(VSgbDatabaseDocument& document, VNodeTxSigAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridNodeRxSigUnmapped> CreateGridNodeRxSigUnmapped(
    VSgbDatabaseDocument& document, VNodeRxSigAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridNodeTxSigUnmapped> CreateGridNodeTxSigUnmapped(
    VSgbDatabaseDocument& document, VNodeTxSigAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridNodeRxSignal> CreateGridNodeRxSignal(
    VSgbDatabaseDocument& document, VNodeRxSignalAd& adapter, int listKind = 30);
// The rows of a node's signal lists; node is the node whose list it is (not owned).
std::unique_ptr<VSgbGridMessageSignalTxForNode> CreateGridMessageSignalTxForNode(
    VSgbDatabaseDocument& document, VMessageSignalAd& adapter, VNodeAd& node, int listKind = 30);
std::unique_ptr<VSgbGridNodeRxMessageSignalForNode> CreateGridNodeRxMessageSignalForNode(
    VSgbDatabaseDocument& document, VNodeRxSignalAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridNodeRxSigForNode> CreateGridNodeRxSigForNode(
    VSgbDatabaseDocument& document, VNodeRxSigAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridNodeTxSigForNode> CreateGridNodeTxSigForNode(
    VSgbDatabaseDocument& document, VNodeTxSigAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridNodeRxMessageSignalForNodeRxMessageSignals> CreateGridNodeRxMessageSignalForNodeRxMessageSignals(
    VSgbDatabaseDocument& document, VNodeRxSignalAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridVirtNodeRxMessageSignalForNodeRxMessageSignals> CreateGridVirtNodeRxMessageSignalForNodeRxMessageSignals(
    VSgbDatabaseDocument& document, VVirtNodeRxSignalAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridMessageSignalTxForNodeTxSignals> CreateGridMessageSignalTxForNodeTxSignals(
    VSgbDatabaseDocument& document, VMessageSignalAd& adapter, VNodeAd& node, int listKind = 30);
std::unique_ptr<VSgbGridNodeRxSigForNodeRxSigs> CreateGridNodeRxSigForNodeRxSigs(
    VSgbDatabaseDocument& document, VNodeRxSigAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridNodeTxSigForNodeTxSigs> CreateGridNodeTxSigForNodeTxSigs(
    VSgbDatabaseDocument& document, VNodeTxSigAd& adapter, int listKind = 30);
/// Over a substitute message signal (VMessageSignalAdSubst) the substitute's row.
std::unique_ptr<VSgbGridMessageSignalForMessage> CreateGridMessageSignalForMessage(
    VSgbDatabaseDocument& document, VMessageSignalAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridVirtMessageSignalForMessage> CreateGridVirtMessageSignalForMessage(
    VSgbDatabaseDocument& document, VVirtMessageSignalAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridNetworkNodeForNetwork> CreateGridNetworkNodeForNetwork(
    VSgbDatabaseDocument& document, VNetworkNodeAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridNodeForNetwork> CreateGridNodeForNetwork(VSgbDatabaseDocument& document, VNodeAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridMessageForNetworkTxMessages> CreateGridMessageForNetworkTxMessages(
    VSgbDatabaseDocument& document, VMessageAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridNodeTxMsgForNetworkTxMessages> CreateGridNodeTxMsgForNetworkTxMessages(
    VSgbDatabaseDocument& document, VNodeTxMsgAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridMessageForNodeTxMessages> CreateGridMessageForNodeTxMessages(
    VSgbDatabaseDocument& document, VMessageAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridNodeTxMsgForNodeTxMessages> CreateGridNodeTxMsgForNodeTxMessages(
    VSgbDatabaseDocument& document, VNodeTxMsgAd& adapter, int listKind = 30);

std::unique_ptr<VSgbGridValueTable> CreateGridValueTable(VSgbDatabaseDocument& document, VValueTableAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridValueDescription> CreateGridValueDescription(VSgbDatabaseDocument& document, VValueDescriptionAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridVehicle> CreateGridVehicle(VSgbDatabaseDocument& document, VVehicleAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridVehicleControlUnit> CreateGridVehicleControlUnit(VSgbDatabaseDocument& document, VVehicleControlUnitAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridVehicleNetwork> CreateGridVehicleNetwork(VSgbDatabaseDocument& document, VVehicleNetworkAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridNodeGroup> CreateGridNodeGroup(VSgbDatabaseDocument& document, VNodeGroupAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridNodeGroupNode> CreateGridNodeGroupNode(VSgbDatabaseDocument& document, VNodeGroupNodeAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridNetworkNodeGroup> CreateGridNetworkNodeGroup(VSgbDatabaseDocument& document, VNetworkNodeGroupAd& adapter, int listKind = 30);

// The rows of a vehicle's lists, with the vehicle relation of the list (not owned; it outlives the row).
std::unique_ptr<VSgbGridEcuNodeForVehicleEcu> CreateGridEcuNodeForVehicleEcu(
    VSgbDatabaseDocument& document, VControlUnitNodeAd& adapter, VVehicleControlUnitAd& vehicleEcu, int listKind = 30);
std::unique_ptr<VSgbGridNetworkNodeForVehicleNetwork> CreateGridNetworkNodeForVehicleNetwork(
    VSgbDatabaseDocument& document, VNetworkNodeAd& adapter, VVehicleNetworkAd& vehicleNetwork, int listKind = 30);
std::unique_ptr<VSgbGridNodeForVehicleNetwork> CreateGridNodeForVehicleNetwork(
    VSgbDatabaseDocument& document, VNodeAd& adapter, VVehicleNetworkAd& vehicleNetwork, int listKind = 30);
std::unique_ptr<VSgbGridVehicleNetworkForVehicleNetworks> CreateGridVehicleNetworkForVehicleNetworks(
    VSgbDatabaseDocument& document, VVehicleNetworkAd& adapter, int listKind = 30);
std::unique_ptr<VSgbGridVehicleEcuForVehicleGateways> CreateGridVehicleEcuForVehicleGateways(
    VSgbDatabaseDocument& document, VVehicleControlUnitAd& adapter, VVehicleAd& vehicle, int listKind = 30);
/// branch: the vehicle network's transmitted-messages branch the list shows (not owned).
std::unique_ptr<VSgbGridMessageForVehicleNetworkTxMessages> CreateGridMessageForVehicleNetworkTxMessages(
    VSgbDatabaseDocument& document, VMessageAd& adapter, VDataAdRoot& branch, int listKind = 30);
std::unique_ptr<VSgbGridNodeTxMsgForVehicleNetworkTxMessages> CreateGridNodeTxMsgForVehicleNetworkTxMessages(
    VSgbDatabaseDocument& document, VNodeTxMsgAd& adapter, VDataAdRoot& branch, int listKind = 30);

// The rows of a network's signal list, with the list's context (the network) and the object the row
// stands for (the message signal, the signal, or the node/transmitted-signal relation of a sent
// signal); neither is owned.
std::unique_ptr<VSgbGridMSRxForNetworkSignals> CreateGridMSRxForNetworkSignals(VSgbDatabaseDocument& document,
    VMessageSignalAd& adapter, VDataAdRoot* context, VDataAdRoot* rowObject, int listKind = 30);
std::unique_ptr<VSgbGridMSTxForNetworkSignals> CreateGridMSTxForNetworkSignals(VSgbDatabaseDocument& document,
    VMessageSignalAd& adapter, VDataAdRoot* context, VDataAdRoot* rowObject, int listKind = 30);
std::unique_ptr<VSgbGridMSTxRxForNetworkSignals> CreateGridMSTxRxForNetworkSignals(VSgbDatabaseDocument& document,
    VMessageSignalAd& adapter, VDataAdRoot* context, VDataAdRoot* rowObject, int listKind = 30);
std::unique_ptr<VSgbGridSignalRxForNetworkSignals> CreateGridSignalRxForNetworkSignals(VSgbDatabaseDocument& document,
    VSignalAd& adapter, VDataAdRoot* context, VDataAdRoot* rowObject, int listKind = 30);
std::unique_ptr<VSgbGridSignalTxForNetworkSignals> CreateGridSignalTxForNetworkSignals(VSgbDatabaseDocument& document,
    VSignalAd& adapter, VDataAdRoot* context, VDataAdRoot* rowObject, int listKind = 30);
std::unique_ptr<VSgbGridSignalTxRxForNetworkSignals> CreateGridSignalTxRxForNetworkSignals(VSgbDatabaseDocument& document,
    VSignalAd& adapter, VDataAdRoot* context, VDataAdRoot* rowObject, int listKind = 30);

// The rows of a vehicle network's signal list: the context is the vehicle/network relation.
std::unique_ptr<VSgbGridMSRxForVNSignals> CreateGridMSRxForVNSignals(VSgbDatabaseDocument& document, VMessageSignalAd& adapter,
    VDataAdRoot* context, VDataAdRoot* rowObject, int listKind = 30);
std::unique_ptr<VSgbGridMSTxForVNSignals> CreateGridMSTxForVNSignals(VSgbDatabaseDocument& document, VMessageSignalAd& adapter,
    VDataAdRoot* context, VDataAdRoot* rowObject, int listKind = 30);
std::unique_ptr<VSgbGridMSTxRxForVNSignals> CreateGridMSTxRxForVNSignals(VSgbDatabaseDocument& document, VMessageSignalAd& adapter,
    VDataAdRoot* context, VDataAdRoot* rowObject, int listKind = 30);
std::unique_ptr<VSgbGridSignalRxForVNSignals> CreateGridSignalRxForVNSignals(VSgbDatabaseDocument& document, VSignalAd& adapter,
    VDataAdRoot* context, VDataAdRoot* rowObject, int listKind = 30);
std::unique_ptr<VSgbGridSignalTxForVNSignals> CreateGridSignalTxForVNSignals(VSgbDatabaseDocument& document, VSignalAd& adapter,
    VDataAdRoot* context, VDataAdRoot* rowObject, int listKind = 30);
std::unique_ptr<VSgbGridSignalTxRxForVNSignals> CreateGridSignalTxRxForVNSignals(VSgbDatabaseDocument& document, VSignalAd& adapter,
    VDataAdRoot* context, VDataAdRoot* rowObject, int listKind = 30);

} // namespace editor
