/*
 * Turns the edited lists of the sheets back into stored relation rows. Most functions here hand
 * ApplyList the wanted objects, the stored rows, a test that pairs a row with an object, and two
 * callbacks that create or delete one row; its result goes straight back to the caller. The
 * reception functions at the end do their own comparison instead, because one reception can own
 * several rows, one per transmitter plus base rows. They delete before they create, match by
 * database key, and carry on after a failed step while gathering the results.
 */
#include "editor/nodesheets/relation_lists.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/data/database.h"
#include "editor/nodesheets/internal/apply_list.h"
#include "editor/shell/assertion.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/node_rx_signal_views.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/viewdata/node_views.h"

#include <algorithm>

namespace editor {

using nodesheets_detail::ApplyList;

// The rows are read from the variable's side, so the test compares only the control unit end; the
// variable end is already fixed by the query. Creation still passes the control unit first, as in
// ApplyControlUnitEnvVars, so both directions yield the same kind of row.
VValidationResultSet ApplyEnvVarControlUnits(VSgbDatabaseDocument& document, VEnvVarAd& envVar,
    const std::vector<VControlUnitAd*>& units, VSgbDoneCommands* doneCommands)
{
    std::vector<VControlUnitEnvVarAd*> stored;
    document.GetDatabase().CollectEnvVarControlUnitRels(envVar, stored);
    return ApplyList(
        document, units, stored,
        [](VControlUnitEnvVarAd& r, VControlUnitAd& u) { return r.GetControlUnitAd().IsEqual(u); },
        [&](VControlUnitAd& u) {
            VControlUnitEnvVarAd* created = nullptr;
            return document.CreateDataAd(u, envVar, created, doneCommands);
        },
        [&](VControlUnitEnvVarAd& r) { return document.DeleteDataAd(r, nullptr); });
}

// Edits the same VControlUnitNodeAd rows as ApplyControlUnitNodes, seen from the node. A change to
// how these rows are created or deleted has to be made in both functions.
VValidationResultSet ApplyNodeControlUnits(VSgbDatabaseDocument& document, VNodeAd& node,
    const std::vector<VControlUnitAd*>& units, VSgbDoneCommands* doneCommands)
{
    return ApplyList(
        document, units, document.GetDatabase().CollectRelationsReferring(node),
        [](VControlUnitNodeAd& r, VControlUnitAd& u) { return r.GetControlUnitAd().IsEqual(u); },
        [&](VControlUnitAd& u) {
            VControlUnitNodeAd* created = nullptr;
            return document.CreateDataAd(u, node, created, doneCommands);
        },
        [&](VControlUnitNodeAd& r) { return document.DeleteDataAd(r, nullptr); });
}

VValidationResultSet ApplyControlUnitNodes(VSgbDatabaseDocument& document, VControlUnitAd& unit,
    const std::vector<VNodeAd*>& nodes, VSgbDoneCommands* doneCommands)
{
    return ApplyList(
        document, nodes, document.GetDatabase().CollectRelationsOf(unit),
        [](VControlUnitNodeAd& r, VNodeAd& n) { return r.GetNodeAd().IsEqual(n); },
        [&](VNodeAd& n) {
            // The type of this pointer takes part in choosing the CreateDataAd overload, since it
            // binds by reference. The pointer it receives is not used afterwards; only the result
            // is returned.
            VControlUnitNodeAd* created = nullptr;
            return document.CreateDataAd(unit, n, created, doneCommands);
        },
        [&](VControlUnitNodeAd& r) { return document.DeleteDataAd(r, nullptr); });
}

VValidationResultSet ApplyControlUnitEnvVars(VSgbDatabaseDocument& document, VControlUnitAd& unit,
    const std::vector<VEnvVarAd*>& envVars, VSgbDoneCommands* doneCommands)
{
    std::vector<VControlUnitEnvVarAd*> stored;
    document.GetDatabase().CollectControlUnitEnvVars(unit, stored);
    return ApplyList(
        document, envVars, stored,
        [](VControlUnitEnvVarAd& r, VEnvVarAd& v) { return r.GetEnvVarAd().IsEqual(v); },
        [&](VEnvVarAd& v) {
            VControlUnitEnvVarAd* created = nullptr;
            return document.CreateDataAd(unit, v, created, doneCommands);
        },
        [&](VControlUnitEnvVarAd& r) { return document.DeleteDataAd(r, nullptr); });
}

// Works on the link rows owned by the group, so a node taken off the list loses its
// VNodeGroupNodeAd row and the node object itself is not passed to the delete.
VValidationResultSet ApplyNodeGroupNodes(VSgbDatabaseDocument& document, VNodeGroupAd& group,
    const std::vector<VNodeAd*>& nodes, VSgbDoneCommands* doneCommands)
{
    return ApplyList(
        document, nodes, document.GetDatabase().CollectByOwner(group),
        [](VNodeGroupNodeAd& r, VNodeAd& n) { return r.GetNodeAd().IsEqual(n); },
        [&](VNodeAd& n) {
            VNodeGroupNodeAd* created = nullptr;
            return document.CreateDataAd(group, n, created, doneCommands);
        },
        [&](VNodeGroupNodeAd& r) { return document.DeleteDataAd(r, nullptr); });
}

// The vehicle is the first end of this relation and the control unit the second, so creation
// passes v before unit although the list is edited from the unit's side.
VValidationResultSet ApplyControlUnitVehicles(VSgbDatabaseDocument& document, VControlUnitAd& unit,
    const std::vector<VVehicleAd*>& vehicles, VSgbDoneCommands* doneCommands)
{
    return ApplyList(
        document, vehicles, document.GetDatabase().CollectVehicleControlUnitsOfControlUnit(unit),
        [](VVehicleControlUnitAd& r, VVehicleAd& v) { return r.GetVehicleAd().IsEqual(v); },
        [&](VVehicleAd& v) {
            VVehicleControlUnitAd* created = nullptr;
            return document.CreateDataAd(v, unit, created, doneCommands);
        },
        [&](VVehicleControlUnitAd& r) { return document.DeleteDataAd(r, doneCommands); });
}

VValidationResultSet ApplyNodeNetworks(VSgbDatabaseDocument& document, VNodeAd& node,
    const std::vector<VNetworkAd*>& networks, VSgbDoneCommands* doneCommands)
{
    // Buffer for the query. It is declared outside the call so that it lives until ApplyList has
    // returned.
    std::vector<VNetworkNodeAd*> work;
    return ApplyList(
        document, networks, document.GetDatabase().CollectNetworkNodesOf(node, work),
        [](VNetworkNodeAd& r, VNetworkAd& n) { return r.GetNetworkAd().IsEqual(n); },
        [&](VNetworkAd& n) {
            VNetworkNodeAd* created = nullptr;
            return document.CreateDataAd(n, node, created, doneCommands);
        },
        [&](VNetworkNodeAd& r) { return document.DeleteDataAd(r, doneCommands); });
}

namespace {

// Shared by the received and the sent signal links, which differ only in Relation. The cast from
// GetSecondAd is unchecked, so Relation must be a type whose second end is a signal; any other
// type would compile and then misbehave.
template <typename Relation>
VValidationResultSet applyDirectSignals(VSgbDatabaseDocument& document, VNodeAd& node,
    std::vector<Relation*> stored, const std::vector<VSignalAd*>& signals, VSgbDoneCommands* doneCommands)
{
    return ApplyList(
        document, signals, std::move(stored),
        [](Relation& r, VSignalAd& s) { return static_cast<VSignalAd&>(*r.GetSecondAd()).IsEqual(s); },
        [&](VSignalAd& s) {
            // The other arguments are the same for both kinds of link, so this pointer's type
            // alone decides whether a received or a sent link is created.
            Relation* created = nullptr;
            return document.CreateDataAd(node, s, created, doneCommands);
        },
        [&](Relation& r) { return document.DeleteDataAd(r, doneCommands); });
}

} // namespace

VValidationResultSet ApplyNodeSignals(VSgbDatabaseDocument& document, VNodeAd& node, bool rx,
    const std::vector<VSignalAd*>& signals, VSgbDoneCommands* doneCommands)
{
    VSgbDatabase& database = document.GetDatabase();
    // The flag only picks the query. The element type of the query's result then fixes Relation,
    // and with it the kind of row that gets created.
    if (rx)
        return applyDirectSignals(
            document, node, database.CollectNodeRxSigsMatching(node), signals, doneCommands);
    return applyDirectSignals(
        document, node, database.CollectNodeTxSigsMatching(node), signals, doneCommands);
}

// Hides the two ways a database can record senders: rows of the node-message table where it has
// one, otherwise the message's owner node. ApplyNodeTxMessages takes its stored side from here, so
// its removal step has to branch on the same HasNodeTxMsgTable test.
std::vector<VMessageAd*> NodeTxMessages(VSgbDatabaseDocument& document, const VNodeAd& node)
{
    VSgbDatabase& database = document.GetDatabase();
    std::vector<VMessageAd*> messages;
    if (database.HasNodeTxMsgTable()) {
        std::vector<VNodeTxMsgAd*> relations;
        for (VNodeTxMsgAd* r : database.CollectNodeTxMsgsOfNode(node, relations))
            messages.push_back(&r->GetMessageAd());
    } else {
        database.CollectMessagesTransmittedByOwnerNode(node, messages);
    }
    return messages;
}

// The stored side consists of messages rather than relation rows, because without the node-message
// table there is no row to list. Both callbacks therefore receive a message and go through its
// view, and removal has to look up the row itself.
VValidationResultSet ApplyNodeTxMessages(VSgbDatabaseDocument& document, VNodeAd& node,
    const std::vector<VMessageAd*>& messages, VSgbDoneCommands* doneCommands)
{
    VSgbDatabase& database = document.GetDatabase();
    return ApplyList(
        document, messages, NodeTxMessages(document, node),
        [](VMessageAd& stored, VMessageAd& listed) { return stored.IsEqual(listed); },
        [&](VMessageAd& m) {
            VSgbViewNode nodeView(node, document, 30);
            return VSgbViewMessage(m, document, 30).AddTransmitterNode(nodeView, doneCommands);
        },
        [&](VMessageAd& m) {
            // Without the table there is no relation to find, so the transmitter is cleared on the
            // message itself. This test must come before the lookup below.
            if (!database.HasNodeTxMsgTable())
                return VSgbViewMessage(m, document, 30).RemoveTransmitter(doneCommands);
            VNodeTxMsgAd* relation = database.FindRelationByIds(node, m);
            SgbAssert(relation != nullptr, "pNodeTxMsg", "Dialogs\\SgbMessageListDialog", 200);
            // A row that cannot be found yields an empty result, so the removal adds no message of
            // its own.
            if (!relation)
                return VValidationResultSet();
            return VSgbViewNodeTxMsg(*relation, document, 30).Delete(doneCommands);
        });
}

VValidationResultSet ApplyNodeMessageSignals(VSgbDatabaseDocument& document, VNodeAd& node,
    const std::vector<VMessageSignalAd*>& messageSignals, VSgbDoneCommands* doneCommands)
{
    // One view of the node serves all additions; the callback captures it by reference, so it must
    // outlive the ApplyList call. The message signal and reception views are built per item.
    VSgbViewNode nodeView(node, document, 30);
    return ApplyList(
        document, messageSignals, document.GetDatabase().CollectNodeRxSignalsOfNode(node),
        [](VNodeRxSignalAd& r, VMessageSignalAd& m) { return r.GetMessageSignalAd().IsEqual(m); },
        [&](VMessageSignalAd& m) {
            VSgbViewMessageSignal view(m, document, 14, 30);
            return view.AddReceiverNode(nodeView, doneCommands);
        },
        [&](VNodeRxSignalAd& r) {
            VSgbViewNodeRxSignal view(r, document, 30);
            return view.Delete(doneCommands);
        });
}

namespace {

// Base rows carry one of two reserved ids in place of a transmitter. Callers must filter these out
// before treating the key as that of a node.
bool isTransmitterKey(const VSgbKey& key)
{
    return key.id != VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithoutTxNodes
        && key.id != VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithTxNodes;
}

// Leaves out the transmitter on purpose: a reception is identified by receiver, message and
// signal, so rows for transmitters A and B of the same reception both match.
bool sameReceptionKeys(
    const VNodeRxSignalAd& a, const VSgbKey& node, const VSgbKey& message, const VSgbKey& signal)
{
    return a.GetNodeKey() == node && a.GetMessageKey() == message && a.GetSignalKey() == signal;
}

// The per-transmitter rows (and base rows kept in the same list) of one reception.
std::vector<VNodeRxSignalAd*> receptionRows(VSgbDatabase& database, const VNodeRxSignalAd& reception)
{
    // The matches are gathered in a separate vector, so a caller can delete rows while looping
    // without disturbing a walk over the database's own list.
    std::vector<VNodeRxSignalAd*> rows;
    for (VNodeRxSignalAd* row : database.GetNodeRxSignalSubObjList())
        if (sameReceptionKeys(
                *row, reception.GetNodeKey(), reception.GetMessageKey(), reception.GetSignalKey()))
            rows.push_back(row);
    return rows;
}

// Compares database keys, not pointers. Entries must not be null, and an empty list contains no
// key.
bool listsKey(const std::vector<VNodeAd*>& nodes, const VSgbKey& key)
{
    return std::any_of(nodes.begin(), nodes.end(), [&](const VNodeAd* n) { return *n->GetDbID() == key; });
}

} // namespace

// Brings the per-transmitter rows of one reception in line with the wanted transmitters. With rows
// for A, B and a base row, and B and C wanted, A's row is deleted, the base row and B's row stay,
// and C gets a new row. An empty list removes each row that has a real transmitter and leaves the
// base rows.
VValidationResultSet ApplyReceptionTransmitters(VSgbDatabaseDocument& document, VNodeRxSignalAd& reception,
    const std::vector<VNodeAd*>& transmitters, VSgbDoneCommands& doneCommands)
{
    VSgbDatabase& database = document.GetDatabase();
    VValidationResultSet result;
    for (VNodeRxSignalAd* row : receptionRows(database, reception)) {
        const VSgbKey& tx = row->GetTxNodeDbID();
        if (listsKey(transmitters, tx) || !isTransmitterKey(tx))
            continue;
        VNodeAd* txNode = database.FindNodeByKey(tx);
        SgbAssert(txNode != nullptr, "txNode != 0", "Dialogs\\SgbNodeRxSignalSheet", 420);
        result.Append(document.DeleteDataAd(*row, *txNode, &doneCommands));
    }
    // Read again because the first loop may have deleted rows, which would leave pointers from the
    // earlier read stale. It is not refreshed while creating, so a row added below is not seen by
    // later passes.
    const std::vector<VNodeRxSignalAd*> rows = receptionRows(database, reception);
    for (VNodeAd* transmitter : transmitters) {
        const bool hasRow = std::any_of(rows.begin(), rows.end(),
            [&](const VNodeRxSignalAd* r) { return r->GetTxNodeDbID() == *transmitter->GetDbID(); });
        if (hasRow)
            continue;
        VNodeRxSignalAd* created = nullptr;
        result.Append(document.CreateDataAd(
            *transmitter, reception.GetNodeAd(), reception.GetMessageSignalAd(), created, &doneCommands));
    }
    return result;
}

// Derives the receivers from the per-transmitter rows that carry the relation's message and
// sending node. Base rows drop out because their transmitter key is a reserved id, not this node's
// key.
std::vector<VNodeAd*> TxMessageReceivers(VSgbDatabaseDocument& document, const VNodeTxMsgAd& relation)
{
    VSgbDatabase& database = document.GetDatabase();
    std::vector<VNodeAd*> receivers;
    for (VNodeRxSignalAd* row : database.GetNodeRxSignalSubObjList()) {
        if (!(row->GetMessageKey() == relation.GetMessageKey())
            || !(row->GetTxNodeDbID() == relation.GetNodeKey()))
            continue;
        VNodeAd* receiver = database.FindNodeByKey(row->GetNodeKey());
        // There is one row per received signal, so a node that hears three signals of the message
        // turns up three times but is listed once. Rows whose receiver cannot be found are
        // skipped.
        if (receiver && std::find(receivers.begin(), receivers.end(), receiver) == receivers.end())
            receivers.push_back(receiver);
    }
    return receivers;
}

// Works per receiver, not per signal. If R1 and R2 were receivers and R2 and R3 are wanted, R1's
// rows from this transmitter are deleted, R2 is left as it is even if it hears only some of the
// signals, and R3 is linked to every signal of the message.
VValidationResultSet ApplyTxMessageReceivers(VSgbDatabaseDocument& document, VNodeTxMsgAd& relation,
    const std::vector<VNodeAd*>& receivers, VSgbDoneCommands& doneCommands)
{
    VSgbDatabase& database = document.GetDatabase();
    VNodeAd& transmitter = relation.GetNodeAd();
    VMessageAd& message = relation.GetMessageAd();
    // Taken before anything changes, and used by both loops: to find receivers that were dropped
    // and to recognise those that are new.
    const std::vector<VNodeAd*> previous = TxMessageReceivers(document, relation);
    VValidationResultSet result;
    for (VNodeAd* receiver : previous) {
        SgbAssert(receiver != nullptr, "pRxNode", "Dialogs\\SgbNodeRxSignalSheet", 520);
        if (listsKey(receivers, *receiver->GetDbID()))
            continue;
        std::vector<VNodeRxSignalAd*> rows;
        database.CollectRxSignalsFromTxNode(*receiver, message, transmitter, rows);
        for (VNodeRxSignalAd* row : rows)
            result.Append(document.DeleteDataAd(*row, transmitter, &doneCommands));
    }
    std::vector<VMessageSignalAd*> messageSignals;
    database.CollectSignalsOfMessage(message, messageSignals);
    for (VNodeAd* receiver : receivers) {
        SgbAssert(receiver != nullptr, "pRxNode", "Dialogs\\SgbNodeRxSignalSheet", 540);
        if (listsKey(previous, *receiver->GetDbID()))
            continue;
        for (VMessageSignalAd* messageSignal : messageSignals) {
            SgbAssert(messageSignal != nullptr, "pMsgSig", "Dialogs\\SgbNodeRxSignalSheet", 545);
            const VSgbKey& node = *receiver->GetDbID();
            const VSgbKey& signal = *messageSignal->GetSignalAd().GetDbID();
            const auto& bases = database.GetNodeRxSignalList();
            // The receiver may already have a base row for this signal, for instance because it
            // hears it from another transmitter, and a second one must not be added. Base rows are
            // looked up in GetNodeRxSignalList, whereas the per-transmitter rows are read from
            // GetNodeRxSignalSubObjList.
            const bool hasBase = std::any_of(bases.begin(), bases.end(), [&](const VNodeRxSignalAd* r) {
                return sameReceptionKeys(*r, node, *message.GetDbID(), signal);
            });
            if (!hasBase) {
                VNodeRxSignalAd* created = nullptr;
                result.Append(
                    document.CreateDataAd(*receiver, *messageSignal, false, created, &doneCommands));
            }
            // Added for each signal whether or not the base row was already there. For a new
            // receiver of a message with two signals and no base rows yet, the loop makes four
            // create calls, two per signal.
            VNodeRxSignalAd* created = nullptr;
            result.Append(
                document.CreateDataAd(transmitter, *receiver, *messageSignal, created, &doneCommands));
        }
    }
    return result;
}

} // namespace editor
