// The apply steps of the relation list pages, without a window: the difference between a page's list
// of related objects and the stored relations becomes create and delete commands. A listed object
// that matches a stored relation keeps it (also one removed and added again in one opening); the
// first result of 120 or more ends the step, the commands done before it staying done.
#pragma once

#include "editor/validate/validation_result.h"

#include <vector>

namespace editor {

class VControlUnitAd;
class VEnvVarAd;
class VMessageAd;
class VMessageSignalAd;
class VNetworkAd;
class VNodeAd;
class VNodeGroupAd;
class VNodeRxSignalAd;
class VNodeTxMsgAd;
class VSgbDatabaseDocument;
class VSgbDoneCommands;
class VSignalAd;
class VVehicleAd;

// New relations go into doneCommands (the sheet's undo step); the deletions of these steps are
// undo steps of their own, as the list pages of control units, variables and node groups make them.
VValidationResultSet ApplyEnvVarControlUnits(VSgbDatabaseDocument& document, VEnvVarAd& envVar,
    const std::vector<VControlUnitAd*>& units, VSgbDoneCommands* doneCommands);
VValidationResultSet ApplyNodeControlUnits(VSgbDatabaseDocument& document, VNodeAd& node,
    const std::vector<VControlUnitAd*>& units, VSgbDoneCommands* doneCommands);
VValidationResultSet ApplyControlUnitNodes(VSgbDatabaseDocument& document, VControlUnitAd& unit,
    const std::vector<VNodeAd*>& nodes, VSgbDoneCommands* doneCommands);
VValidationResultSet ApplyControlUnitEnvVars(VSgbDatabaseDocument& document, VControlUnitAd& unit,
    const std::vector<VEnvVarAd*>& envVars, VSgbDoneCommands* doneCommands);
VValidationResultSet ApplyNodeGroupNodes(VSgbDatabaseDocument& document, VNodeGroupAd& group,
    const std::vector<VNodeAd*>& nodes, VSgbDoneCommands* doneCommands);

// Creations and deletions both go into doneCommands.
VValidationResultSet ApplyControlUnitVehicles(VSgbDatabaseDocument& document, VControlUnitAd& unit,
    const std::vector<VVehicleAd*>& vehicles, VSgbDoneCommands* doneCommands);
VValidationResultSet ApplyNodeNetworks(VSgbDatabaseDocument& document, VNodeAd& node,
    const std::vector<VNetworkAd*>& networks, VSgbDoneCommands* doneCommands);
/// The node's direct received (rx true) or sent signal links.
VValidationResultSet ApplyNodeSignals(VSgbDatabaseDocument& document, VNodeAd& node, bool rx,
    const std::vector<VSignalAd*>& signals, VSgbDoneCommands* doneCommands);
/// The messages the node sends: with the node/transmitted-message table its relations (a removed one
/// deleted through its row's view, which asks about the node's sent signals of the message), else
/// the messages' transmitter column. A new one is added as the message's transmitter.
VValidationResultSet ApplyNodeTxMessages(VSgbDatabaseDocument& document, VNodeAd& node,
    const std::vector<VMessageAd*>& messages, VSgbDoneCommands* doneCommands);
/// The messages the node sends as ApplyNodeTxMessages sees them, in table (or list) order.
std::vector<VMessageAd*> NodeTxMessages(VSgbDatabaseDocument& document, const VNodeAd& node);
/// The node's receptions of message signals.
VValidationResultSet ApplyNodeMessageSignals(VSgbDatabaseDocument& document, VNodeAd& node,
    const std::vector<VMessageSignalAd*>& messageSignals, VSgbDoneCommands* doneCommands);

/// The transmitters a reception is limited to: per-transmitter rows of transmitters no longer listed
/// are deleted, listed transmitters without a row get one. Every operation runs even after a failed
/// one; all results are collected and returned.
VValidationResultSet ApplyReceptionTransmitters(VSgbDatabaseDocument& document, VNodeRxSignalAd& reception,
    const std::vector<VNodeAd*>& transmitters, VSgbDoneCommands& doneCommands);
/// The receivers of a transmitted message: a removed receiver loses every reception of the message
/// from this transmitter; an added one receives every signal of the message from it (the plain
/// reception created first where missing). Collected as above.
VValidationResultSet ApplyTxMessageReceivers(VSgbDatabaseDocument& document, VNodeTxMsgAd& relation,
    const std::vector<VNodeAd*>& receivers, VSgbDoneCommands& doneCommands);
/// The receivers a transmitted message has now: the receiving nodes of per-transmitter rows of the
/// message with the relation's node as transmitter, each once, in row order.
std::vector<VNodeAd*> TxMessageReceivers(VSgbDatabaseDocument& document, const VNodeTxMsgAd& relation);

} // namespace editor
