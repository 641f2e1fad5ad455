// The validation collectors: per table, the objects of an open database that the filter admits and
// whose own check, together with what only the whole database can see, finds something. Each stores
// the combined result in the object and appends the object to the caller's list, which it never clears.
#pragma once

#include "editor/data/database.h"

#include <vector>

namespace editor {

class VSgbFilter;

std::vector<VAttrDefAd*>& ValidateAttrDefs(
    VSgbDatabase& database, std::vector<VAttrDefAd*>& out, const VSgbFilter& filter);
std::vector<VControlUnitEnvVarAd*>& ValidateControlUnitEnvVars(
    VSgbDatabase& database, std::vector<VControlUnitEnvVarAd*>& out, const VSgbFilter& filter);
std::vector<VControlUnitNodeAd*>& ValidateControlUnitNodes(
    VSgbDatabase& database, std::vector<VControlUnitNodeAd*>& out, const VSgbFilter& filter);
/// Also 88 for a message signal that the control unit's nodes receive more than once.
std::vector<VControlUnitAd*>& ValidateControlUnits(
    VSgbDatabase& database, std::vector<VControlUnitAd*>& out, const VSgbFilter& filter);
std::vector<VEnvVarAd*>& ValidateEnvVars(
    VSgbDatabase& database, std::vector<VEnvVarAd*>& out, const VSgbFilter& filter);
/// Also the byte-border checks the settings ask for (27, 28).
std::vector<VMessageSignalAd*>& ValidateMessageSignals(
    VSgbDatabase& database, std::vector<VMessageSignalAd*>& out, const VSgbFilter& filter);
/// Plug-ins first (event 25), then the message's own check, names, byte-order mix and signal names;
/// per network identifiers used twice (138), frame types (32, without a saving provider) and
/// messages received but sent by no node of the network (35). Every admitted message's result is
/// stored, clean or not.
std::vector<VMessageAd*>& ValidateMessages(
    VSgbDatabase& database, std::vector<VMessageAd*>& out, const VSgbFilter& filter);
std::vector<VNetworkNodeGroupAd*>& ValidateNetworkNodeGroups(
    VSgbDatabase& database, std::vector<VNetworkNodeGroupAd*>& out, const VSgbFilter& filter);
std::vector<VNetworkNodeAd*>& ValidateNetworkNodes(
    VSgbDatabase& database, std::vector<VNetworkNodeAd*>& out, const VSgbFilter& filter);
std::vector<VNetworkAd*>& ValidateNetworks(
    VSgbDatabase& database, std::vector<VNetworkAd*>& out, const VSgbFilter& filter);
std::vector<VNodeGroupNodeAd*>& ValidateNodeGroupNodes(
    VSgbDatabase& database, std::vector<VNodeGroupNodeAd*>& out, const VSgbFilter& filter);
std::vector<VNodeGroupAd*>& ValidateNodeGroups(
    VSgbDatabase& database, std::vector<VNodeGroupAd*>& out, const VSgbFilter& filter);
std::vector<VNodeRxSignalAd*>& ValidateNodeRxSignals(
    VSgbDatabase& database, std::vector<VNodeRxSignalAd*>& out, const VSgbFilter& filter);
/// Also 39 (no message carries the received signal) and, per network, 34 (no node of the network
/// transmits it). Every admitted relation's result is stored.
std::vector<VNodeRxSigAd*>& ValidateNodeRxSigs(
    VSgbDatabase& database, std::vector<VNodeRxSigAd*>& out, const VSgbFilter& filter);
/// Plug-ins first (event 26), then the relation's own check; every admitted result is reset first.
std::vector<VNodeTxMsgAd*>& ValidateNodeTxMsgs(
    VSgbDatabase& database, std::vector<VNodeTxMsgAd*>& out, const VSgbFilter& filter);
/// Also 40 when none of the node's transmitted messages carries the signal.
std::vector<VNodeTxSigAd*>& ValidateNodeTxSigs(
    VSgbDatabase& database, std::vector<VNodeTxSigAd*>& out, const VSgbFilter& filter);
/// Also 87 (a signal name sent twice by the node) and 88 (received from two messages).
std::vector<VNodeAd*>& ValidateNodes(
    VSgbDatabase& database, std::vector<VNodeAd*>& out, const VSgbFilter& filter);
std::vector<VSignalSubsignalAd*>& ValidateSignalSubsignals(
    VSgbDatabase& database, std::vector<VSignalSubsignalAd*>& out, const VSgbFilter& filter);
/// Signal names need not be unique.
std::vector<VSignalAd*>& ValidateSignals(
    VSgbDatabase& database, std::vector<VSignalAd*>& out, const VSgbFilter& filter);
std::vector<VValueDescriptionAd*>& ValidateValueDescriptions(
    VSgbDatabase& database, std::vector<VValueDescriptionAd*>& out, const VSgbFilter& filter);
/// A table's name must be unique among the tables with the same usage text.
std::vector<VValueTableAd*>& ValidateValueTables(
    VSgbDatabase& database, std::vector<VValueTableAd*>& out, const VSgbFilter& filter);
std::vector<VVehicleControlUnitAd*>& ValidateVehicleControlUnits(
    VSgbDatabase& database, std::vector<VVehicleControlUnitAd*>& out, const VSgbFilter& filter);
std::vector<VVehicleNetworkAd*>& ValidateVehicleNetworks(
    VSgbDatabase& database, std::vector<VVehicleNetworkAd*>& out, const VSgbFilter& filter);
std::vector<VVehicleAd*>& ValidateVehicles(
    VSgbDatabase& database, std::vector<VVehicleAd*>& out, const VSgbFilter& filter);

} // namespace editor
