// Gateway routes and candidate gateway signals of a vehicle, and the classification of a network's
// signals into sent, received and both.
#include "editor/database/gateways.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/data_ad_templates.h"
#include "editor/data/database.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace editor {

namespace {

// Compares addresses, so it relies on a network being represented by one adapter object.
bool Holds(const std::vector<VNetworkAd*>& networks, const VNetworkAd* network)
{
    return std::find(networks.begin(), networks.end(), network) != networks.end();
}

std::vector<VVehicleControlUnitAd*>& GatewayRelationsOfVehicle(
    const VSgbDatabase& database, const VDataAdRoot& vehicle, std::vector<VVehicleControlUnitAd*>& list)
{
    // Appends to the caller's list without clearing it, and hands the same list back so that a
    // call can stand directly in a range-for.
    for (VVehicleControlUnitAd* relation : database.CollectVehicleControlUnitsOfVehicle(vehicle))
        if (database.IsGatewayControlUnit(relation->GetControlUnitAd()))
            list.push_back(relation);
    return list;
}

/// "a; b": a later name is added unless it equals the whole text so far.
void AddName(std::string& text, const std::string& name)
{
    // The comparison is with the joined text, not with its parts. "A", "A", "B" gives "A; B"; a
    // further "B" differs from that text and is appended as well.
    if (text.empty())
        text = name;
    else if (name != text)
        text += "; " + name;
}

} // namespace

// A control unit counts as a gateway when it has at least two nodes, these reach at least two
// different networks, and some vehicle contains two of those networks. The first two tests are
// cheap exits before the vehicles are looked up.
bool VSgbDatabase::IsGatewayControlUnit(const VControlUnitAd& controlUnit) const
{
    const std::vector<VNodeAd*> nodes = CollectNodesOfControlUnit(controlUnit);
    if (nodes.size() < 2)
        return false;
    // The set merges a network reached through several nodes, so the size below counts different
    // networks.
    std::set<VNetworkAd*> networks;
    for (const VNodeAd* node : nodes)
        for (VNetworkAd* network : CollectNetworksOfNode(*node))
            networks.insert(network);
    if (networks.size() < 2)
        return false;
    // A failed insert means that an earlier network already brought in the same vehicle. With N1
    // and N2 both in vehicle V, N1 inserts V and N2 finds it there, which gives true; with N1 in V
    // and N2 in W both inserts succeed and the answer is false. This relies on a network being
    // linked to a vehicle at most once.
    std::set<const VVehicleAd*> vehicles;
    for (const VNetworkAd* network : networks)
        for (const VVehicleNetworkAd* relation : CollectVehicleNetworksOfNetwork(*network))
            if (!vehicles.insert(&relation->GetVehicleAd()).second)
                return true;
    return false;
}

std::vector<VVehicleControlUnitAd*>& VSgbDatabase::CollectGatewayControlUnitRelations(
    const VDataAdRoot& vehicleGateways, std::vector<VVehicleControlUnitAd*>& list) const
{
    // Only the gateways branch of a vehicle is served, and its parent is taken as the vehicle.
    // Another kind of object, or a branch without a parent, leaves the list as it was.
    const auto* branch = dynamic_cast<const VVehicleGatewaysAd*>(&vehicleGateways);
    if (!branch || !branch->GetParentAd())
        return list;
    return GatewayRelationsOfVehicle(*this, *branch->GetParentAd(), list);
}

std::vector<VControlUnitAd*>& VSgbDatabase::CollectGatewayControlUnitsOfVehicle(
    const VVehicleAd& vehicle, std::vector<VControlUnitAd*>& list) const
{
    // The relations are a scratch list; the caller receives their control units in the same order.
    std::vector<VVehicleControlUnitAd*> relations;
    for (const VVehicleControlUnitAd* relation : GatewayRelationsOfVehicle(*this, vehicle, relations))
        list.push_back(&relation->GetControlUnitAd());
    return list;
}

std::vector<VSgbGatewayRoute>& VSgbDatabase::CollectGatewayRoutes(
    const VVehicleAd& vehicle, std::vector<VSgbGatewayRoute>& list, const VControlUnitAd* controlUnit) const
{
    // The search walks from a network to its nodes, to the control units of a node, to the sibling
    // nodes of such a unit and on to their networks. Each network takes a turn as the first one,
    // so a unit with node a on N1 and node b on N2 gives two routes, N1 with N2 and N2 with N1.
    std::vector<VNetworkAd*> networks;
    ListNetworksOfVehicle(vehicle, networks);
    std::vector<VControlUnitAd*> candidates;
    if (controlUnit) {
        // A control unit that does not belong to the vehicle has no routes here, and the list
        // stays unchanged.
        if (!FindVehicleControlUnit(*vehicle.GetDbID(), *controlUnit->GetDbID()))
            return list;
        // The cast is needed because routes and candidates hold non-const pointers; this function
        // changes nothing through them.
        candidates.push_back(const_cast<VControlUnitAd*>(controlUnit));
    } else {
        ListControlUnitsOfVehicle(vehicle, candidates);
    }
    for (VNetworkAd* first : networks) {
        std::vector<VNetworkNodeAd*> onFirst;
        for (const VNetworkNodeAd* firstRelation : CollectNetworkRelations(*first, onFirst)) {
            VNodeAd& firstNode = firstRelation->GetNodeAd();
            for (const VControlUnitNodeAd* unitRelation : CollectRelationsReferring(firstNode)) {
                VControlUnitAd& unit = unitRelation->GetControlUnitAd();
                // A node may also be tied to units that are not candidates, either outside the
                // vehicle or different from the one asked for.
                if (std::find(candidates.begin(), candidates.end(), &unit) == candidates.end())
                    continue;
                for (const VControlUnitNodeAd* sibling : CollectRelationsOf(unit)) {
                    VNodeAd& secondNode = sibling->GetNodeAd();
                    // A route needs two different nodes: one node attached to two networks does
                    // not make a route by itself.
                    if (&secondNode == &firstNode)
                        continue;
                    std::vector<VNetworkNodeAd*> onSecond;
                    for (const VNetworkNodeAd* secondRelation : CollectNetworkNodesOf(secondNode, onSecond)) {
                        VNetworkAd& second = secondRelation->GetNetworkAd();
                        // The sibling may sit on the first network too, or on a network of another
                        // vehicle; neither gives a route.
                        if (&second != first && Holds(networks, &second))
                            list.push_back(VSgbGatewayRoute { const_cast<VVehicleAd*>(&vehicle), &second,
                                &secondNode, &unit, first, &firstNode });
                    }
                }
            }
        }
    }
    return list;
}

std::vector<VSgbGatewaySignalCandidate>& VSgbDatabase::CollectGatewaySignalCandidates(
    const VVehicleAd& vehicle, std::vector<VSgbGatewaySignalCandidate>& list) const
{
    // The same walk as in CollectGatewayRoutes, with the receiving network on the outside,
    // followed by a match of the signals. A candidate arises when the receiver takes in a signal
    // that a sibling node of the same control unit sends.
    std::vector<VNetworkAd*> networks;
    ListNetworksOfVehicle(vehicle, networks);
    std::vector<VControlUnitAd*> units;
    ListControlUnitsOfVehicle(vehicle, units);
    for (VNetworkAd* receiving : networks) {
        std::vector<VNodeAd*> nodes;
        for (VNodeAd* receiver : CollectNodesOfNetwork(*receiving, nodes))
            for (const VControlUnitNodeAd* unitRelation : CollectRelationsReferring(*receiver)) {
                VControlUnitAd& unit = unitRelation->GetControlUnitAd();
                if (std::find(units.begin(), units.end(), &unit) == units.end())
                    continue;
                for (const VControlUnitNodeAd* sibling : CollectRelationsOf(unit)) {
                    VNodeAd& sender = sibling->GetNodeAd();
                    if (&sender == receiver)
                        continue;
                    std::vector<VNetworkNodeAd*> onSending;
                    for (const VNetworkNodeAd* relation : CollectNetworkNodesOf(sender, onSending)) {
                        VNetworkAd& sending = relation->GetNetworkAd();
                        // Sending and receiving must happen on different networks, both of them in
                        // this vehicle.
                        if (&sending == receiving || !Holds(networks, &sending))
                            continue;
                        const std::vector<VNodeRxSigAd*> received = CollectNodeRxSigsMatching(*receiver);
                        // The signal is the second object of both relations, and the two are
                        // matched by database key. If the sender sends S1 and S2 and the receiver
                        // receives S2 and S3, S2 alone becomes a candidate.
                        for (const VNodeTxSigAd* sent : CollectNodeTxSigsMatching(sender))
                            for (const VNodeRxSigAd* reception : received)
                                if (*sent->GetSecondAd()->GetDbID() == *reception->GetSecondAd()->GetDbID())
                                    list.push_back(VSgbGatewaySignalCandidate {
                                        static_cast<VSignalAd*>(sent->GetSecondAd()), receiving, receiver,
                                        &unit, &sending, &sender });
                    }
                }
            }
    }
    return list;
}

VSgbGatewaySignalCandidates::VSgbGatewaySignalCandidates(
    const VVehicleAd& vehicle, const VSgbDatabase& database)
    : mDatabase(database)
{
    // The candidates are a snapshot: later changes to the database do not show up in them. The
    // database must outlive this object because GetEntryTexts queries it again.
    mDatabase.CollectGatewaySignalCandidates(vehicle, mCandidates);
}

std::vector<VSgbGatewaySignalRow>& VSgbGatewaySignalCandidates::BuildRows(
    std::vector<VSgbGatewaySignalRow>& rows) const
{
    // emplace leaves an existing key alone, so the first candidate of a pair stays. The keys are
    // addresses, so the row order can differ from one run to the next.
    std::map<std::pair<const VSignalAd*, const VNetworkAd*>, const VSgbGatewaySignalCandidate*> first;
    for (const VSgbGatewaySignalCandidate& candidate : mCandidates)
        first.emplace(std::make_pair(candidate.signal, candidate.sendingNetwork), &candidate);
    // The row takes its pointers from the first candidate, but its texts gather the names of all
    // candidates with that pair.
    for (const auto& [key, candidate] : first)
        rows.push_back(VSgbGatewaySignalRow { candidate->signal, candidate->sendingNetwork,
            GetEntryTexts(*candidate->signal, *candidate->sendingNetwork) });
    return rows;
}

std::array<std::string, 6> VSgbGatewaySignalCandidates::GetEntryTexts(
    const VSignalAd& signal, const VNetworkAd& sendingNetwork) const
{
    std::array<std::string, 6> texts;
    for (const VSgbGatewaySignalCandidate& c : mCandidates) {
        if (c.signal != &signal || c.sendingNetwork != &sendingNetwork)
            continue;
        // The texts are filled in the order of VSgbGatewaySignalRow: 0 to 2 for the receiving
        // network, node and message, 3 for the control unit, 4 and 5 for the sending node and
        // message.
        AddName(texts[0], c.receivingNetwork->GetName());
        AddName(texts[1], c.receivingNode->GetName());
        AddName(texts[3], c.controlUnit->GetName());
        AddName(texts[4], c.sendingNode->GetName());
        std::vector<VNodeRxSignalAd*> receptions;
        for (const VNodeRxSignalAd* r :
            mDatabase.CollectNodeRxSignalsOfNodeForSignal(*c.receivingNode, signal, receptions))
            AddName(texts[2], r->GetMessageSignalAd().GetMessageAd().GetName());
        std::vector<VMessageSignalAd*> mappings;
        for (const VMessageSignalAd* m :
            mDatabase.CollectTxMessageSignalsOfNodeForSignal(*c.sendingNode, signal, mappings))
            AddName(texts[5], m->GetMessageAd().GetName());
    }
    return texts;
}

std::size_t VSgbDatabase::CountClassifiedNetworkSignals(const VNetworkAd& network) const
{
    // Runs the full classification into empty scratch containers and adds up their sizes, so the
    // count follows the same rules as the lists.
    std::vector<VMessageSignalAd*> sentAndReceived, sentOnly;
    std::set<VMessageSignalAd*> receivedOnly;
    std::vector<VNodeTxSigAd*> directSentAndReceived, directSentOnly;
    std::set<VSignalAd*> directReceivedOnly;
    ClassifyNetworkSignals(
        network, sentAndReceived, sentOnly, receivedOnly, directSentAndReceived, directSentOnly, directReceivedOnly);
    return sentAndReceived.size() + sentOnly.size() + receivedOnly.size() + directSentAndReceived.size()
        + directSentOnly.size() + directReceivedOnly.size();
}

void VSgbDatabase::ClassifyNetworkSignals(const VNetworkAd& network,
    std::vector<VMessageSignalAd*>& sentAndReceived, std::vector<VMessageSignalAd*>& sentOnly,
    std::set<VMessageSignalAd*>& receivedOnly, std::vector<VNodeTxSigAd*>& directSentAndReceived,
    std::vector<VNodeTxSigAd*>& directSentOnly, std::set<VSignalAd*>& directReceivedOnly) const
{
    // Sent and received relations are compared twice: first those that go through a message
    // signal, then the direct ones between node and signal. The four vectors are appended to,
    // while the two sets are cleared before filling.
    std::vector<VNodeTxSigAd*> directSent;
    std::vector<VMessageSignalAd*> sent;
    // Without this table no direct transmissions are collected, so the direct receptions all end
    // up as received only.
    if (mTablePresent[18])
        CollectUnmappedTxSigsOfNetwork(network, directSent, sent);
    else
        CollectTxMessageSignalsOfNetwork(network, sent);
    std::vector<VNodeRxSigAd*> directReceived;
    std::vector<VNodeRxSignalAd*> received;
    CollectUnmappedRxSigsOfNetwork(network, directReceived, received);

    // A mapping may be listed several times, for instance for several senders. It is kept once, at
    // its first position.
    std::vector<VMessageSignalAd*> once;
    for (VMessageSignalAd* mapping : sent)
        if (std::find(once.begin(), once.end(), mapping) == once.end())
            once.push_back(mapping);
    // Starts with all receptions and loses those that find a sender. With A and B sent, and B
    // received by two nodes and C by one, B is sent and received, A is sent only and C is received
    // only.
    std::vector<VNodeRxSignalAd*> unmatched = received;
    for (VMessageSignalAd* mapping : once) {
        bool matched = false;
        for (VNodeRxSignalAd* reception : received) {
            // Message and signal must both agree: the same signal in another message is a
            // different mapping.
            if (!(reception->GetMessageKey() == *mapping->GetDbID()
                    && reception->GetSignalKey() == *mapping->GetOptID1()))
                continue;
            // The mapping is listed at its first reception, but the loop goes on so that further
            // receptions of it also leave the unmatched list.
            if (!matched)
                sentAndReceived.push_back(mapping);
            matched = true;
            unmatched.erase(std::remove(unmatched.begin(), unmatched.end(), reception), unmatched.end());
        }
        if (!matched)
            sentOnly.push_back(mapping);
    }
    receivedOnly.clear();
    // Receptions of one mapping by several nodes fall together in the set.
    for (VNodeRxSignalAd* reception : unmatched)
        receivedOnly.insert(&reception->GetMessageSignalAd());

    // The same procedure for direct relations, matched by signal alone since no message is
    // involved. Transmissions are not reduced first, so two nodes sending one signal give two
    // entries.
    std::vector<VNodeRxSigAd*> directUnmatched = directReceived;
    for (VNodeTxSigAd* transmission : directSent) {
        bool matched = false;
        for (VNodeRxSigAd* reception : directReceived) {
            if (!(*reception->GetSecondAd()->GetDbID() == *transmission->GetSecondAd()->GetDbID()))
                continue;
            if (!matched)
                directSentAndReceived.push_back(transmission);
            matched = true;
            directUnmatched.erase(std::remove(directUnmatched.begin(), directUnmatched.end(), reception),
                directUnmatched.end());
        }
        if (!matched)
            directSentOnly.push_back(transmission);
    }
    directReceivedOnly.clear();
    for (VNodeRxSigAd* reception : directUnmatched)
        directReceivedOnly.insert(static_cast<VSignalAd*>(reception->GetSecondAd()));
}

} // namespace editor
