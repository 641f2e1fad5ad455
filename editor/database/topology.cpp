// The open database's relation queries: which objects a relation list ties to one end, the message
// signals a node sends or receives, gateway routes, group members, free message identifiers.
// Single results are the first match in list order; collections append in list order.
#include "editor/data/database.h"
#include "editor/database/internal/first_of.h"
#include "editor/database/internal/key_groups.h"
#include "editor/database/internal/pending_receptions.h"
#include "editor/database/internal/source_name.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/shell/assertion.h"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace editor {

namespace {


using detail::FirstOf;

// Entries already in out stay in place and matches go after them, so callers can fill one vector
// through several calls. Nothing is cleared and no duplicate is removed. The map runs only on
// entries that pass the test, and each list entry is dereferenced before the test, so the list
// must hold no null pointer. Returning out itself lets a collector end in a single return
// statement.
template <typename Ad, typename Out, typename Pred, typename Map>
std::vector<Out*>& AppendIf(const VSgbDataAdList<Ad>& list, std::vector<Out*>& out, Pred&& pred, Map&& map)
{
    // The list is read while out grows, so out must be a separate container. The walk keeps list
    // order, which fixes the order of the results.
    for (Ad* ad : list)
        if (pred(*ad))
            out.push_back(map(*ad));
    return out;
}

// The form without a map collects the relations themselves: it passes a map that takes the address
// of each match. Overload choice rests on the argument count, three here and four above.
template <typename Ad, typename Pred>
std::vector<Ad*>& AppendIf(const VSgbDataAdList<Ad>& list, std::vector<Ad*>& out, Pred&& pred)
{
    return AppendIf(list, out, pred, [](Ad& ad) { return &ad; });
}

// Compares by key value, not by address, so two adapters for the same row count as the same
// object. GetDbID is dereferenced, so the object must have a key. For relations this matters twice
// over: their GetDbID holds the key of one end, not an identity of their own.
bool Is(const VSgbKey& key, const VDataAdRoot& object)
{
    return key == *object.GetDbID();
}

/// The same adapter, or one of the same kind that its class finds equal.
bool SameAdapter(const VDataAdRoot* a, const VDataAdRoot& b)
{
    // Identity is tested first because it holds for every kind of adapter, including those that
    // none of the casts below handle.
    if (a == &b)
        return true;
    // Only the first argument can be null, as the second is a reference. A gateway part that is
    // not set therefore matches no object, and the casts below need no null test of their own.
    if (!a)
        return false;
    // IsEqual is called only when both sides cast to the same class. If the first is a signal and
    // the second a node, the inner cast gives null and control goes on to the remaining tests,
    // which end in false.
    if (auto* x = dynamic_cast<const VSignalAd*>(a))
        if (auto* y = dynamic_cast<const VSignalAd*>(&b))
            return x->IsEqual(*y);
    if (auto* x = dynamic_cast<const VNetworkAd*>(a))
        if (auto* y = dynamic_cast<const VNetworkAd*>(&b))
            return x->IsEqual(*y);
    if (auto* x = dynamic_cast<const VNodeAd*>(a))
        if (auto* y = dynamic_cast<const VNodeAd*>(&b))
            return x->IsEqual(*y);
    if (auto* x = dynamic_cast<const VControlUnitAd*>(a))
        if (auto* y = dynamic_cast<const VControlUnitAd*>(&b))
            return x->IsEqual(*y);
    // Reached for adapters of different kinds, and for two distinct objects of a kind not listed
    // above. To compare another kind by more than its address, add a cast pair before this line.
    return false;
}

// Positions in the array that a gateway's GetParts returns, counted from 0 for DestSignal to 6 for
// SourceReceiver. The order is tied to that array: inserting or moving a name shifts the later
// ones and makes every query here read the wrong part. The enum is unscoped so that its names
// convert to int and serve directly as indexes.
enum GatewayPart {
    DestSignal,
    DestNetwork,
    DestTransmitter,
    GatewayUnit,
    SourceSignal,
    SourceNetwork,
    SourceReceiver
};

// Two reserved identifiers stand in the transmitter key of a reception that names no particular
// transmitting node. The status has to be DBSTATUS_S_OK first, because the id of a key in another
// state is not taken as meaningful. Code that tells base receptions from those per transmitter
// goes through this one test.
bool IsBaseKey(const VSgbKey& key)
{
    return key.status == DBSTATUS_S_OK
        && (key.id == VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithoutTxNodes
            || key.id == VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithTxNodes);
}

// Compares the receiving node, the message and the signal, and leaves the transmitter key out on
// purpose of the callers below: a base reception and its entries per transmitter agree in these
// three keys. Callers add IsBaseKey or IsBaseObj to tell the two sorts apart.
bool SameReception(const VNodeRxSignalAd& a, const VNodeRxSignalAd& b)
{
    return a.GetNodeKey() == b.GetNodeKey() && a.GetMessageKey() == b.GetMessageKey()
        && a.GetSignalKey() == b.GetSignalKey();
}

} // namespace

// Topology.

VNetworkNodeAd* VSgbDatabase::FindNetworkNode(const VSgbKey& network, const VSgbKey& node) const
{
    // Both keys have to match on one relation. Only a direct attachment is found; a node that
    // belongs to the network through a node group has no entry in this list, so
    // FindNetworkNodeGroup and FindNodeGroupNode cover that path.
    return FirstOf(*mNetworkNodes, [&](const VNetworkNodeAd& r) { return r.Matches(network, node); });
}

// The control unit is the first end of this relation and the node the second. Swapping the two
// arguments still compiles, since both are VDataAdRoot, but it would ask the wrong ends.
VControlUnitNodeAd* VSgbDatabase::FindControlUnitNode(
    const VDataAdRoot& controlUnit, const VDataAdRoot& node) const
{
    return FirstOf(*mControlUnitNodes,
        [&](const VControlUnitNodeAd& r) { return r.IsFirst(controlUnit) && r.IsSecond(node); });
}

VControlUnitEnvVarAd* VSgbDatabase::FindControlUnitEnvVar(
    const VDataAdRoot& controlUnit, const VDataAdRoot& envVar) const
{
    return FirstOf(*mControlUnitEnvVars,
        [&](const VControlUnitEnvVarAd& r) { return r.IsFirst(controlUnit) && r.IsSecond(envVar); });
}

VNetworkNodeGroupAd* VSgbDatabase::FindNetworkNodeGroup(const VSgbKey& network, const VSgbKey& group) const
{
    return FirstOf(
        *mNetworkNodeGroups, [&](const VNetworkNodeGroupAd& r) { return r.Matches(network, group); });
}

// Takes the keys from the two objects and passes them to the overload by key, so both give the
// same answer for the same rows. Each object must have a key, as both are dereferenced.
VNetworkNodeGroupAd* VSgbDatabase::FindNetworkNodeGroup(
    const VDataAdRoot& network, const VDataAdRoot& group) const
{
    return FindNetworkNodeGroup(*network.GetDbID(), *group.GetDbID());
}

// Group relations name their ends parent and object: the group is the parent and the node the
// object. CollectNetworksOfNode uses the result as a yes or no, with null meaning that the node is
// not a member.
VNodeGroupNodeAd* VSgbDatabase::FindNodeGroupNode(const VDataAdRoot& group, const VDataAdRoot& node) const
{
    return FirstOf(
        *mNodeGroupNodes, [&](const VNodeGroupNodeAd& r) { return r.IsParent(group) && r.IsObject(node); });
}

// Returns a copy, yet fills work as well. Both end up with the same contents, including anything
// work held before the call, so pass an empty vector to get only this network's relations.
std::vector<VNetworkNodeAd*> VSgbDatabase::CollectNetworkRelations(
    const VDataAdRoot& network, std::vector<VNetworkNodeAd*>& work) const
{
    AppendIf(*mNetworkNodes, work, [&](const VNetworkNodeAd& r) { return r.IsFirst(network); });
    return work;
}

// Same double result as CollectNetworkRelations: work is filled and a copy of it returned.
// Relations through node groups are not included; CollectNetworksOfNode follows those too.
std::vector<VNetworkNodeAd*> VSgbDatabase::CollectNetworkNodesOf(
    const VDataAdRoot& node, std::vector<VNetworkNodeAd*>& work) const
{
    AppendIf(*mNetworkNodes, work, [&](const VNetworkNodeAd& r) { return r.IsSecond(node); });
    return work;
}

// The returned reference is the caller's own list, so it lives as long as that list does. This
// holds for the collectors that take a list and return a reference to it.
std::vector<VControlUnitNodeAd*>& VSgbDatabase::CollectRelationsOf(
    const VDataAdRoot& controlUnit, std::vector<VControlUnitNodeAd*>& list) const
{
    return AppendIf(
        *mControlUnitNodes, list, [&](const VControlUnitNodeAd& r) { return r.IsFirst(controlUnit); });
}

// The overload without a list starts from an empty local and returns by value. The inner call
// returns a reference to that local, and the return statement copies the vector out of it before
// the local ends. Returning a reference here instead would leave it dangling.
std::vector<VControlUnitNodeAd*> VSgbDatabase::CollectRelationsOf(const VDataAdRoot& controlUnit) const
{
    std::vector<VControlUnitNodeAd*> list;
    return CollectRelationsOf(controlUnit, list);
}

// Looks from the node's side, where CollectRelationsOf looks from the control unit's side. Both
// walk the same relation list and differ only in the end they test.
std::vector<VControlUnitNodeAd*>& VSgbDatabase::CollectRelationsReferring(
    const VDataAdRoot& node, std::vector<VControlUnitNodeAd*>& list) const
{
    return AppendIf(*mControlUnitNodes, list, [&](const VControlUnitNodeAd& r) { return r.IsSecond(node); });
}

std::vector<VControlUnitNodeAd*> VSgbDatabase::CollectRelationsReferring(const VDataAdRoot& node) const
{
    std::vector<VControlUnitNodeAd*> list;
    return CollectRelationsReferring(node, list);
}

std::vector<VControlUnitEnvVarAd*>& VSgbDatabase::CollectControlUnitEnvVars(
    const VDataAdRoot& controlUnit, std::vector<VControlUnitEnvVarAd*>& list) const
{
    return AppendIf(
        *mControlUnitEnvVars, list, [&](const VControlUnitEnvVarAd& r) { return r.IsFirst(controlUnit); });
}

// The mirror of CollectControlUnitEnvVars: it tests the second end, the environment variable. A
// variable that three control units use yields three relations.
std::vector<VControlUnitEnvVarAd*>& VSgbDatabase::CollectEnvVarControlUnitRels(
    const VDataAdRoot& envVar, std::vector<VControlUnitEnvVarAd*>& list) const
{
    return AppendIf(
        *mControlUnitEnvVars, list, [&](const VControlUnitEnvVarAd& r) { return r.IsSecond(envVar); });
}

// The network is the parent end and the node group the object end. The relations come back rather
// than the groups; CollectNodeGroupsOfNetwork runs the same test and maps each match to its group.
std::vector<VNetworkNodeGroupAd*>& VSgbDatabase::CollectNetworkNodeGroupsOfNetwork(
    const VDataAdRoot& network, std::vector<VNetworkNodeGroupAd*>& list) const
{
    return AppendIf(
        *mNetworkNodeGroups, list, [&](const VNetworkNodeGroupAd& r) { return r.IsParent(network); });
}

std::vector<VNetworkNodeGroupAd*> VSgbDatabase::CollectNetworkNodeGroupsOfNetwork(
    const VDataAdRoot& network) const
{
    std::vector<VNetworkNodeGroupAd*> list;
    return CollectNetworkNodeGroupsOfNetwork(network, list);
}

std::vector<VNetworkNodeGroupAd*>& VSgbDatabase::CollectNetworkNodeGroupsOfNodeGroup(
    const VDataAdRoot& group, std::vector<VNetworkNodeGroupAd*>& list) const
{
    return AppendIf(
        *mNetworkNodeGroups, list, [&](const VNetworkNodeGroupAd& r) { return r.IsObject(group); });
}

std::vector<VNetworkNodeGroupAd*> VSgbDatabase::CollectNetworkNodeGroupsOfNodeGroup(
    const VDataAdRoot& group) const
{
    std::vector<VNetworkNodeGroupAd*> list;
    return CollectNetworkNodeGroupsOfNodeGroup(group, list);
}

// Gives the membership relations of one group, not its nodes. Use CollectNodesOfNodeGroup for the
// nodes themselves; the two results correspond entry by entry.
std::vector<VNodeGroupNodeAd*>& VSgbDatabase::CollectByOwner(
    const VDataAdRoot& group, std::vector<VNodeGroupNodeAd*>& list) const
{
    return AppendIf(*mNodeGroupNodes, list, [&](const VNodeGroupNodeAd& r) { return r.IsParent(group); });
}

std::vector<VNodeGroupNodeAd*> VSgbDatabase::CollectByOwner(const VDataAdRoot& group) const
{
    std::vector<VNodeGroupNodeAd*> list;
    return CollectByOwner(group, list);
}

std::vector<VNodeGroupNodeAd*>& VSgbDatabase::CollectNodeGroupRelsOfNode(
    const VDataAdRoot& node, std::vector<VNodeGroupNodeAd*>& list) const
{
    return AppendIf(*mNodeGroupNodes, list, [&](const VNodeGroupNodeAd& r) { return r.IsObject(node); });
}

std::vector<VNodeGroupNodeAd*> VSgbDatabase::CollectNodeGroupRelsOfNode(const VDataAdRoot& node) const
{
    std::vector<VNodeGroupNodeAd*> list;
    return CollectNodeGroupRelsOfNode(node, list);
}

std::vector<VControlUnitGroupControlUnitAd*>& VSgbDatabase::CollectControlUnitGroupRelsOfControlUnit(
    const VDataAdRoot& controlUnit, std::vector<VControlUnitGroupControlUnitAd*>& list) const
{
    return AppendIf(*mControlUnitGroupControlUnits, list,
        [&](const VControlUnitGroupControlUnitAd& r) { return r.IsObject(controlUnit); });
}

// Tests the vehicle end and maps each match to the network at the other end. There is one entry
// per relation, so two relations to the same network would list it twice.
std::vector<VNetworkAd*>& VSgbDatabase::CollectNetworksOfVehicle(
    const VDataAdRoot& vehicle, std::vector<VNetworkAd*>& list) const
{
    return AppendIf(
        *mVehicleNetworks, list, [&](const VVehicleNetworkAd& r) { return r.IsFirst(vehicle); },
        [](VVehicleNetworkAd& r) { return &r.GetNetworkAd(); });
}

// Lists only the nodes attached directly. CollectNetworkNodePartners adds those that come in
// through node groups, and the queries that cover a whole network start from that one.
std::vector<VNodeAd*>& VSgbDatabase::CollectNodesOfNetwork(
    const VDataAdRoot& network, std::vector<VNodeAd*>& list) const
{
    return AppendIf(
        *mNetworkNodes, list, [&](const VNetworkNodeAd& r) { return r.IsFirst(network); },
        [](VNetworkNodeAd& r) { return &r.GetNodeAd(); });
}

std::vector<VNodeAd*> VSgbDatabase::CollectNodesOfNetwork(const VDataAdRoot& network) const
{
    std::vector<VNodeAd*> list;
    return CollectNodesOfNetwork(network, list);
}

std::vector<VNodeAd*>& VSgbDatabase::CollectNodesOfControlUnit(
    const VDataAdRoot& controlUnit, std::vector<VNodeAd*>& list) const
{
    return AppendIf(
        *mControlUnitNodes, list, [&](const VControlUnitNodeAd& r) { return r.IsFirst(controlUnit); },
        [](VControlUnitNodeAd& r) { return &r.GetNodeAd(); });
}

std::vector<VNodeAd*> VSgbDatabase::CollectNodesOfControlUnit(const VDataAdRoot& controlUnit) const
{
    std::vector<VNodeAd*> list;
    return CollectNodesOfControlUnit(controlUnit, list);
}

// Follows the relation from the node to the control unit, the reverse of
// CollectNodesOfControlUnit. Passing a control unit here compiles but compares it with the node
// end.
std::vector<VControlUnitAd*>& VSgbDatabase::CollectControlUnitsOfNode(
    const VDataAdRoot& node, std::vector<VControlUnitAd*>& list) const
{
    return AppendIf(
        *mControlUnitNodes, list, [&](const VControlUnitNodeAd& r) { return r.IsSecond(node); },
        [](VControlUnitNodeAd& r) { return &r.GetControlUnitAd(); });
}

std::vector<VControlUnitAd*> VSgbDatabase::CollectControlUnitsOfNode(const VDataAdRoot& node) const
{
    std::vector<VControlUnitAd*> list;
    return CollectControlUnitsOfNode(node, list);
}

std::vector<VEnvVarAd*>& VSgbDatabase::CollectEnvVarsOfControlUnit(
    const VDataAdRoot& controlUnit, std::vector<VEnvVarAd*>& list) const
{
    return AppendIf(
        *mControlUnitEnvVars, list, [&](const VControlUnitEnvVarAd& r) { return r.IsFirst(controlUnit); },
        [](VControlUnitEnvVarAd& r) { return &r.GetEnvVarAd(); });
}

std::vector<VEnvVarAd*> VSgbDatabase::CollectEnvVarsOfControlUnit(const VDataAdRoot& controlUnit) const
{
    std::vector<VEnvVarAd*> list;
    return CollectEnvVarsOfControlUnit(controlUnit, list);
}

std::vector<VControlUnitAd*>& VSgbDatabase::CollectControlUnitsOfEnvVar(
    const VDataAdRoot& envVar, std::vector<VControlUnitAd*>& list) const
{
    return AppendIf(
        *mControlUnitEnvVars, list, [&](const VControlUnitEnvVarAd& r) { return r.IsSecond(envVar); },
        [](VControlUnitEnvVarAd& r) { return &r.GetControlUnitAd(); });
}

std::vector<VControlUnitAd*> VSgbDatabase::CollectControlUnitsOfEnvVar(const VDataAdRoot& envVar) const
{
    std::vector<VControlUnitAd*> list;
    return CollectControlUnitsOfEnvVar(envVar, list);
}

// Collects into a temporary vector, then inserts into the set, which drops control units that
// occur more than once or are already there. The set orders pointers by address, so iteration no
// longer follows the relation list.
std::set<VControlUnitAd*>& VSgbDatabase::CollectControlUnitSetOfEnvVar(
    const VDataAdRoot& envVar, std::set<VControlUnitAd*>& set) const
{
    for (VControlUnitAd* unit : CollectControlUnitsOfEnvVar(envVar))
        set.insert(unit);
    return set;
}

std::vector<VNodeGroupAd*>& VSgbDatabase::CollectNodeGroupsOfNetwork(
    const VDataAdRoot& network, std::vector<VNodeGroupAd*>& list) const
{
    return AppendIf(
        *mNetworkNodeGroups, list, [&](const VNetworkNodeGroupAd& r) { return r.IsParent(network); },
        [](VNetworkNodeGroupAd& r) { return &r.GetNodeGroupAd(); });
}

std::vector<VNodeAd*>& VSgbDatabase::CollectNodesOfNodeGroup(
    const VDataAdRoot& group, std::vector<VNodeAd*>& list) const
{
    return AppendIf(
        *mNodeGroupNodes, list, [&](const VNodeGroupNodeAd& r) { return r.IsParent(group); },
        [](VNodeGroupNodeAd& r) { return &r.GetNodeAd(); });
}

std::vector<VNodeAd*> VSgbDatabase::CollectNodesOfNodeGroup(const VDataAdRoot& group) const
{
    std::vector<VNodeAd*> list;
    return CollectNodesOfNodeGroup(group, list);
}

// Direct nodes come first, then the nodes of each group attached to the network. A node that is
// attached directly and also belongs to such a group appears twice, since neither step checks the
// other. Callers that gather into a set absorb this; those that gather into a vector repeat that
// node's results.
std::vector<VNodeAd*>& VSgbDatabase::CollectNetworkNodePartners(
    const VDataAdRoot& network, std::vector<VNodeAd*>& list) const
{
    CollectNodesOfNetwork(network, list);
    return CollectNodeGroupNodesOfNetwork(network, list);
}

// The outer walk follows the network's group relations and the inner call the membership list. A
// node in two groups of the same network is appended twice.
std::vector<VNodeAd*>& VSgbDatabase::CollectNodeGroupNodesOfNetwork(
    const VDataAdRoot& network, std::vector<VNodeAd*>& list) const
{
    for (VNetworkNodeGroupAd* relation : *mNetworkNodeGroups)
        if (relation->IsParent(network))
            CollectNodesOfNodeGroup(relation->GetNodeGroupAd(), list);
    return list;
}

// Works in two steps: networks the node is attached to directly, then networks that hold a group
// with this node as a member. A network reached both ways is listed twice. The membership list is
// searched once per network-to-group relation, so the cost grows with the product of the two list
// lengths.
std::vector<VNetworkAd*>& VSgbDatabase::CollectNetworksOfNode(
    const VDataAdRoot& node, std::vector<VNetworkAd*>& list) const
{
    AppendIf(
        *mNetworkNodes, list, [&](const VNetworkNodeAd& r) { return r.IsSecond(node); },
        [](VNetworkNodeAd& r) { return &r.GetNetworkAd(); });
    for (VNetworkNodeGroupAd* relation : *mNetworkNodeGroups)
        if (FindNodeGroupNode(relation->GetNodeGroupAd(), node))
            list.push_back(&relation->GetNetworkAd());
    return list;
}

std::vector<VNetworkAd*> VSgbDatabase::CollectNetworksOfNode(const VDataAdRoot& node) const
{
    std::vector<VNetworkAd*> list;
    return CollectNetworksOfNode(node, list);
}

// Signal groups.

std::vector<VMessageSignalAd*>& VSgbDatabase::CollectSignalGroupSignals(
    const VDataAdRoot& group, std::vector<VMessageSignalAd*>& list) const
{
    // Yields message signals, each a signal placed in a particular message, rather than bare
    // signals. Only the group's own members are taken; groups nested in it are not entered.
    return AppendIf(
        *mSignalGroupSignals, list, [&](const VSignalGroupSignalAd& r) { return r.IsParent(group); },
        [](VSignalGroupSignalAd& r) { return &r.GetMessageSignalAd(); });
}

// Gives the relations in which this group is the parent, so each result leads to a child group
// through GetChildGroupAd. The opposite direction is CollectGroupsContainingGroup.
std::vector<VSignalGroupSignalGroupAd*>& VSgbDatabase::CollectGroupsOf(
    const VDataAdRoot& group, std::vector<VSignalGroupSignalGroupAd*>& list) const
{
    return AppendIf(*mSignalGroupSignalGroups, list,
        [&](const VSignalGroupSignalGroupAd& r) { return r.IsParent(group); });
}

std::vector<VSignalGroupSignalGroupAd*> VSgbDatabase::CollectGroupsOf(const VDataAdRoot& group) const
{
    std::vector<VSignalGroupSignalGroupAd*> list;
    return CollectGroupsOf(group, list);
}

std::vector<VSignalGroupSignalGroupAd*>& VSgbDatabase::CollectGroupsContainingGroup(
    const VDataAdRoot& group, std::vector<VSignalGroupSignalGroupAd*>& list) const
{
    return AppendIf(*mSignalGroupSignalGroups, list,
        [&](const VSignalGroupSignalGroupAd& r) { return r.IsObject(group); });
}

std::vector<VSignalGroupSignalGroupAd*> VSgbDatabase::CollectGroupsContainingGroup(
    const VDataAdRoot& group) const
{
    std::vector<VSignalGroupSignalGroupAd*> list;
    return CollectGroupsContainingGroup(group, list);
}

// Takes groups of every type that are linked to the message. Callers interested in multiplexors
// alone test GetGroupType afterwards or use CollectKindTwoSignalGroupRelsOfMessage.
std::vector<VMessageSignalGroupAd*>& VSgbDatabase::CollectGroupsContaining(
    const VDataAdRoot& message, std::vector<VMessageSignalGroupAd*>& list) const
{
    return AppendIf(
        *mMessageSignalGroups, list, [&](const VMessageSignalGroupAd& r) { return r.IsParent(message); });
}

std::vector<VMessageSignalGroupAd*> VSgbDatabase::CollectGroupsContaining(const VDataAdRoot& message) const
{
    std::vector<VMessageSignalGroupAd*> list;
    return CollectGroupsContaining(message, list);
}

// Adds a type test to the parent test, so links to groups of other types are left out. The parent
// comparison comes first and spares the group look-up for links of other messages.
std::vector<VMessageSignalGroupAd*>& VSgbDatabase::CollectKindTwoSignalGroupRelsOfMessage(
    const VDataAdRoot& message, std::vector<VMessageSignalGroupAd*>& list) const
{
    return AppendIf(*mMessageSignalGroups, list, [&](const VMessageSignalGroupAd& r) {
        return r.IsParent(message) && r.GetSignalGroupAd().GetGroupType() == VSignalGroupAd::Multiplexor;
    });
}

std::vector<VMessageSignalGroupAd*>& VSgbDatabase::CollectMessageRelsOfSignalGroup(
    const VDataAdRoot& group, std::vector<VMessageSignalGroupAd*>& list) const
{
    return AppendIf(
        *mMessageSignalGroups, list, [&](const VMessageSignalGroupAd& r) { return r.IsObject(group); });
}

std::vector<VMessageSignalGroupAd*> VSgbDatabase::CollectMessageRelsOfSignalGroup(
    const VDataAdRoot& group) const
{
    std::vector<VMessageSignalGroupAd*> list;
    return CollectMessageRelsOfSignalGroup(group, list);
}

// Returns only the first link of the message, whatever the type of its group. Where a message may
// have several groups, use CollectGroupsContaining instead.
VMessageSignalGroupAd* VSgbDatabase::FindMessageSignalGroupOfMessage(const VSgbKey& message) const
{
    return FirstOf(
        *mMessageSignalGroups, [&](const VMessageSignalGroupAd& r) { return r.GetParentKey() == message; });
}

// Goes from the message to its multiplexor groups, from each of these to its child groups, and
// takes the signals of the children. It descends exactly one level, and signals that sit directly
// in the multiplexor group are not included. CollectPlainMessageSignals adds those in a step of
// its own.
std::vector<VMessageSignalAd*>& VSgbDatabase::CollectNestedGroupSignalsOfMessage(
    const VDataAdRoot& message, std::vector<VMessageSignalAd*>& list) const
{
    for (VMessageSignalGroupAd* link : CollectGroupsContaining(message)) {
        if (link->GetSignalGroupAd().GetGroupType() != VSignalGroupAd::Multiplexor)
            continue;
        for (VSignalGroupSignalGroupAd* nested : CollectGroupsOf(link->GetSignalGroupAd()))
            CollectSignalGroupSignals(nested->GetChildGroupAd(), list);
    }
    return list;
}

// Message signals.

VMessageSignalAd* VSgbDatabase::FindSameMessageSignal(const VMessageSignalAd& relation) const
{
    // A message signal has no single key: GetDbID is the key of its message and GetOptID1 the key
    // of its signal, and the pair identifies the mapping. Much of the code below depends on this,
    // such as the Is tests that compare GetDbID with a message.
    return FindItem(*relation.GetDbID(), *relation.GetOptID1());
}

std::vector<VMessageSignalAd*>& VSgbDatabase::CollectMappingsOfMessageAd(
    const VMessageAd& message, std::vector<VMessageSignalAd*>& list) const
{
    // A mapping keeps its message adapter for life: the groups follow the list alone.
    const auto* group = mLookups->mappingsByMessageAd.Find(
        *mMessageSignals, 0, &message, [](const VMessageSignalAd& ms) -> const VMessageAd* { return &ms.GetMessageAd(); });
    // A null result means that the groups cannot answer, not that the message has no mappings, so
    // the list is walked instead. Treating null as empty would lose results.
    if (group) {
        list.insert(list.end(), group->begin(), group->end());
        return list;
    }
    // Compares adapter addresses, just as the groups are keyed by address. Another adapter object
    // with an equal key does not match here, while CollectSignalsOfMessage compares keys.
    return AppendIf(*mMessageSignals, list, [&message](const VMessageSignalAd& ms) { return &ms.GetMessageAd() == &message; });
}

// Walks the links held by the message itself, which is shorter than going through the database's
// whole mapping list. The key test keeps only links whose row names this message.
std::vector<VMessageSignalAd*>& VSgbDatabase::CollectSignalsOfMessage(
    const VMessageAd& message, std::vector<VMessageSignalAd*>& list) const
{
    for (VMessageSignalAd* ms : message.GetMessageSignals())
        if (Is(*ms->GetDbID(), message))
            list.push_back(ms);
    return list;
}

// Uses the signal's own links and checks the signal half of the mapping key, GetOptID1. Comparing
// GetDbID here would test the message instead.
std::vector<VMessageSignalAd*>& VSgbDatabase::CollectReferencing(
    const VSignalAd& signal, std::vector<VMessageSignalAd*>& list) const
{
    for (VMessageSignalAd* ms : signal.GetMessageSignals())
        if (Is(*ms->GetOptID1(), signal))
            list.push_back(ms);
    return list;
}

// Appends the message of each mapping, so a message that carries the signal in two mappings
// appears twice. Callers that need each message once have to remove the repeats.
std::vector<VMessageAd*>& VSgbDatabase::CollectMessagesOfSignal(
    const VSignalAd& signal, std::vector<VMessageAd*>& list) const
{
    for (VMessageSignalAd* ms : signal.GetMessageSignals())
        if (Is(*ms->GetOptID1(), signal))
            list.push_back(&ms->GetMessageAd());
    return list;
}

std::vector<VMessageAd*> VSgbDatabase::CollectMessagesOfSignal(const VSignalAd& signal) const
{
    std::vector<VMessageAd*> list;
    return CollectMessagesOfSignal(signal, list);
}

std::vector<VSignalAd*>& VSgbDatabase::CollectPacketSignalsOfSignal(
    const VDataAdRoot& signal, std::vector<VSignalAd*>& list) const
{
    // In a sub-signal relation the optional key names the member signal, and the packet signal is
    // at the other end. The result is therefore the packet signals that contain the given one.
    return AppendIf(
        *mSignalSubsignals, list, [&](const VSignalSubsignalAd& r) { return Is(*r.GetOptID1(), signal); },
        [](VSignalSubsignalAd& r) { return &r.GetPacketSignalAd(); });
}

// Receptions.

VNodeRxSignalAd* VSgbDatabase::FindSubObject(const VNodeAd& node, const VMessageSignalAd& messageSignal) const
{
    // Searches the node's own receptions and needs all three keys to agree: node, message and
    // signal. The transmitter key is not looked at, so the first reception in the node's list with
    // these keys wins. The last return gives null when there is none.
    for (VNodeRxSignalAd* rx : node.GetRxSignals())
        if (Is(rx->GetNodeKey(), node) && rx->GetMessageKey() == *messageSignal.GetDbID()
            && rx->GetSignalKey() == *messageSignal.GetOptID1())
            return rx;
    return nullptr;
}

// The node's own list is filtered by the key in each row, so only receptions whose row names this
// node are returned.
std::vector<VNodeRxSignalAd*>& VSgbDatabase::CollectNodeRxSignalsOfNode(
    const VNodeAd& node, std::vector<VNodeRxSignalAd*>& list) const
{
    for (VNodeRxSignalAd* rx : node.GetRxSignals())
        if (Is(rx->GetNodeKey(), node))
            list.push_back(rx);
    return list;
}

std::vector<VNodeRxSignalAd*> VSgbDatabase::CollectNodeRxSignalsOfNode(const VNodeAd& node) const
{
    std::vector<VNodeRxSignalAd*> list;
    return CollectNodeRxSignalsOfNode(node, list);
}

// Same filter as CollectNodeRxSignalsOfNode, but each reception is mapped to its message signal.
// Several receptions of one message signal give several equal entries.
std::vector<VMessageSignalAd*>& VSgbDatabase::CollectRxMessageSignalsOfNode(
    const VNodeAd& node, std::vector<VMessageSignalAd*>& list) const
{
    for (VNodeRxSignalAd* rx : node.GetRxSignals())
        if (Is(rx->GetNodeKey(), node))
            list.push_back(&rx->GetMessageSignalAd());
    return list;
}

std::vector<VMessageAd*>& VSgbDatabase::CollectRxMessagesOfOwnerNode(
    const VNodeAd& node, std::vector<VMessageAd*>& list) const
{
    // Each message once, in the order of its first reception; one look-up per reception.
    std::unordered_set<const VMessageAd*> listed(list.begin(), list.end());
    // The rows of receptions not made yet tell the same without making them (the explorer's tree asks
    // this of every node as it is built).
    if (mPendingReceptions) {
        // insert returns true in its second member only for a message not seen before. As the set
        // starts out with the contents of list, messages the caller put there are not repeated
        // either. For example, with A in list and rows for A, B, B, only B is added, once.
        for (VMessageAd* message : mPendingReceptions->MessagesOf(node))
            if (listed.insert(message).second)
                list.push_back(message);
        return list;
    }
    // Used once the receptions exist as adapters. The same set keeps the result to one entry per
    // message in the order of first reception: receptions of signals in messages B, A, B give B,
    // A.
    for (VNodeRxSignalAd* rx : node.GetRxSignals()) {
        VMessageAd* message = &rx->GetMessageSignalAd().GetMessageAd();
        if (listed.insert(message).second)
            list.push_back(message);
    }
    return list;
}

std::vector<VNodeRxSignalAd*> VSgbDatabase::CollectNodeRxSignalsBySignal(const VDataAdRoot& signal) const
{
    std::vector<VNodeRxSignalAd*> list;
    // Reaches the signal key through the mapping of the reception, and walks every reception in
    // the database. For the receptions of one node, CollectNodeRxSignalsOfNodeForSignal adds the
    // node test.
    return AppendIf(*mNodeRxSignals, list,
        [&](const VNodeRxSignalAd& r) { return Is(*r.GetMessageSignalAd().GetOptID1(), signal); });
}

// Matches by the address of the message adapter, so pass the adapter that the mappings refer to.
// An equal copy would match nothing.
std::vector<VNodeRxSignalAd*>& VSgbDatabase::CollectNodeRxSignalsOfMessage(
    const VMessageAd& message, std::vector<VNodeRxSignalAd*>& list) const
{
    return AppendIf(*mNodeRxSignals, list,
        [&](const VNodeRxSignalAd& r) { return &r.GetMessageSignalAd().GetMessageAd() == &message; });
}

std::vector<VNodeRxSignalAd*> VSgbDatabase::CollectNodeRxSignalsOfMessage(const VMessageAd& message) const
{
    std::vector<VNodeRxSignalAd*> list;
    return CollectNodeRxSignalsOfMessage(message, list);
}

// Also an address comparison. The range is narrower than in CollectNodeRxSignalsOfMessage: one
// signal in one message, received by any node.
std::vector<VNodeRxSignalAd*>& VSgbDatabase::CollectNodeRxSignalsOfMessageSignal(
    const VMessageSignalAd& messageSignal, std::vector<VNodeRxSignalAd*>& list) const
{
    return AppendIf(*mNodeRxSignals, list,
        [&](const VNodeRxSignalAd& r) { return &r.GetMessageSignalAd() == &messageSignal; });
}

std::vector<VNodeRxSignalAd*> VSgbDatabase::CollectNodeRxSignalsOfMessageSignal(
    const VMessageSignalAd& messageSignal) const
{
    std::vector<VNodeRxSignalAd*> list;
    return CollectNodeRxSignalsOfMessageSignal(messageSignal, list);
}

// The two ends are tested differently: the message by key, the node by address. The message may
// thus be any adapter with that key, but the node has to be the adapter the receptions point to.
std::vector<VNodeRxSignalAd*>& VSgbDatabase::CollectNodeRxSignalsOfNodeForMessage(
    const VNodeAd& node, const VDataAdRoot& message, std::vector<VNodeRxSignalAd*>& list) const
{
    return AppendIf(*mNodeRxSignals, list, [&](const VNodeRxSignalAd& r) {
        return Is(*r.GetMessageSignalAd().GetDbID(), message) && &r.GetNodeAd() == &node;
    });
}

std::vector<VNodeRxSignalAd*>& VSgbDatabase::CollectNodeRxSignalsOfNodeForSignal(
    const VNodeAd& node, const VDataAdRoot& signal, std::vector<VNodeRxSignalAd*>& list) const
{
    return AppendIf(*mNodeRxSignals, list, [&](const VNodeRxSignalAd& r) {
        return Is(*r.GetMessageSignalAd().GetOptID1(), signal) && &r.GetNodeAd() == &node;
    });
}

// Gathers the relations in a local vector first and then maps them, so that only message signals
// reach the caller's list.
std::vector<VMessageSignalAd*>& VSgbDatabase::CollectRxMessageSignalsOfNodeForMessage(
    const VNodeAd& node, const VDataAdRoot& message, std::vector<VMessageSignalAd*>& list) const
{
    std::vector<VNodeRxSignalAd*> relations;
    for (VNodeRxSignalAd* rx : CollectNodeRxSignalsOfNodeForMessage(node, message, relations))
        list.push_back(&rx->GetMessageSignalAd());
    return list;
}

// Transmissions.

std::vector<VMessageSignalAd*>& VSgbDatabase::CollectTxMessageSignalsOfNode(
    const VNodeAd& node, std::vector<VMessageSignalAd*>& list) const
{
    // Leaves before collecting the node's messages, since without mappings nothing could match.
    // The list comes back unchanged.
    if (mMessageSignals->empty())
        return list;
    std::vector<VMessageAd*> sent;
    CollectMessagesOfNodeTxMsgs(node, sent);
    // std::set needs an ordering, so the keys are stored as pairs of id and status, which compare
    // member by member. Keeping the status prevents two keys with the same id but different states
    // from being confused.
    std::set<std::pair<DB_ID, DBSTATUS>> keys;
    for (VMessageAd* message : sent)
        keys.emplace(message->GetDbID()->id, message->GetDbID()->status);
    // Walking the mappings once, instead of the sent messages one by one, gives list order and
    // adds each mapping a single time, even if the node counts as sender in both ways below or has
    // two relations to the same message.
    for (VMessageSignalAd* ms : *mMessageSignals) {
        const VSgbKey& message = *ms->GetDbID();
        // A node sends a message if a transmission relation links the two or if the message row
        // names it as sender. Dropping either half loses messages recorded only in that way. The
        // id and status are looked up in the set built above, and the sender key is compared
        // directly.
        if (keys.count({ message.id, message.status })
            || ms->GetMessageAd().GetRow().sender == *node.GetDbID())
            list.push_back(ms);
    }
    return list;
}

// Computes all sent message signals in a separate vector, then keeps those with this signal
// adapter, compared by address. Filtering list itself would also touch entries the caller had put
// there.
std::vector<VMessageSignalAd*>& VSgbDatabase::CollectTxMessageSignalsOfNodeForSignal(
    const VNodeAd& node, const VSignalAd& signal, std::vector<VMessageSignalAd*>& list) const
{
    std::vector<VMessageSignalAd*> all;
    for (VMessageSignalAd* ms : CollectTxMessageSignalsOfNode(node, all))
        if (&ms->GetSignalAd() == &signal)
            list.push_back(ms);
    return list;
}

// Considers transmission relations only; a message that merely names the node as sender in its row
// is not covered, unlike in CollectTxMessageSignalsOfNode. The results are grouped by message in
// relation order, and a message with two relations contributes its signals twice.
std::vector<VMessageSignalAd*>& VSgbDatabase::CollectSignalsOfNodeTxMessages(
    const VNodeAd& node, std::vector<VMessageSignalAd*>& list) const
{
    std::vector<VMessageAd*> sent;
    for (VMessageAd* message : CollectMessagesOfNodeTxMsgs(node, sent))
        CollectSignalsOfMessage(*message, list);
    return list;
}

// Asks each message whether the node transmits it and so gives each message of the list at most
// once, in list order. CollectMessagesTransmittedBy applies the same test but fills a set.
std::vector<VMessageAd*>& VSgbDatabase::CollectMessagesTransmittedByOwnerNode(
    const VNodeAd& node, std::vector<VMessageAd*>& list) const
{
    return AppendIf(*mMessages, list, [&](const VMessageAd& m) { return m.IsTransmitter(node); });
}

// The node is the first end of a transmission relation and the message the second. If several
// relations link the same pair, the first in the list is returned.
VNodeTxMsgAd* VSgbDatabase::FindRelationByIds(const VDataAdRoot& node, const VDataAdRoot& message) const
{
    return FirstOf(
        *mNodeTxMsgs, [&](const VNodeTxMsgAd& r) { return r.IsFirst(node) && r.IsSecond(message); });
}

std::vector<VNodeTxMsgAd*>& VSgbDatabase::CollectNodeTxMsgsOfNode(
    const VDataAdRoot& node, std::vector<VNodeTxMsgAd*>& list) const
{
    return AppendIf(*mNodeTxMsgs, list, [&](const VNodeTxMsgAd& r) { return r.IsFirst(node); });
}

namespace {

/// The transmissions of the message key from the groups by message, or null to walk the list.
const std::vector<VNodeTxMsgAd*>* GroupOfMessage(lookup::DatabaseLookups& lookups,
    const VSgbDataAdList<VNodeTxMsgAd>& relations, std::uint64_t rowWrites, const VSgbKey& message)
{
    // The grouping key is read from each relation's row, so the row write counter goes along with
    // the list. The grouping by message adapter above can pass 0 in that place because its key
    // does not come from a row.
    return lookups.txMessagesByMessage.Find(
        relations, rowWrites, message, [](const VNodeTxMsgAd& r) { return r.GetMessageKey(); });
}

} // namespace

// Answers from the groups when they are available and walks the list otherwise. Both branches
// select by the same message key, so any change to the test must be made in GroupOfMessage and in
// the fallback alike.
std::vector<VNodeTxMsgAd*>& VSgbDatabase::CollectNodeTxMsgsOfMessage(
    const VDataAdRoot& message, std::vector<VNodeTxMsgAd*>& list) const
{
    const VSgbKey key = *message.GetDbID();
    if (const auto* group = GroupOfMessage(*mLookups, *mNodeTxMsgs, mRowWrites, key)) {
        list.insert(list.end(), group->begin(), group->end());
        return list;
    }
    return AppendIf(*mNodeTxMsgs, list, [&key](const VNodeTxMsgAd& r) { return r.GetMessageKey() == key; });
}

// Same selection as CollectNodeTxMsgsOfMessage, mapped to the transmitting node. Only relations
// are considered, so the sender named in the message row is not added; InsertTransmitterOfMessage
// reads that one.
std::vector<VNodeAd*>& VSgbDatabase::CollectTxNodesOfMessage(
    const VDataAdRoot& message, std::vector<VNodeAd*>& list) const
{
    const VSgbKey key = *message.GetDbID();
    if (const auto* group = GroupOfMessage(*mLookups, *mNodeTxMsgs, mRowWrites, key)) {
        for (VNodeTxMsgAd* relation : *group)
            list.push_back(&relation->GetNodeAd());
        return list;
    }
    return AppendIf(
        *mNodeTxMsgs, list, [&key](const VNodeTxMsgAd& r) { return r.GetMessageKey() == key; },
        [](VNodeTxMsgAd& r) { return &r.GetNodeAd(); });
}

// A transmission relation knows only its message, so the signal is tested by looking for a mapping
// of that message and signal. The node test stands first and keeps the mapping look-up to the
// node's own transmissions.
std::vector<VNodeTxMsgAd*>& VSgbDatabase::CollectNodeTxMsgsOfNodeForSignal(
    const VDataAdRoot& node, const VDataAdRoot& signal, std::vector<VNodeTxMsgAd*>& list) const
{
    return AppendIf(*mNodeTxMsgs, list, [&](const VNodeTxMsgAd& r) {
        return r.IsFirst(node) && FindItem(r.GetMessageKey(), *signal.GetDbID()) != nullptr;
    });
}

// Joins the results of the direct nodes and the group nodes. A node found both ways is asked
// twice, and its message signals are then listed twice.
std::vector<VMessageSignalAd*>& VSgbDatabase::CollectTxMessageSignalsOfNetwork(
    const VDataAdRoot& network, std::vector<VMessageSignalAd*>& list) const
{
    std::vector<VNodeAd*> nodes;
    CollectNetworkNodePartners(network, nodes);
    for (VNodeAd* node : nodes)
        CollectTxMessageSignalsOfNode(*node, list);
    return list;
}

// Direct node/signal relations.

VNodeRxSigAd* VSgbDatabase::FindNodeRxSig(const VDataAdRoot& node, const VDataAdRoot& signal) const
{
    // These relations tie a node straight to a signal without a message. GetDbID holds the node's
    // key and GetOptID1 the signal's, so both have to be compared to identify one relation.
    return FirstOf(*mNodeRxSigs,
        [&](const VNodeRxSigAd& r) { return Is(*r.GetDbID(), node) && Is(*r.GetOptID1(), signal); });
}

VNodeTxSigAd* VSgbDatabase::FindNodeTxSig(const VDataAdRoot& node, const VDataAdRoot& signal) const
{
    return FirstOf(*mNodeTxSigs,
        [&](const VNodeTxSigAd& r) { return Is(*r.GetDbID(), node) && Is(*r.GetOptID1(), signal); });
}

// Looks up by the node end. CollectNodeRxSigsReferring below starts from the signal, so the pair
// covers both directions of the same list.
std::vector<VNodeRxSigAd*>& VSgbDatabase::CollectNodeRxSigsMatching(
    const VDataAdRoot& node, std::vector<VNodeRxSigAd*>& list) const
{
    return AppendIf(*mNodeRxSigs, list, [&](const VNodeRxSigAd& r) { return Is(*r.GetDbID(), node); });
}

std::vector<VNodeRxSigAd*> VSgbDatabase::CollectNodeRxSigsMatching(const VDataAdRoot& node) const
{
    std::vector<VNodeRxSigAd*> list;
    return CollectNodeRxSigsMatching(node, list);
}

std::vector<VNodeTxSigAd*>& VSgbDatabase::CollectNodeTxSigsMatching(
    const VDataAdRoot& node, std::vector<VNodeTxSigAd*>& list) const
{
    return AppendIf(*mNodeTxSigs, list, [&](const VNodeTxSigAd& r) { return Is(*r.GetDbID(), node); });
}

std::vector<VNodeTxSigAd*> VSgbDatabase::CollectNodeTxSigsMatching(const VDataAdRoot& node) const
{
    std::vector<VNodeTxSigAd*> list;
    return CollectNodeTxSigsMatching(node, list);
}

// Reads the signal's key from the adapter at the second end, so that adapter has to be set on each
// relation in the list.
std::vector<VNodeRxSigAd*>& VSgbDatabase::CollectNodeRxSigsReferring(
    const VDataAdRoot& signal, std::vector<VNodeRxSigAd*>& list) const
{
    return AppendIf(
        *mNodeRxSigs, list, [&](const VNodeRxSigAd& r) { return Is(*r.GetSecondAd()->GetDbID(), signal); });
}

std::vector<VNodeTxSigAd*>& VSgbDatabase::CollectNodeTxSigsReferring(
    const VDataAdRoot& signal, std::vector<VNodeTxSigAd*>& list) const
{
    return AppendIf(
        *mNodeTxSigs, list, [&](const VNodeTxSigAd& r) { return Is(*r.GetSecondAd()->GetDbID(), signal); });
}

// GetFirstAd returns a general adapter, and the static cast relies on the first end of this
// relation being a node. Nothing is checked at run time, so the cast must stay in step with the
// relation's type.
std::vector<VNodeAd*>& VSgbDatabase::CollectRxNodesOfSignal(
    const VDataAdRoot& signal, std::vector<VNodeAd*>& list) const
{
    return AppendIf(
        *mNodeRxSigs, list, [&](const VNodeRxSigAd& r) { return Is(*r.GetSecondAd()->GetDbID(), signal); },
        [](VNodeRxSigAd& r) { return static_cast<VNodeAd*>(r.GetFirstAd()); });
}

std::vector<VNodeAd*> VSgbDatabase::CollectRxNodesOfSignal(const VDataAdRoot& signal) const
{
    std::vector<VNodeAd*> list;
    return CollectRxNodesOfSignal(signal, list);
}

std::vector<VNodeAd*>& VSgbDatabase::CollectTxNodesOfSignal(
    const VDataAdRoot& signal, std::vector<VNodeAd*>& list) const
{
    return AppendIf(
        *mNodeTxSigs, list, [&](const VNodeTxSigAd& r) { return Is(*r.GetSecondAd()->GetDbID(), signal); },
        [](VNodeTxSigAd& r) { return static_cast<VNodeAd*>(r.GetFirstAd()); });
}

std::vector<VNodeAd*> VSgbDatabase::CollectTxNodesOfSignal(const VDataAdRoot& signal) const
{
    std::vector<VNodeAd*> list;
    return CollectTxNodesOfSignal(signal, list);
}

// Finds direct receptions with no counterpart in any message the node receives. If the node is
// tied to signals S1 and S2 and has a reception only for S1, the relation for S2 is appended. The
// receptions compared against are handed back in covered. Anything already in covered takes part
// in the comparison too, so start with an empty vector for an answer about one node alone.
std::vector<VNodeRxSigAd*>& VSgbDatabase::CollectUnmappedRxSigsOfNode(
    const VNodeAd& node, std::vector<VNodeRxSigAd*>& list, std::vector<VNodeRxSignalAd*>& covered) const
{
    const std::vector<VNodeRxSigAd*> direct = CollectNodeRxSigsMatching(node);
    CollectNodeRxSignalsOfNode(node, covered);
    for (VNodeRxSigAd* relation : direct) {
        const VSgbKey& signal = *relation->GetSecondAd()->GetDbID();
        // Only the signal key is compared: one reception in any message is enough to count the
        // signal as mapped. The search is linear, so the cost is the number of direct relations
        // times the number of receptions.
        const bool mapped = std::any_of(covered.begin(), covered.end(),
            [&](const VNodeRxSignalAd* rx) { return rx->GetSignalKey() == signal; });
        if (!mapped)
            list.push_back(relation);
    }
    return list;
}

// Runs the query per node, direct nodes before group nodes, and gathers both results in the
// caller's vectors. When it returns, covered holds the receptions of the nodes visited, after what
// it held before.
std::vector<VNodeRxSigAd*>& VSgbDatabase::CollectUnmappedRxSigsOfNetwork(const VDataAdRoot& network,
    std::vector<VNodeRxSigAd*>& list, std::vector<VNodeRxSignalAd*>& covered) const
{
    std::vector<VNodeAd*> nodes;
    for (VNodeAd* node : CollectNetworkNodePartners(network, nodes))
        CollectUnmappedRxSigsOfNode(*node, list, covered);
    return list;
}

// The sending counterpart of CollectUnmappedRxSigsOfNode. Covered signals come from the messages
// the node has transmission relations to, so a message known only through its sender field does
// not cover a signal here. As there, earlier contents of covered count in the comparison.
std::vector<VNodeTxSigAd*>& VSgbDatabase::CollectUnmappedTxSigsOfNode(
    const VNodeAd& node, std::vector<VNodeTxSigAd*>& list, std::vector<VMessageSignalAd*>& covered) const
{
    const std::vector<VNodeTxSigAd*> direct = CollectNodeTxSigsMatching(node);
    CollectSignalsOfNodeTxMessages(node, covered);
    for (VNodeTxSigAd* relation : direct) {
        const VSgbKey& signal = *relation->GetSecondAd()->GetDbID();
        // Compares the signal half of each mapping key with the relation's signal. The message
        // does not matter, so being placed in any sent message removes the relation from the
        // result.
        const bool mapped = std::any_of(covered.begin(), covered.end(),
            [&](const VMessageSignalAd* ms) { return *ms->GetOptID1() == signal; });
        if (!mapped)
            list.push_back(relation);
    }
    return list;
}

std::vector<VNodeTxSigAd*>& VSgbDatabase::CollectUnmappedTxSigsOfNetwork(const VDataAdRoot& network,
    std::vector<VNodeTxSigAd*>& list, std::vector<VMessageSignalAd*>& covered) const
{
    std::vector<VNodeAd*> nodes;
    for (VNodeAd* node : CollectNetworkNodePartners(network, nodes))
        CollectUnmappedTxSigsOfNode(*node, list, covered);
    return list;
}

// Virtual message signals.

VVirtMessageSignalAd* VSgbDatabase::FindVirtMessageSignal(
    const VVirtMessageSignalAd& virtualSignal, const std::vector<VVirtMessageSignalAd*>& list) const
{
    // Three keys identify a virtual message signal: the optional key, the parent key and the key
    // of its message. A candidate without an optional key is skipped before the dereference,
    // whereas the signal searched for must have one. Comparing keys lets a copy find its original
    // in the list.
    for (VVirtMessageSignalAd* candidate : list)
        if (candidate->GetOptID1() && *candidate->GetOptID1() == *virtualSignal.GetOptID1()
            && candidate->GetParentKey() == virtualSignal.GetParentKey()
            && *candidate->GetMessageAd().GetDbID() == *virtualSignal.GetMessageAd().GetDbID())
            return candidate;
    return nullptr;
}

std::vector<VDataAdRoot*>& VSgbDatabase::CollectMessageSignalProxies(
    const std::vector<VVirtMessageSignalAd*>& virtualSignals, std::vector<VDataAdRoot*>& list) const
{
    // FindVirtMessageSignal searches a plain vector, so the database's list is copied into one.
    // This is done once before the loop instead of once per signal.
    const std::vector<VVirtMessageSignalAd*> all(mVirtMessageSignals->begin(), mVirtMessageSignals->end());
    for (VVirtMessageSignalAd* virtualSignal : virtualSignals) {
        // The proxy map is keyed by address. The given signal may be a different object with the
        // same keys, so it is first resolved to the database's own adapter, and only that one can
        // be found in the map.
        VVirtMessageSignalAd* own = FindVirtMessageSignal(*virtualSignal, all);
        SgbAssert(own != nullptr, "pVirtMsgSignal", kDatabaseSource, __LINE__);
        const auto found = mMessageSignalProxies.find(own);
        SgbAssert(
            found != mMessageSignalProxies.end(), "iter != mMessageSignalProxies.end()", kDatabaseSource, __LINE__);
        // Adds one proxy per input in the input's order, so proxies can be matched to virtual
        // signals by position, counted from where list ended before the call.
        list.push_back(found->second);
    }
    return list;
}

// Looks up by address without the step through keys that CollectMessageSignalProxies takes, so the
// argument has to be the database's own adapter. Anything else gives null.
VDataAdRoot* VSgbDatabase::GetMessageSignalProxy(VVirtMessageSignalAd& virtualSignal) const
{
    const auto found = mMessageSignalProxies.find(&virtualSignal);
    return found == mMessageSignalProxies.end() ? nullptr : found->second;
}

// Gateway signals.

namespace {

// The one loop behind the gateway queries by a single end. The part is a GatewayPart index, and
// SameAdapter accepts either the same adapter or an equal one of the same kind. A gateway whose
// part is null is passed over.
template <typename List>
std::vector<VGatewaySignalAd*>& GatewaysWhere(
    const List& list, std::vector<VGatewaySignalAd*>& out, int part, const VDataAdRoot& object)
{
    for (VGatewaySignalAd* gateway : list)
        if (SameAdapter(gateway->GetParts()[part], object))
            out.push_back(gateway);
    return out;
}

} // namespace

// The part constant alone sets this query apart from its neighbours. It must fit the type of the
// argument: with a signal and a network index, SameAdapter would find different kinds and return
// nothing.
std::vector<VGatewaySignalAd*>& VSgbDatabase::CollectGatewaySignalsOfDestSignal(
    const VSignalAd& signal, std::vector<VGatewaySignalAd*>& list) const
{
    return GatewaysWhere(*mGatewaySignals, list, DestSignal, signal);
}

std::vector<VGatewaySignalAd*>& VSgbDatabase::CollectGatewaySignalsOfDestNetwork(
    const VNetworkAd& network, std::vector<VGatewaySignalAd*>& list) const
{
    return GatewaysWhere(*mGatewaySignals, list, DestNetwork, network);
}

// The node here is the one that sends on the destination side.
// CollectGatewaySignalsOfSourceReceiver asks about the receiving node on the source side, so a
// complete answer for one node needs both.
std::vector<VGatewaySignalAd*>& VSgbDatabase::CollectGatewaySignalsOfDestTransmitter(
    const VNodeAd& node, std::vector<VGatewaySignalAd*>& list) const
{
    return GatewaysWhere(*mGatewaySignals, list, DestTransmitter, node);
}

std::vector<VGatewaySignalAd*>& VSgbDatabase::CollectGatewaySignalsOfSourceSignal(
    const VSignalAd& signal, std::vector<VGatewaySignalAd*>& list) const
{
    return GatewaysWhere(*mGatewaySignals, list, SourceSignal, signal);
}

std::vector<VGatewaySignalAd*>& VSgbDatabase::CollectGatewaySignalsOfSourceNetwork(
    const VNetworkAd& network, std::vector<VGatewaySignalAd*>& list) const
{
    return GatewaysWhere(*mGatewaySignals, list, SourceNetwork, network);
}

std::vector<VGatewaySignalAd*>& VSgbDatabase::CollectGatewaySignalsOfSourceReceiver(
    const VNodeAd& node, std::vector<VGatewaySignalAd*>& list) const
{
    return GatewaysWhere(*mGatewaySignals, list, SourceReceiver, node);
}

// The first end of the relation is the receiving node and the second the signal. Both must match
// on the source side of the same gateway; two separate queries by node and by signal would not
// guarantee that.
std::vector<VGatewaySignalAd*>& VSgbDatabase::CollectGatewaySignalsOfSourceNodeSignal(
    const VNodeRxSigAd& relation, std::vector<VGatewaySignalAd*>& list) const
{
    for (VGatewaySignalAd* gateway : *mGatewaySignals)
        if (SameAdapter(gateway->GetParts()[SourceReceiver], *relation.GetFirstAd())
            && SameAdapter(gateway->GetParts()[SourceSignal], *relation.GetSecondAd()))
            list.push_back(gateway);
    return list;
}

// The mirror for the destination side: the transmitting node and the destination signal have to
// belong to the same gateway entry.
std::vector<VGatewaySignalAd*>& VSgbDatabase::CollectGatewaySignalsOfDestNodeSignal(
    const VNodeTxSigAd& relation, std::vector<VGatewaySignalAd*>& list) const
{
    for (VGatewaySignalAd* gateway : *mGatewaySignals)
        if (SameAdapter(gateway->GetParts()[DestTransmitter], *relation.GetFirstAd())
            && SameAdapter(gateway->GetParts()[DestSignal], *relation.GetSecondAd()))
            list.push_back(gateway);
    return list;
}

// The vehicle is optional. With null every gateway is a candidate; otherwise only those that lie
// wholly inside the vehicle are, as CollectGatewaySignalsOfVehicle decides. The control unit test
// then runs over the candidates in either case.
std::vector<VGatewaySignalAd*>& VSgbDatabase::CollectGatewaySignalsOfControlUnit(
    const VControlUnitAd& controlUnit, std::vector<VGatewaySignalAd*>& list, const VVehicleAd* vehicle) const
{
    std::vector<VGatewaySignalAd*> candidates;
    if (vehicle)
        CollectGatewaySignalsOfVehicle(*vehicle, candidates);
    else
        candidates.assign(mGatewaySignals->begin(), mGatewaySignals->end());
    for (VGatewaySignalAd* gateway : candidates)
        if (SameAdapter(gateway->GetParts()[GatewayUnit], controlUnit))
            list.push_back(gateway);
    return list;
}

// A gateway belongs to a vehicle only if its source network, its destination network and its
// control unit all do. A route that leads from one of the vehicle's networks to a network outside
// it is left out. The keys of these three parts are dereferenced, so each gateway must have them
// set.
std::vector<VGatewaySignalAd*>& VSgbDatabase::CollectGatewaySignalsOfVehicle(
    const VVehicleAd& vehicle, std::vector<VGatewaySignalAd*>& list) const
{
    for (VGatewaySignalAd* gateway : *mGatewaySignals) {
        const auto& parts = gateway->GetParts();
        if (mVehicleNetworks->FindByKeys(*vehicle.GetDbID(), *parts[SourceNetwork]->GetDbID())
            && mVehicleNetworks->FindByKeys(*vehicle.GetDbID(), *parts[DestNetwork]->GetDbID())
            && mVehicleControlUnits->FindByKeys(*vehicle.GetDbID(), *parts[GatewayUnit]->GetDbID()))
            list.push_back(gateway);
    }
    return list;
}

namespace {

// Passing the pointers through a set removes repeats and sorts by address. This covers the whole
// vector, so entries the caller had put in beforehand are sorted and reduced as well, and relation
// order is lost. Callers must not rely on positions in the result.
void KeepOnceByAddress(std::vector<VGatewaySignalAd*>& list)
{
    const std::set<VGatewaySignalAd*> once(list.begin(), list.end());
    list.assign(once.begin(), once.end());
}

} // namespace

std::vector<VGatewaySignalAd*>& VSgbDatabase::CollectGatewaySignalsOfControlUnitNode(
    const VControlUnitNodeAd& relation, std::vector<VGatewaySignalAd*>& list) const
{
    // The gateway must run on the relation's control unit, which is tested first; then the node
    // may stand on either side of the route.
    for (VGatewaySignalAd* gateway : *mGatewaySignals) {
        const auto& parts = gateway->GetParts();
        if (!SameAdapter(parts[GatewayUnit], relation.GetControlUnitAd()))
            continue;
        if (SameAdapter(parts[SourceReceiver], relation.GetNodeAd()))
            list.push_back(gateway);
        // A separate test rather than an else branch: a node that both receives the source and
        // sends the destination puts the gateway in twice, and the step after the loop reduces it
        // to one.
        if (SameAdapter(parts[DestTransmitter], relation.GetNodeAd()))
            list.push_back(gateway);
    }
    KeepOnceByAddress(list);
    return list;
}

std::vector<VGatewaySignalAd*>& VSgbDatabase::CollectGatewaySignalsOfNetworkNode(
    const VNetworkNodeAd& relation, std::vector<VGatewaySignalAd*>& list) const
{
    // Network and node have to match on the same side. A gateway that reads from this network but
    // sends through this node on another network does not qualify, which is why the tests pair
    // them instead of checking all four parts freely.
    for (VGatewaySignalAd* gateway : *mGatewaySignals) {
        const auto& parts = gateway->GetParts();
        if (SameAdapter(parts[SourceNetwork], relation.GetNetworkAd())
            && SameAdapter(parts[SourceReceiver], relation.GetNodeAd()))
            list.push_back(gateway);
        if (SameAdapter(parts[DestNetwork], relation.GetNetworkAd())
            && SameAdapter(parts[DestTransmitter], relation.GetNodeAd()))
            list.push_back(gateway);
    }
    // Needed because a route that matches on both sides has been appended twice by the two
    // independent tests above.
    KeepOnceByAddress(list);
    return list;
}

// A new message's identifier.

std::int32_t VSgbDatabase::GetFreeMessageId() const
{
    // The special ranges apply only if the provider can save; the kind is not even asked for
    // otherwise. In that case both flags are false and plain numbering from 0 is used.
    const bool j1939 = ProviderCanSave() && GetGlobalProtocolKind() == 9;
    const bool labels = ProviderCanSave() && GetGlobalProtocolKind() == 16;
    if (!j1939 && !labels) {
        // The smallest identifier not in use lies at or below the number of messages: one pass marks
        // those in use (this runs once per created message, so an import of many pays it often).
        std::vector<bool> taken(mMessages->size() + 1, false);
        for (VMessageAd* message : *mMessages) {
            // The cast turns a negative identifier into a large unsigned value, so the range test
            // below skips it instead of indexing before the start of the vector.
            const auto id = static_cast<std::uint32_t>(message->GetCanId());
            // Identifiers beyond the vector cannot affect the result, because a free one exists
            // within it. Without the test a large CAN identifier would write past the end.
            if (id < taken.size())
                taken[id] = true;
        }
        // With n messages the vector has n + 1 places, and at most n can be marked, so the search
        // finds a free one before the end. Identifiers 0, 1 and 3 mark three of four places and
        // give 2; 0, 1 and 2 give 3; no messages give 0.
        return static_cast<std::int32_t>(std::find(taken.begin(), taken.end(), false) - taken.begin());
    }
    // A sorted vector for the protocols' own ranges.
    std::vector<std::uint32_t> used;
    used.reserve(mMessages->size());
    for (VMessageAd* message : *mMessages)
        used.push_back(static_cast<std::uint32_t>(message->GetCanId()));
    // Sorting serves both the binary search and the walk at the end of the method, so it has to
    // come before either.
    std::sort(used.begin(), used.end());
    // Duplicates have to go as well, for the walk at the end stops at the first value that breaks
    // the sequence. With 0, 0, 1 the second 0 would stop it at 1, which is in use.
    used.erase(std::unique(used.begin(), used.end()), used.end());
    // The vector passed in must be sorted. It is a parameter because the J1939 branch searches the
    // parameter groups and the label branch the identifiers themselves.
    const auto isUsed = [](const std::vector<std::uint32_t>& sorted, std::uint32_t value) {
        return std::binary_search(sorted.begin(), sorted.end(), value);
    };
    if (j1939) {
        std::vector<std::uint32_t> groups;
        groups.reserve(used.size());
        // Reduces each identifier to its J1939 parameter group. If the format byte is below 0xF0,
        // the byte after it is a destination address and is masked out: 0x0CEF12FE gives 0xEF00.
        // From 0xF0 on it belongs to the group: 0x0CF004FE gives 0xF004. Priority and source
        // address are dropped in both cases, so messages that differ only in these share one
        // group.
        for (std::uint32_t id : used)
            groups.push_back(((id >> 16) & 0xFF) < 0xF0 ? (id >> 8) & 0x3FF00 : (id >> 8) & 0x3FFFF);
        // The order of the identifiers does not carry over, since the masks remove the highest
        // bits, and different identifiers can fall into one group. Hence the second sort and
        // removal of duplicates before the binary search.
        std::sort(groups.begin(), groups.end());
        groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
        for (std::uint32_t format = 0; format <= 254; ++format) {
            // Below format 240 the low byte is not part of the group, so there is a single
            // candidate per format. From 240 to 254 all 256 values of the low byte are separate
            // groups.
            const std::uint32_t lastSpecific = format < 240 ? 0 : 255;
            for (std::uint32_t specific = 0; specific <= lastSpecific; ++specific) {
                // Built in the same form as the entries of groups, with a low byte of 0 below
                // format 240. Any other form would miss groups that are in use.
                const std::uint32_t candidate = (format << 8) | specific;
                if (isUsed(groups, candidate))
                    continue;
                // Below format 240 the destination byte is filled with 0xFE; above, the candidate
                // is used as it is. With no messages, candidate 0 becomes group 0xFE and the
                // result is 0x0C00FEFE. That identifier reduces to group 0 again, so the next call
                // moves on to format 1 and returns 0x0C01FEFE.
                const std::uint32_t group
                    = format < 240 ? ((candidate & 0x3FF00) | 0xFE) : (candidate & 0x3FFFF);
                return static_cast<std::int32_t>((group << 8) | 0x0C0000FE);
            }
        }
    } else {
        // Labels run from 1 to 255 and 0 is not offered. With 1, 2 and 4 in use the result is 3.
        // If all are taken, control leaves the branch for the general search below.
        for (std::uint32_t label = 1; label <= 255; ++label)
            if (!isUsed(used, label))
                return static_cast<std::int32_t>(label);
    }
    // The smallest identifier not in use: walk the sorted list from 0.
    std::uint32_t id = 0;
    // Relies on the list being sorted and free of duplicates. With 0, 1 and 3 the count reaches 2,
    // meets 3 and stops, so the result is 2. If the list has no gap, the result is one more than
    // its last value.
    for (std::uint32_t value : used) {
        if (value != id)
            break;
        ++id;
    }
    return static_cast<std::int32_t>(id);
}

// Relations by one end.

VSignalGroupSignalAd* VSgbDatabase::FindSignalGroupSignal(
    const VDataAdRoot& group, const VMessageSignalAd& messageSignal) const
{
    // A group member is a signal within a message, so three keys are needed: the group's, the
    // message's and the signal's. With the signal alone, the same signal placed in another message
    // would match too.
    return FirstOf(*mSignalGroupSignals, [&](const VSignalGroupSignalAd& r) {
        return r.Matches(*group.GetDbID(), *messageSignal.GetDbID(), *messageSignal.GetOptID1());
    });
}

VSignalGroupSignalGroupAd* VSgbDatabase::FindSignalGroupSignalGroup(
    const VSgbKey& parent, const VSgbKey& child) const
{
    return FirstOf(*mSignalGroupSignalGroups,
        [&](const VSignalGroupSignalGroupAd& r) { return r.Matches(parent, child); });
}

VSignalGroupSignalGroupAd* VSgbDatabase::FindSignalGroupSignalGroup(
    const VDataAdRoot& parent, const VDataAdRoot& child) const
{
    return FindSignalGroupSignalGroup(*parent.GetDbID(), *child.GetDbID());
}

// The packet signal is the parent and the contained signal the object. Both arguments have the
// same type, so a swapped call compiles but looks for the reverse nesting.
VSignalSubsignalAd* VSgbDatabase::FindSignalSubsignal(
    const VDataAdRoot& packetSignal, const VDataAdRoot& signal) const
{
    return FirstOf(*mSignalSubsignals, [&](const VSignalSubsignalAd& r) {
        return r.GetParentKey() == *packetSignal.GetDbID() && r.GetObjectKey() == *signal.GetDbID();
    });
}

VVehicleControlUnitAd* VSgbDatabase::FindVehicleControlUnit(
    const VSgbKey& vehicle, const VSgbKey& controlUnit) const
{
    return FirstOf(*mVehicleControlUnits,
        [&](const VVehicleControlUnitAd& r) { return r.Matches(vehicle, controlUnit); });
}

VVehicleControlUnitGroupAd* VSgbDatabase::FindVehicleControlUnitGroup(
    const VSgbKey& vehicle, const VSgbKey& group) const
{
    return FirstOf(*mVehicleControlUnitGroups,
        [&](const VVehicleControlUnitGroupAd& r) { return r.Matches(vehicle, group); });
}

// Only converts the two objects to keys; the comparison itself stays in the overload by key.
VVehicleControlUnitGroupAd* VSgbDatabase::FindVehicleControlUnitGroup(
    const VDataAdRoot& vehicle, const VDataAdRoot& group) const
{
    return FindVehicleControlUnitGroup(*vehicle.GetDbID(), *group.GetDbID());
}

VVehicleNetworkAd* VSgbDatabase::FindVehicleNetwork(const VSgbKey& vehicle, const VSgbKey& network) const
{
    return FirstOf(
        *mVehicleNetworks, [&](const VVehicleNetworkAd& r) { return r.Matches(vehicle, network); });
}

// Chooses the look-up by a numeric object type: 0 for vehicles, 2 for networks and 4 for control
// units. Any other number gives null, so callers have to test the result. A new kind needs its own
// case as well as a class that derives from the version information mixin.
VSgbVersionInfoMixin* VSgbDatabase::GetVersionInfoOf(int objectType, const VSgbKey& key) const
{
    switch (objectType) {
    case 0:
        return FindVehicleByKey(key);
    case 2:
        return FindNetworkByKey(key);
    case 4:
        return FindControlUnitByKey(key);
    default:
        return nullptr;
    }
}

// Defines the overload that returns by value for a collector that fills a given list: it starts
// with an empty vector and forwards to the overload with two arguments. Arg must be the parameter
// type of that overload, and the class must declare both forms. The macro is undefined again once
// the last use is past.
#define EDITOR_TWIN(Type, Name, Arg)                                                                         \
    std::vector<Type*> VSgbDatabase::Name(const Arg& object) const                                           \
    {                                                                                                        \
        std::vector<Type*> list;                                                                             \
        return Name(object, list);                                                                           \
    }

std::vector<VSignalGroupSignalAd*>& VSgbDatabase::CollectSignalGroupSignalsOfMessageSignal(
    const VMessageSignalAd& messageSignal, std::vector<VSignalGroupSignalAd*>& list) const
{
    // A group relation stores the member in two object keys, the message in the first and the
    // signal in the second. Both have to match to mean this very mapping.
    return AppendIf(*mSignalGroupSignals, list, [&](const VSignalGroupSignalAd& r) {
        return r.GetObjectKey() == *messageSignal.GetDbID()
            && r.GetObjectKey2() == *messageSignal.GetOptID1();
    });
}
EDITOR_TWIN(VSignalGroupSignalAd, CollectSignalGroupSignalsOfMessageSignal, VMessageSignalAd)

std::vector<VSignalGroupSignalAd*>& VSgbDatabase::CollectSignalGroupMembers(
    const VDataAdRoot& group, std::vector<VSignalGroupSignalAd*>& list) const
{
    // Returns the membership relations, while CollectSignalGroupSignals returns the message
    // signals they point to. Take this one when the relation itself is to be edited or deleted.
    return AppendIf(
        *mSignalGroupSignals, list, [&](const VSignalGroupSignalAd& r) { return r.IsParent(group); });
}
EDITOR_TWIN(VSignalGroupSignalAd, CollectSignalGroupMembers, VDataAdRoot)

std::vector<VSignalSubsignalAd*>& VSgbDatabase::CollectMembersOf(
    const VDataAdRoot& packetSignal, std::vector<VSignalSubsignalAd*>& list) const
{
    // Lists the relations that have the packet signal as their parent, which leads from the
    // container to its members. CollectSubsignalRelationsOfMember goes the other way.
    return AppendIf(
        *mSignalSubsignals, list, [&](const VSignalSubsignalAd& r) { return r.IsParent(packetSignal); });
}

std::vector<VSignalSubsignalAd*>& VSgbDatabase::CollectSubsignalRelationsOfMember(
    const VDataAdRoot& signal, std::vector<VSignalSubsignalAd*>& list) const
{
    return AppendIf(
        *mSignalSubsignals, list, [&](const VSignalSubsignalAd& r) { return r.IsObject(signal); });
}

std::vector<VVehicleControlUnitGroupAd*>& VSgbDatabase::CollectVehicleRelationsOfControlUnitGroup(
    const VDataAdRoot& group, std::vector<VVehicleControlUnitGroupAd*>& list) const
{
    return AppendIf(*mVehicleControlUnitGroups, list,
        [&](const VVehicleControlUnitGroupAd& r) { return r.IsObject(group); });
}
EDITOR_TWIN(VVehicleControlUnitGroupAd, CollectVehicleRelationsOfControlUnitGroup, VDataAdRoot)

std::vector<VVehicleControlUnitGroupAd*>& VSgbDatabase::CollectControlUnitGroupRelationsOfVehicle(
    const VDataAdRoot& vehicle, std::vector<VVehicleControlUnitGroupAd*>& list) const
{
    // Covers only control unit groups attached to the vehicle; single control units are kept in a
    // separate list, which CollectVehicleControlUnitsOfVehicle reads.
    return AppendIf(*mVehicleControlUnitGroups, list,
        [&](const VVehicleControlUnitGroupAd& r) { return r.IsParent(vehicle); });
}
EDITOR_TWIN(VVehicleControlUnitGroupAd, CollectControlUnitGroupRelationsOfVehicle, VDataAdRoot)

std::vector<VVehicleControlUnitAd*>& VSgbDatabase::CollectVehicleControlUnitsOfVehicle(
    const VDataAdRoot& vehicle, std::vector<VVehicleControlUnitAd*>& list) const
{
    return AppendIf(
        *mVehicleControlUnits, list, [&](const VVehicleControlUnitAd& r) { return r.IsFirst(vehicle); });
}
EDITOR_TWIN(VVehicleControlUnitAd, CollectVehicleControlUnitsOfVehicle, VDataAdRoot)

std::vector<VVehicleControlUnitAd*>& VSgbDatabase::CollectVehicleControlUnitsOfControlUnit(
    const VDataAdRoot& controlUnit, std::vector<VVehicleControlUnitAd*>& list) const
{
    return AppendIf(
        *mVehicleControlUnits, list, [&](const VVehicleControlUnitAd& r) { return r.IsSecond(controlUnit); });
}
EDITOR_TWIN(VVehicleControlUnitAd, CollectVehicleControlUnitsOfControlUnit, VDataAdRoot)

std::vector<VVehicleNetworkAd*>& VSgbDatabase::CollectVehicleNetworksOfVehicle(
    const VDataAdRoot& vehicle, std::vector<VVehicleNetworkAd*>& list) const
{
    // Gives the relations themselves. ListNetworksOfVehicle builds on this and takes the network
    // from each.
    return AppendIf(*mVehicleNetworks, list, [&](const VVehicleNetworkAd& r) { return r.IsFirst(vehicle); });
}
EDITOR_TWIN(VVehicleNetworkAd, CollectVehicleNetworksOfVehicle, VDataAdRoot)

std::vector<VVehicleNetworkAd*>& VSgbDatabase::CollectVehicleNetworksOfNetwork(
    const VDataAdRoot& network, std::vector<VVehicleNetworkAd*>& list) const
{
    return AppendIf(*mVehicleNetworks, list, [&](const VVehicleNetworkAd& r) { return r.IsSecond(network); });
}
EDITOR_TWIN(VVehicleNetworkAd, CollectVehicleNetworksOfNetwork, VDataAdRoot)

std::vector<VNodeTxMsgAd*>& VSgbDatabase::CollectNodeTxMsgsOfNetwork(
    const VDataAdRoot& network, std::vector<VNodeTxMsgAd*>& list) const
{
    // The nodes include those that come in through groups. As a node can occur twice among the
    // partners, its transmission relations can occur twice in list.
    std::vector<VNodeAd*> nodes;
    for (VNodeAd* node : CollectNetworkNodePartners(network, nodes))
        CollectNodeTxMsgsOfNode(*node, list);
    return list;
}

std::vector<VVirtMessageSignalAd*>& VSgbDatabase::CollectVirtMessageSignalsOfMessage(
    const VMessageAd& message, std::vector<VVirtMessageSignalAd*>& list) const
{
    // The message is compared with IsEqual, neither by address nor by key as elsewhere, so what
    // counts as equal is decided by the message class.
    for (VVirtMessageSignalAd* virt : *mVirtMessageSignals) {
        SgbAssert(virt != nullptr, "pVirtMsgSig", kDatabaseSource, __LINE__);
        if (virt->GetMessageAd().IsEqual(message))
            list.push_back(virt);
    }
    return list;
}

std::vector<VVirtMessageSignalAd*>& VSgbDatabase::CollectVirtMessageSignalsOf(
    const VMessageSignalAd& messageSignal, std::vector<VVirtMessageSignalAd*>& list) const
{
    for (VVirtMessageSignalAd* virt : *mVirtMessageSignals) {
        SgbAssert(virt != nullptr, "pVirtMsgSig", kDatabaseSource, __LINE__);
        // The mapping's signal is compared with the packet signal, not with the contained one.
        // Given the mapping of a packet signal, this returns the virtual signals of its members in
        // that message.
        if (virt->GetMessageAd().IsEqual(messageSignal.GetMessageAd())
            && virt->GetPacketSignalAd().IsEqual(messageSignal.GetSignalAd()))
            list.push_back(virt);
    }
    return list;
}

std::vector<VVirtMessageSignalAd*>& VSgbDatabase::CollectVirtMessageSignalsOfSubsignal(
    const VSignalSubsignalAd& subsignal, std::vector<VVirtMessageSignalAd*>& list) const
{
    for (VVirtMessageSignalAd* virt : *mVirtMessageSignals) {
        SgbAssert(virt != nullptr, "pVirtSig", kDatabaseSource, __LINE__);
        // Parent and object key together name one member of one packet signal. The message is not
        // compared, so the result holds that member's virtual signals in every message that
        // carries the packet.
        if (virt->GetParentKey() == subsignal.GetParentKey()
            && virt->GetObjectKey() == subsignal.GetObjectKey())
            list.push_back(virt);
    }
    return list;
}

std::vector<VVirtNodeRxSignalAd*>& VSgbDatabase::CollectVirtNodeRxSignalsOf(
    const VNodeRxSignalAd& relation, std::vector<VVirtNodeRxSignalAd*>& list) const
{
    for (VVirtNodeRxSignalAd* virt : *mVirtNodeRxSignals) {
        SgbAssert(virt != nullptr, "pVirtNodeRxSig", kDatabaseSource, __LINE__);
        // A virtual reception keeps the node in GetDbID, the message in GetOptID1 and the packet
        // signal in the parent key. These are set against the three keys of the real reception, so
        // one reception of a packet leads to those of its members.
        if (*virt->GetDbID() == relation.GetNodeKey() && *virt->GetOptID1() == relation.GetMessageKey()
            && virt->GetParentKey() == relation.GetSignalKey())
            list.push_back(virt);
    }
    return list;
}

std::vector<VVirtNodeRxSignalAd*>& VSgbDatabase::CollectVirtNodeRxSignalsOfSubsignal(
    const VSignalSubsignalAd& subsignal, std::vector<VVirtNodeRxSignalAd*>& list) const
{
    for (VVirtNodeRxSignalAd* virt : *mVirtNodeRxSignals) {
        SgbAssert(virt != nullptr, "pVirtNodeRxSig", kDatabaseSource, __LINE__);
        // As with the virtual message signals, only the pair of packet and member is compared.
        // Receiving node and message are left open, so receptions by different nodes all qualify.
        if (virt->GetParentKey() == subsignal.GetParentKey()
            && virt->GetObjectKey() == subsignal.GetObjectKey())
            list.push_back(virt);
    }
    return list;
}

// Objects at the other end.

std::vector<VNodeAd*>& VSgbDatabase::CollectRxNodesOfMessageSignal(
    const VMessageSignalAd& messageSignal, std::vector<VNodeAd*>& list) const
{
    // Starts from the receptions linked to the message signal and keeps those whose keys name this
    // mapping. A node with more than one such reception is listed more than once.
    for (VNodeRxSignalAd* rx : messageSignal.GetRxSignals())
        if (rx->GetMessageKey() == *messageSignal.GetDbID()
            && rx->GetSignalKey() == *messageSignal.GetOptID1())
            list.push_back(&rx->GetNodeAd());
    return list;
}
EDITOR_TWIN(VNodeAd, CollectRxNodesOfMessageSignal, VMessageSignalAd)

std::set<VNodeAd*>& VSgbDatabase::CollectRxNodesOfMessage(
    const VMessageAd& message, std::set<VNodeAd*>& set) const
{
    // Asks each signal of the message for its receivers. A node usually receives several signals
    // of one message, and the set keeps it to one entry.
    std::vector<VMessageSignalAd*> signals;
    for (VMessageSignalAd* ms : CollectSignalsOfMessage(message, signals))
        for (VNodeAd* node : CollectRxNodesOfMessageSignal(*ms))
            set.insert(node);
    return set;
}

// Puts sender and receivers in one set, so a node that does both appears once. The sender comes
// from the message row alone; nodes tied to the message only by a transmission relation are not
// added.
std::set<VNodeAd*>& VSgbDatabase::CollectNodesOfMessage(
    const VMessageAd& message, std::set<VNodeAd*>& set) const
{
    InsertTransmitterOfMessage(message, set);
    return CollectRxNodesOfMessage(message, set);
}

std::vector<VSignalAd*>& VSgbDatabase::CollectRxSignalsOfNode(
    const VDataAdRoot& node, std::vector<VSignalAd*>& list) const
{
    // Reads the direct relations between node and signal. Signals that the node receives only as
    // part of a message are absent; those come from CollectRxMessageSignalsOfNode.
    return AppendIf(
        *mNodeRxSigs, list, [&](const VNodeRxSigAd& r) { return Is(*r.GetDbID(), node); },
        [](VNodeRxSigAd& r) { return static_cast<VSignalAd*>(r.GetSecondAd()); });
}

std::vector<VSignalAd*>& VSgbDatabase::CollectTxSignalsOfNode(
    const VDataAdRoot& node, std::vector<VSignalAd*>& list) const
{
    return AppendIf(
        *mNodeTxSigs, list, [&](const VNodeTxSigAd& r) { return Is(*r.GetDbID(), node); },
        [](VNodeTxSigAd& r) { return static_cast<VSignalAd*>(r.GetSecondAd()); });
}

std::vector<VMessageSignalAd*>& VSgbDatabase::CollectMessageSignalsOfSignalGroup(
    const VDataAdRoot& group, std::vector<VMessageSignalAd*>& list) const
{
    // The loop runs over a temporary vector, which the range-based for keeps alive until the loop
    // ends.
    for (VSignalGroupSignalAd* member : CollectSignalGroupMembers(group))
        list.push_back(&member->GetMessageSignalAd());
    return list;
}

std::vector<VSignalAd*>& VSgbDatabase::CollectSignalsInMessage(
    const VMessageAd& message, std::vector<VSignalAd*>& list) const
{
    // The same walk and key test as CollectSignalsOfMessage, but returning the signals. A signal
    // placed twice in the message is listed twice.
    for (VMessageSignalAd* ms : message.GetMessageSignals())
        if (Is(*ms->GetDbID(), message))
            list.push_back(&ms->GetSignalAd());
    return list;
}

// Uses the test of CollectMessagesTransmittedByOwnerNode. Because results go into a set, calls for
// several nodes can share it and a message with two senders is still counted once.
std::set<VMessageAd*>& VSgbDatabase::CollectMessagesTransmittedBy(
    const VDataAdRoot& node, std::set<VMessageAd*>& set) const
{
    for (VMessageAd* message : *mMessages)
        if (message->IsTransmitter(node))
            set.insert(message);
    return set;
}

std::set<VMessageAd*> VSgbDatabase::CollectMessagesTransmittedBy(const VDataAdRoot& node) const
{
    std::set<VMessageAd*> set;
    return CollectMessagesTransmittedBy(node, set);
}

// Sums up the messages of the network's direct and group nodes. Nodes that occur twice among the
// partners cost a second pass but do no harm to the set.
std::set<VMessageAd*>& VSgbDatabase::CollectMessagesSentOnNetwork(
    const VDataAdRoot& network, std::set<VMessageAd*>& set) const
{
    std::vector<VNodeAd*> nodes;
    for (VNodeAd* node : CollectNetworkNodePartners(network, nodes))
        CollectMessagesTransmittedBy(*node, set);
    return set;
}

std::vector<VMessageAd*>& VSgbDatabase::CollectMessagesSentOnNetwork(
    const VDataAdRoot& network, std::vector<VMessageAd*>& list) const
{
    // The set takes out the repeats among this call's results. They are then appended in address
    // order rather than in message order, and are not compared with what list already holds.
    std::set<VMessageAd*> set;
    CollectMessagesSentOnNetwork(network, set);
    list.insert(list.end(), set.begin(), set.end());
    return list;
}

// Based on the transmission relations alone, one entry per relation. The sender field of the
// message row is not consulted, which is why CollectTxMessageSignalsOfNode tests that separately.
std::vector<VMessageAd*>& VSgbDatabase::CollectMessagesOfNodeTxMsgs(
    const VDataAdRoot& node, std::vector<VMessageAd*>& list) const
{
    return AppendIf(
        *mNodeTxMsgs, list, [&](const VNodeTxMsgAd& r) { return r.GetNodeKey() == *node.GetDbID(); },
        [](VNodeTxMsgAd& r) { return &r.GetMessageAd(); });
}

std::set<VMessageAd*>& VSgbDatabase::CollectMessageSetOfNodeTxMsgs(
    const VDataAdRoot& node, std::set<VMessageAd*>& set) const
{
    std::vector<VMessageAd*> list;
    for (VMessageAd* message : CollectMessagesOfNodeTxMsgs(node, list))
        set.insert(message);
    return set;
}

std::set<VNodeAd*>& VSgbDatabase::InsertTransmitterOfMessage(
    const VMessageAd& message, std::set<VNodeAd*>& set) const
{
    // A message without a sender has a null key and adds nothing. A key for which no node is found
    // adds nothing either, so null does not get into the set.
    const VSgbKey& sender = message.GetRow().sender;
    if (sender.status != DBSTATUS_S_ISNULL)
        if (VNodeAd* node = FindNodeByKey(sender))
            set.insert(node);
    return set;
}

std::vector<VControlUnitAd*>& VSgbDatabase::ListControlUnitsOfVehicle(
    const VDataAdRoot& vehicle, std::vector<VControlUnitAd*>& list) const
{
    // Goes through the relations by value and takes the control unit of each, so the order is that
    // of the relation list.
    for (VVehicleControlUnitAd* relation : CollectVehicleControlUnitsOfVehicle(vehicle))
        list.push_back(&relation->GetControlUnitAd());
    return list;
}

std::vector<VNetworkAd*>& VSgbDatabase::ListNetworksOfVehicle(
    const VDataAdRoot& vehicle, std::vector<VNetworkAd*>& list) const
{
    for (VVehicleNetworkAd* relation : CollectVehicleNetworksOfVehicle(vehicle))
        list.push_back(&relation->GetNetworkAd());
    return list;
}

std::vector<VVehicleAd*>& VSgbDatabase::CollectVehiclesOfControlUnit(
    const VDataAdRoot& controlUnit, std::vector<VVehicleAd*>& list) const
{
    // Maps from the second end back to the vehicle. A control unit used in several vehicles yields
    // each of them.
    return AppendIf(
        *mVehicleControlUnits, list, [&](const VVehicleControlUnitAd& r) { return r.IsSecond(controlUnit); },
        [](VVehicleControlUnitAd& r) { return &r.GetVehicleAd(); });
}
EDITOR_TWIN(VVehicleAd, CollectVehiclesOfControlUnit, VDataAdRoot)

std::vector<VVehicleAd*>& VSgbDatabase::CollectVehiclesOfNetwork(
    const VDataAdRoot& network, std::vector<VVehicleAd*>& list) const
{
    return AppendIf(
        *mVehicleNetworks, list, [&](const VVehicleNetworkAd& r) { return r.IsSecond(network); },
        [](VVehicleNetworkAd& r) { return &r.GetVehicleAd(); });
}
EDITOR_TWIN(VVehicleAd, CollectVehiclesOfNetwork, VDataAdRoot)

#undef EDITOR_TWIN

std::vector<VMessageSignalAd*>& VSgbDatabase::CollectPlainMessageSignals(
    const VMessageAd& message, std::vector<VMessageSignalAd*>& list) const
{
    // Gathers the signals to exclude first. This call supplies those in groups nested below a
    // multiplexor group, and the loop after it supplies the direct members of the multiplexor
    // groups. Both are needed, as neither covers the other's signals.
    std::vector<VMessageSignalAd*> grouped;
    CollectNestedGroupSignalsOfMessage(message, grouped);
    for (VMessageSignalGroupAd* link : CollectGroupsContaining(message))
        if (link->GetSignalGroupAd().GetGroupType() == VSignalGroupAd::Multiplexor)
            CollectSignalGroupSignals(link->GetSignalGroupAd(), grouped);
    std::vector<VMessageSignalAd*> own;
    // A signal is plain if it is in no such group and is not itself marked as multiplexed. The
    // second test catches multiplexed signals that no group lists. Membership is compared by the
    // address of the mapping.
    for (VMessageSignalAd* ms : CollectSignalsOfMessage(message, own))
        if (std::find(grouped.begin(), grouped.end(), ms) == grouped.end() && !ms->IsMultiplexedSignal())
            list.push_back(ms);
    return list;
}

// Stops at the first mapping whose row names the signal, which is cheaper than collecting the
// messages when only a yes or no is wanted.
bool VSgbDatabase::IsSignalPlacedInMessage(const VSignalAd& signal) const
{
    for (VMessageSignalAd* ms : signal.GetMessageSignals())
        if (Is(*ms->GetOptID1(), signal))
            return true;
    return false;
}

// The range may contain null pointers, which are skipped. If nothing matches, last is returned, so
// compare the result with last before dereferencing it.
VSgbDatabase::RxSignalIterator VSgbDatabase::FindRxSignalWithSameKeys(
    RxSignalIterator first, RxSignalIterator last, const VNodeRxSignalAd& target) const
{
    for (; first != last; ++first)
        if (*first && SameReception(**first, target))
            return first;
    return last;
}

// Adds the base key test to the search, so only a reception that names no particular transmitter
// is accepted, even if entries per transmitter with the same three keys come earlier in the range.
VSgbDatabase::RxSignalIterator VSgbDatabase::FindRxSignalWithoutTransmitter(
    RxSignalIterator first, RxSignalIterator last, const VNodeRxSignalAd& target) const
{
    for (; first != last; ++first)
        if (*first && SameReception(**first, target) && IsBaseKey((*first)->GetTxNodeDbID()))
            return first;
    return last;
}

// The counterpart for entries that do name a transmitter. A null relation gives false, which lets
// callers pass list entries without testing them first.
bool VSgbDatabase::IsRxSignalWithTransmitter(
    const VNodeRxSignalAd& target, const VNodeRxSignalAd* relation) const
{
    return relation && SameReception(*relation, target) && !IsBaseKey(relation->GetTxNodeDbID());
}

// Sub-objects.

VNodeRxSignalAd* VSgbDatabase::FindBaseNodeRxSignal(const VNodeRxSignalAd& relation) const
{
    // The search works on vector iterators, so the reception list is copied into a vector. Only
    // pointers are copied; the adapter returned belongs to the database's list and is still valid
    // after the vector is gone.
    const std::vector<VNodeRxSignalAd*> bases(mNodeRxSignals->begin(), mNodeRxSignals->end());
    const auto found = FindRxSignalWithoutTransmitter(bases.begin(), bases.end(), relation);
    return found == bases.end() ? nullptr : *found;
}

// Entries per transmitter are kept in a list of their own, apart from the base receptions. Those
// with the same node, message and signal as base belong to it.
std::vector<VNodeRxSignalAd*>& VSgbDatabase::CollectSubObjects(
    const VNodeRxSignalAd& base, std::vector<VNodeRxSignalAd*>& list) const
{
    for (VNodeRxSignalAd* sub : *mNodeRxSignalSubObjList)
        if (IsRxSignalWithTransmitter(base, sub))
            list.push_back(sub);
    return list;
}

std::vector<VNodeRxSignalAd*>& VSgbDatabase::CollectRxSignalsFromTxNode(const VDataAdRoot& node,
    const VDataAdRoot& message, const VDataAdRoot& txNode, std::vector<VNodeRxSignalAd*>& list) const
{
    // Three keys are compared, and the signal is not one of them. The result is thus all signals
    // of the message that the node receives from this one transmitter.
    return AppendIf(*mNodeRxSignalSubObjList, list, [&](const VNodeRxSignalAd& r) {
        return Is(r.GetNodeKey(), node) && Is(r.GetMessageKey(), message) && Is(r.GetTxNodeDbID(), txNode);
    });
}

std::vector<VNodeAd*> VSgbDatabase::CollectTxNodesOfRxSignal(const VNodeRxSignalAd& relation) const
{
    std::vector<VNodeAd*> out;
    // Each entry per transmitter contributes the node its key names. Base entries are skipped,
    // because their transmitter key holds a reserved identifier and not that of a node.
    for (VNodeRxSignalAd* sub : *mNodeRxSignalSubObjList)
        if (SameReception(*sub, relation) && !sub->IsBaseObj())
            out.push_back(mNodes->Find(sub->GetTxNodeDbID()));
    return out;
}

// Value-table entries.

namespace {

// Compares a message key and a signal key with both halves of a mapping's key, the pair that
// identifies a message signal. One half alone would match other signals of the message or other
// messages of the signal.
bool SameMapping(const VSgbKey& message, const VSgbKey& signal, const VMessageSignalAd& messageSignal)
{
    return message == *messageSignal.GetDbID() && signal == *messageSignal.GetOptID1();
}

} // namespace

// An entry is identified by transmitting node, message, signal and receiving node. Several entries
// can share all of these and differ in the value they describe; SetVTEntry and IsVTEntryFree
// search among them.
std::vector<VVTEntryAd*>& VSgbDatabase::CollectVTEntries(const VDataAdRoot& txNode,
    const VMessageSignalAd& messageSignal, const VDataAdRoot& rxNode, std::vector<VVTEntryAd*>& list) const
{
    return AppendIf(*mVTEntries, list, [&](const VVTEntryAd& e) {
        const VVTEntry& r = e.GetRow();
        return Is(r.node, txNode) && SameMapping(r.message, r.signal, messageSignal) && Is(r.rxNode, rxNode);
    });
}

std::vector<VVTEntryAd*>& VSgbDatabase::CollectVTEntriesOfMessage(
    const VDataAdRoot& message, std::vector<VVTEntryAd*>& list) const
{
    return AppendIf(*mVTEntries, list, [&](const VVTEntryAd& e) { return Is(e.GetRow().message, message); });
}

std::vector<VVTEntryAd*>& VSgbDatabase::CollectVTEntriesOfMessageSignal(
    const VMessageSignalAd& messageSignal, std::vector<VVTEntryAd*>& list) const
{
    return AppendIf(*mVTEntries, list, [&](const VVTEntryAd& e) {
        return SameMapping(e.GetRow().message, e.GetRow().signal, messageSignal);
    });
}

// The node may stand at the sending or the receiving end. An entry where it stands at both is
// still appended once, since a single test covers the two.
std::vector<VVTEntryAd*>& VSgbDatabase::CollectVTEntriesOfNode(
    const VDataAdRoot& node, std::vector<VVTEntryAd*>& list) const
{
    return AppendIf(*mVTEntries, list,
        [&](const VVTEntryAd& e) { return Is(e.GetRow().rxNode, node) || Is(e.GetRow().node, node); });
}

// A direct reception knows no message, so only the receiving node and the signal are compared.
// Entries for the signal in every message are therefore included.
std::vector<VVTEntryAd*>& VSgbDatabase::CollectVTEntriesOfNodeRxSig(
    const VNodeRxSigAd& relation, std::vector<VVTEntryAd*>& list) const
{
    return AppendIf(*mVTEntries, list, [&](const VVTEntryAd& e) {
        return e.GetRow().rxNode == *relation.GetDbID() && e.GetRow().signal == *relation.GetOptID1();
    });
}

// Narrower than the query for a direct reception, as the message must agree too. The transmitting
// node is left open.
std::vector<VVTEntryAd*>& VSgbDatabase::CollectVTEntriesOfNodeRxSignal(
    const VNodeRxSignalAd& relation, std::vector<VVTEntryAd*>& list) const
{
    return AppendIf(*mVTEntries, list, [&](const VVTEntryAd& e) {
        const VVTEntry& r = e.GetRow();
        return r.rxNode == relation.GetNodeKey() && r.message == relation.GetMessageKey()
            && r.signal == relation.GetSignalKey();
    });
}

std::vector<VVTEntryAd*>& VSgbDatabase::CollectVTEntriesOfNodeTxMsg(
    const VNodeTxMsgAd& relation, std::vector<VVTEntryAd*>& list) const
{
    return AppendIf(*mVTEntries, list, [&](const VVTEntryAd& e) {
        return e.GetRow().node == relation.GetNodeKey() && e.GetRow().message == relation.GetMessageKey();
    });
}

std::vector<VVTEntryAd*>& VSgbDatabase::CollectVTEntriesOfSignal(
    const VDataAdRoot& signal, std::vector<VVTEntryAd*>& list) const
{
    return AppendIf(*mVTEntries, list, [&](const VVTEntryAd& e) { return Is(e.GetRow().signal, signal); });
}

// Compares by the address of the description, so it must be the adapter that the entries refer to,
// not an equal one.
std::vector<VVTEntryAd*>& VSgbDatabase::CollectVTEntriesOfValueDescription(
    const VValueDescriptionAd& description, std::vector<VVTEntryAd*>& list) const
{
    return AppendIf(
        *mVTEntries, list, [&](const VVTEntryAd& e) { return e.GetDescriptionAd() == &description; });
}

std::vector<VVTEntryAd*>& VSgbDatabase::CollectVTEntriesOfValueTable(
    const VDataAdRoot& valueTable, std::vector<VVTEntryAd*>& list) const
{
    return AppendIf(
        *mVTEntries, list, [&](const VVTEntryAd& e) { return Is(e.GetRow().valueTable, valueTable); });
}

// Brings one value's entry into the wanted state: it creates a missing entry when remove is false
// and deletes an existing one when remove is true. If the state is already as wanted, nothing
// changes, so repeating a call has no further effect. The result is true in all these cases and
// does not tell whether anything was changed.
bool VSgbDatabase::SetVTEntry(VNodeAd& txNode, VMessageSignalAd& messageSignal, VNodeAd& rxNode,
    const VValueTableAd& valueTable, std::int32_t value, bool remove)
{
    std::vector<VVTEntryAd*> entries;
    VVTEntryAd* found = nullptr;
    for (VVTEntryAd* entry : CollectVTEntries(txNode, messageSignal, rxNode, entries)) {
        const VValueDescriptionAd* d = entry->GetDescriptionAd();
        // The value alone does not identify the entry, as another table can describe the same
        // number. The table key must be valid and carry the same id as the given table.
        if (d->GetValueTableKey()->id == valueTable.GetDbID()->id
            && d->GetValueTableKey()->status == DBSTATUS_S_OK && d->GetValue() == value) {
            found = entry;
            break;
        }
    }
    if (!found && !remove) {
        // The entry refers to a description, not to a bare number, so the table must already have
        // a description for the value before an entry can be created.
        VValueDescriptionAd* description = FindValueDescription(valueTable, value);
        SgbAssert(description != nullptr, "pValDescr", "Database\\SgbDatabase3", __LINE__);
        VVTEntryAd* created = CreateVTEntry(txNode, messageSignal, *description, rxNode);
        SgbAssert(created != nullptr, "pNewVTEntry", "Database\\SgbDatabase3", __LINE__);
    } else if (found && remove) {
        DeleteVTEntry(*found);
    }
    return true;
}

// Offers the descriptions whose value has no entry yet for this sender, message signal and
// receiver. Unlike the collectors above it starts afresh: work is cleared and result is
// overwritten.
std::vector<VValueDescriptionAd*>& VSgbDatabase::CollectFreeValueDescriptions(
    std::vector<VValueDescriptionAd*>& result, const VNodeAd& txNode, const VMessageSignalAd& messageSignal,
    const VNodeAd& rxNode, std::vector<VValueDescriptionAd*>& work) const
{
    work.clear();
    // Values are recorded without their table. If value 3 has an entry through one table, a
    // description for 3 in any other table of the signal is left out as well. IsVTEntryFree, by
    // contrast, also looks at the table.
    std::set<std::int32_t> taken;
    std::vector<VVTEntryAd*> entries;
    for (VVTEntryAd* entry : CollectVTEntries(txNode, messageSignal, rxNode, entries))
        taken.insert(entry->GetDescriptionAd()->GetValue());
    std::vector<VValueTableAd*> tables;
    for (VValueTableAd* table : CollectValueTablesOfKind(messageSignal.GetSignalAd(), tables)) {
        std::vector<VValueDescriptionAd*> descriptions;
        for (VValueDescriptionAd* d : CollectMatching(*table, descriptions))
            if (!taken.count(d->GetValue()))
                work.push_back(d);
    }
    result = work;
    return result;
}

// Uses the same match as SetVTEntry, table and value together. True means that a call of
// SetVTEntry with remove false would create an entry, and false that it would leave things as they
// are.
bool VSgbDatabase::IsVTEntryFree(const VNodeAd& txNode, const VMessageSignalAd& messageSignal,
    const VNodeAd& rxNode, const VValueTableAd& valueTable, std::int32_t value) const
{
    std::vector<VVTEntryAd*> entries;
    for (VVTEntryAd* entry : CollectVTEntries(txNode, messageSignal, rxNode, entries)) {
        const VValueDescriptionAd* d = entry->GetDescriptionAd();
        if (d->GetValueTableKey()->id == valueTable.GetDbID()->id
            && d->GetValueTableKey()->status == DBSTATUS_S_OK && d->GetValue() == value)
            return false;
    }
    return true;
}

// The lists the adapters walk.

std::vector<VNetworkNodeGroupAd*> VSgbDatabase::GetNetworkNodeGroupAds() const
{
    // Returns a copy of the pointers, not of the adapters. Later insertions or removals in the
    // database's list do not show in it, so a caller may change the list while walking the copy,
    // but a pointer to an adapter deleted meanwhile would no longer be valid.
    return { mNetworkNodeGroups->begin(), mNetworkNodeGroups->end() };
}
std::vector<VNodeGroupNodeAd*> VSgbDatabase::GetNodeGroupNodeAds() const
{
    return { mNodeGroupNodes->begin(), mNodeGroupNodes->end() };
}
std::vector<VVehicleControlUnitGroupAd*> VSgbDatabase::GetVehicleControlUnitGroupAds() const
{
    // The copy has the order of the database's list at the time of the call. Call again after a
    // change to see the new state.
    return { mVehicleControlUnitGroups->begin(), mVehicleControlUnitGroups->end() };
}
std::vector<VMessageSignalGroupAd*> VSgbDatabase::GetMessageSignalGroupAds() const
{
    return { mMessageSignalGroups->begin(), mMessageSignalGroups->end() };
}
std::vector<VSignalSubsignalAd*> VSgbDatabase::GetSignalSubsignalAds() const
{
    return { mSignalSubsignals->begin(), mSignalSubsignals->end() };
}

} // namespace editor
