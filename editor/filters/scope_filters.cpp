// The selections of one control unit, network, node or vehicle.
#include "editor/filters/filter.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad.h"
#include "editor/filters/internal/filter_failure.h"

#include <set>
#include <string>
#include <vector>

namespace editor {

namespace {

// A null b matches nothing. Identical addresses settle the question before any key is read;
// otherwise both objects need a key. The helper does not compare types, so callers must pass two
// objects of the same kind.
bool SameObject(const VDataAdRoot& a, const VDataAdRoot* b)
{
    return b && (&a == b || *a.GetDbID() == *b->GetDbID());
}

/// Attribute-definition types: -1 for "fails", 1 for "passes", 0 for "unknown type".
int AttrDefVerdict(int type, std::initializer_list<int> passing, std::initializer_list<int> failing)
{
    // A type in neither list gives 0, which callers report as unknown. With the node filter's
    // lists, 6 gives 1, 3 gives -1 and 11 gives 0. A type newly introduced must therefore be added
    // to one list of each filter.
    for (int t : passing)
        if (t == type)
            return 1;
    for (int t : failing)
        if (t == type)
            return -1;
    return 0;
}

} // namespace

// One control unit.

bool VSgbFilterControlUnit::operator()(const VControlUnitAd& object) const
{
    return SameObject(object, mControlUnit);
}

// Follows the unit's node relations and compares keys, so a different object for the same node
// matches as well. The shared relation and signal rules of the base class build on this test.
bool VSgbFilterControlUnit::operator()(const VNodeAd& object) const
{
    std::vector<VControlUnitNodeAd*> relations;
    for (const VControlUnitNodeAd* relation : mDatabase.CollectRelationsOf(*mControlUnit, relations))
        if (relation->GetNodeKey() == *object.GetDbID())
            return true;
    return false;
}

bool VSgbFilterControlUnit::operator()(const VControlUnitNodeAd& object) const
{
    // Asking the unit suffices, because a relation to the unit is what makes a node pass. The call
    // is virtual: a derived filter that accepts further units accepts their node relations too.
    return (*this)(object.GetControlUnitAd());
}

bool VSgbFilterControlUnit::operator()(const VControlUnitEnvVarAd& object) const
{
    return (*this)(object.GetControlUnitAd()) && (*this)(object.GetEnvVarAd());
}

// One accepted control unit using the variable is enough. The unit test is virtual, so a derived
// filter that admits partner units also admits their variables.
bool VSgbFilterControlUnit::operator()(const VEnvVarAd& object) const
{
    for (const VControlUnitAd* controlUnit : mDatabase.CollectControlUnitsOfEnvVar(object))
        if ((*this)(*controlUnit))
            return true;
    return false;
}

bool VSgbFilterControlUnit::operator()(const VValueTableAd& object) const
{
    // The users of the table are judged by a filter of exactly this class, so what a derived
    // filter accepts in addition does not bring in further value tables.
    const VSgbFilterControlUnit plain(mDatabase, *mControlUnit);
    return ValueTableUsedWithin(object, plain);
}

bool VSgbFilterControlUnit::operator()(const VAttrDefAd& object) const
{
    const int verdict = AttrDefVerdict(object.GetAttrObjectType(),
        { 4, 5, 6, 7, 8, 9, 10, 14, 17, 20, 21, 22, 33, 34, 35 }, { -1, 0, 1, 2, 3, 13 });
    // Does not return, so an unknown type is not mistaken for a refused one.
    if (verdict == 0)
        filters::FailOnObjectType(object.GetAttrObjectType(), "attrDef.GetObjectType()", __LINE__);
    return verdict > 0;
}

bool VSgbFilterControlUnit::ReceiverPasses(const VNodeAd& node) const
{
    // The qualified call ignores overrides. A derived class may widen its node test without the
    // shared message test accepting more receivers.
    return VSgbFilterControlUnit::operator()(node);
}

// One network.

bool VSgbFilterNetwork::operator()(const VNetworkAd& object) const
{
    return SameObject(object, mNetwork);
}

// A node is on the network through a direct relation or as a member of a node group linked to the
// network. The direct relations are tried first.
bool VSgbFilterNetwork::operator()(const VNodeAd& object) const
{
    std::vector<VNetworkNodeAd*> relations;
    for (const VNetworkNodeAd* relation : mDatabase.CollectNetworkRelations(*mNetwork, relations))
        if (relation->GetNodeKey() == *object.GetDbID())
            return true;
    for (const VNetworkNodeGroupAd* link : mDatabase.CollectNetworkNodeGroupsOfNetwork(*mNetwork))
        for (const VNodeAd* member : mDatabase.CollectNodesOfNodeGroup(link->GetNodeGroupAd()))
            if (SameObject(object, member))
                return true;
    return false;
}

bool VSgbFilterNetwork::operator()(const VNetworkNodeAd& object) const
{
    return (*this)(object.GetNetworkAd()) && (*this)(object.GetNodeAd());
}

bool VSgbFilterNetwork::operator()(const VNetworkNodeGroupAd& object) const
{
    // A link is recognised by address or by its two ends: parent and object key must both agree,
    // as either alone is shared by other links.
    for (const VNetworkNodeGroupAd* link : mDatabase.CollectNetworkNodeGroupsOfNetwork(*mNetwork))
        if (link == &object
            || (link->GetParentKey() == object.GetParentKey()
                && link->GetObjectKey() == object.GetObjectKey()))
            return true;
    return false;
}

bool VSgbFilterNetwork::operator()(const VNodeGroupAd& object) const
{
    for (const VNetworkNodeGroupAd* link : mDatabase.CollectNetworkNodeGroupsOfNetwork(*mNetwork))
        if (link->IsObject(object))
            return true;
    return false;
}

bool VSgbFilterNetwork::operator()(const VNodeGroupNodeAd& object) const
{
    return (*this)(object.GetNodeGroupAd()) && (*this)(object.GetNodeAd());
}

// One node on the network brings in the whole unit; a unit without nodes fails.
bool VSgbFilterNetwork::operator()(const VControlUnitAd& object) const
{
    for (const VNodeAd* node : mDatabase.CollectNodesOfControlUnit(object))
        if ((*this)(*node))
            return true;
    return false;
}

bool VSgbFilterNetwork::operator()(const VControlUnitNodeAd& object) const
{
    // Both ends are needed. If a unit has node A on this network and node B elsewhere, the unit
    // passes and so does its relation to A, but the relation to B fails.
    return (*this)(object.GetControlUnitAd()) && (*this)(object.GetNodeAd());
}

bool VSgbFilterNetwork::operator()(const VValueTableAd& object) const
{
    return ValueTableUsedBySignal(object);
}

bool VSgbFilterNetwork::operator()(const VAttrDefAd& object) const
{
    return NetworkAdmitsAttrDef(mDatabase, *mNetwork, object);
}

bool VSgbFilterNetwork::ReceiverPasses(const VNodeAd& node) const
{
    // The base class requires this method, but AsksReceivers is false here, so the shared message
    // test does not depend on it.
    return VSgbFilterNetwork::operator()(node);
}

bool VSgbFilterNetworkDbc::operator()(const VVTEntryAd&) const
{
    return false;
}

bool VSgbFilterNetworkDbc::operator()(const VNodeRxSignalAd& object) const
{
    return object.IsBaseObj() && VSgbFilterNetwork::operator()(object);
}

bool VSgbFilterNetworkDbc::operator()(const VMessageAd& object, bool withReceivers) const
{
    if (VSgbFilterNetwork::operator()(object, withReceivers))
        return true;
    // A known sender, by column or by relation, makes the inherited refusal final: the message
    // belongs with its sender. The rest handles messages without one and looks at the receivers
    // whatever withReceivers says.
    if (object.GetTransmitterAd(mDatabase))
        return false;
    std::vector<VNodeTxMsgAd*> senders;
    if (!mDatabase.CollectNodeTxMsgsOfMessage(object, senders).empty())
        return false;
    std::set<VNodeAd*> receivers;
    bool onAnotherNetwork = false;
    for (const VNodeAd* node : mDatabase.CollectRxNodesOfMessage(object, receivers)) {
        if (VSgbFilterNetwork::operator()(*node))
            return true;
        // Finding another network does not end the loop, because a later receiver may still be on
        // this one. With a single receiver on network B, the filter for A refuses the message and
        // the filter for B accepts it. Without receivers, the filter of each network accepts it.
        for (VNetworkAd* network : mDatabase.GetNetworkList())
            onAnotherNetwork = onAnotherNetwork || VSgbFilterNetwork(mDatabase, *network)(*node);
    }
    return !onAnotherNetwork;
}

namespace {

// A text shorter than the prefix compares unequal and does not throw, so "VN" does not start with
// "VN_".
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool AdmitsOnNetwork(
    VSgbDatabase& database, const VNetworkAd& network, const VAttrDefAd& definition, int depth)
{
    const int type = definition.GetAttrObjectType();
    const int verdict = AttrDefVerdict(
        type, { 3, 5, 7, 9, 14, 17, 22, 33, 34, 35, 2, 4, 6, 8, 10 }, { -1, 0, 1, 13, 20, 21 });
    if (verdict == 0)
        filters::FailOnObjectType(type, "attrDefAd.GetObjectType()", __LINE__);
    if (verdict < 0)
        return false;
    // The type alone settles the other admitted types; the five listed here go on to the name
    // rules.
    if (type != 2 && type != 4 && type != 6 && type != 8 && type != 10)
        return true;
    VAttrDefAd* manufacturer = database.FindAttrDef("Manufacturer");
    if (!manufacturer)
        return true;
    VSgbAttribute* maker = const_cast<VNetworkAd&>(network).FindAttribute(*manufacturer);
    // The comparison is exact, including case. A network without the attribute, or with another
    // maker, admits the definition whatever its name.
    if (!maker || maker->GetValueText(false) != "Qb")
        return true;
    const std::string& name = definition.GetName();
    if (type == 2) {
        if (!StartsWith(name, "VN_"))
            return true;
        // A "VN_" definition of type 2 is let through just when this network carries a value
        // object for it; the definition's mere existence is not enough.
        VSgbAttribute* own = const_cast<VNetworkAd&>(network).FindAttribute(definition);
        return own && own->GetAttrValAd() != nullptr;
    }
    const char* prefix = type == 4 ? "VNECU" : type == 6 ? "VNNode" : type == 8 ? "VNMsg" : "VNSig";
    if (!StartsWith(name, prefix))
        return true;
    // The rest of the name leads to the governing definition. For type 8, "VNMsgDelay" loses
    // "VNMsg" and leads to "VN_Delay". If that is of type 2, "VNMsgDelay" passes only on a network
    // with a value for "VN_Delay"; if no such definition exists, it passes.
    const VAttrDefAd* governing = database.FindAttrDef("VN_" + name.substr(std::string(prefix).size()));
    // A definition that governs itself, or a long chain, ends the walk.
    if (!governing || governing == &definition || depth > 8)
        return true;
    return AdmitsOnNetwork(database, network, *governing, depth + 1);
}

} // namespace

bool NetworkAdmitsAttrDef(VSgbDatabase& database, const VNetworkAd& network, const VAttrDefAd& definition)
{
    return AdmitsOnNetwork(database, network, definition, 0);
}

// One node.

bool VSgbFilterNode::operator()(const VVTEntryAd&) const
{
    return false;
}

bool VSgbFilterNode::operator()(const VNodeAd& object) const
{
    return SameObject(object, mNode);
}

// A table can pass here while its entries do not, since this filter refuses all value-table
// entries.
bool VSgbFilterNode::operator()(const VValueTableAd& object) const
{
    return ValueTableUsedBySignal(object);
}

// Narrower than the control-unit filter: types 4, 5, 20 and 21 fail as well.
bool VSgbFilterNode::operator()(const VAttrDefAd& object) const
{
    const int verdict = AttrDefVerdict(object.GetAttrObjectType(), { 6, 7, 8, 9, 10, 14, 17, 22, 33, 34, 35 },
        { -1, 0, 1, 2, 3, 4, 5, 13, 20, 21 });
    if (verdict == 0)
        filters::FailOnObjectType(object.GetAttrObjectType(), "attrDefAd.GetObjectType()", __LINE__);
    return verdict > 0;
}

bool VSgbFilterNode::operator()(const VControlUnitNodeAd& object) const
{
    // The answer is a constant false, and the assertion guards its premise that this filter
    // accepts no control unit. A derived filter that accepts some must override this test and the
    // two after it.
    SgbAssert(!(*this)(object.GetControlUnitAd()), "!(*this)(dataAd.GetControlUnit())",
        filters::kFilterSource, __LINE__);
    return false;
}

bool VSgbFilterNode::operator()(const VControlUnitEnvVarAd& object) const
{
    SgbAssert(!(*this)(object.GetControlUnitAd()), "!(*this)(dataAd.GetControlUnit())",
        filters::kFilterSource, __LINE__);
    return false;
}

bool VSgbFilterNode::operator()(const VVehicleControlUnitAd& object) const
{
    SgbAssert(!(*this)(object.GetControlUnitAd()), "!(*this)(dataAd.GetControlUnit())",
        filters::kFilterSource, __LINE__);
    return false;
}

bool VSgbFilterNode::ReceiverPasses(const VNodeAd& node) const
{
    return VSgbFilterNode::operator()(node);
}

// One vehicle.

bool VSgbFilterVehicle::operator()(const VVehicleAd& object) const
{
    return SameObject(object, mVehicle);
}

bool VSgbFilterVehicle::operator()(const VVehicleNetworkAd& object) const
{
    return (*this)(object.GetVehicleAd()) && (*this)(object.GetNetworkAd());
}

// The control unit need not be asked, because this same relation to the vehicle is what lets it
// pass.
bool VSgbFilterVehicle::operator()(const VVehicleControlUnitAd& object) const
{
    return (*this)(object.GetVehicleAd());
}

bool VSgbFilterVehicle::operator()(const VVehicleControlUnitGroupAd& object) const
{
    return (*this)(object.GetVehicleAd()) && (*this)(object.GetControlUnitGroupAd());
}

bool VSgbFilterVehicle::operator()(const VNetworkAd& object) const
{
    for (const VVehicleNetworkAd* relation : mDatabase.CollectVehicleNetworksOfVehicle(*mVehicle))
        if (*relation->GetNetworkKey() == *object.GetDbID())
            return true;
    return false;
}

// Counts direct relations to the vehicle. Membership in a control-unit group of the vehicle does
// not make a unit pass.
bool VSgbFilterVehicle::operator()(const VControlUnitAd& object) const
{
    for (const VVehicleControlUnitAd* relation : mDatabase.CollectVehicleControlUnitsOfVehicle(*mVehicle))
        if (*relation->GetControlUnitKey() == *object.GetDbID())
            return true;
    return false;
}

bool VSgbFilterVehicle::operator()(const VControlUnitGroupAd& object) const
{
    for (const VVehicleControlUnitGroupAd* relation :
        mDatabase.CollectVehicleRelationsOfControlUnitGroup(object))
        if ((*this)(relation->GetVehicleAd()))
            return true;
    return false;
}

bool VSgbFilterVehicle::operator()(const VControlUnitGroupControlUnitAd& object) const
{
    // If a group of the vehicle holds U1 and U2 but only U1 is also related to the vehicle
    // directly, the relation to U1 passes and the one to U2 fails.
    return (*this)(object.GetControlUnitGroupAd()) && (*this)(object.GetControlUnitAd());
}

// There are two ways in. Either a control unit of the vehicle has the node and the node is
// directly on a network of the vehicle, or the node belongs to a node group linked to such a
// network, where no control unit is asked for. The second way is also tried when the first fails.
bool VSgbFilterVehicle::operator()(const VNodeAd& object) const
{
    bool onControlUnit = false;
    for (const VControlUnitAd* controlUnit : mDatabase.CollectControlUnitsOfNode(object))
        if ((*this)(*controlUnit)) {
            onControlUnit = true;
            break;
        }
    if (onControlUnit) {
        std::vector<VNetworkNodeAd*> relations;
        for (const VNetworkNodeAd* relation : mDatabase.CollectNetworkNodesOf(object, relations))
            if ((*this)(relation->GetNetworkAd()))
                return true;
    }
    for (const VNodeGroupNodeAd* membership : mDatabase.CollectNodeGroupRelsOfNode(object))
        if ((*this)(membership->GetNodeGroupAd()))
            return true;
    return false;
}

bool VSgbFilterVehicle::operator()(const VNodeGroupAd& object) const
{
    for (const VNetworkNodeGroupAd* link : mDatabase.CollectNetworkNodeGroupsOfNodeGroup(object))
        if ((*this)(link->GetNetworkAd()))
            return true;
    return false;
}

bool VSgbFilterVehicle::operator()(const VNodeGroupNodeAd& object) const
{
    return (*this)(object.GetNodeGroupAd()) && (*this)(object.GetNodeAd());
}

bool VSgbFilterVehicle::operator()(const VNetworkNodeGroupAd& object) const
{
    return (*this)(object.GetNetworkAd()) && (*this)(object.GetNodeGroupAd());
}

bool VSgbFilterVehicle::operator()(const VNetworkNodeAd& object) const
{
    // A node on two networks, one of them the vehicle's, keeps just the relation to that one.
    return (*this)(object.GetNetworkAd()) && (*this)(object.GetNodeAd());
}

bool VSgbFilterVehicle::operator()(const VControlUnitNodeAd& object) const
{
    return (*this)(object.GetControlUnitAd()) && (*this)(object.GetNodeAd());
}

bool VSgbFilterVehicle::operator()(const VControlUnitEnvVarAd& object) const
{
    return (*this)(object.GetControlUnitAd()) && (*this)(object.GetEnvVarAd());
}

bool VSgbFilterVehicle::operator()(const VEnvVarAd& object) const
{
    for (const VControlUnitAd* controlUnit : mDatabase.CollectControlUnitsOfEnvVar(object))
        if ((*this)(*controlUnit))
            return true;
    return false;
}

bool VSgbFilterVehicle::operator()(const VValueTableAd& object) const
{
    // As in the control-unit filter, the table's users are judged by the rules of exactly this
    // class.
    const VSgbFilterVehicle plain(mDatabase, *mVehicle);
    return ValueTableUsedWithin(object, plain);
}

bool VSgbFilterVehicle::operator()(const VGatewaySignalAd& object) const
{
    const VGatewaySignalAd::Parts& parts = object.GetParts();
    // All parts are checked before the first cast, as each tested part is dereferenced. One
    // missing part refuses the whole entry.
    for (const VDataAdRoot* part : parts)
        if (!part)
            return false;
    // The casts rely on fixed positions: signals at 0 and 4, networks at 1 and 5, nodes at 2 and
    // 6, a control unit at 3. Nothing checks the kinds, so a change to the order of Parts must be
    // repeated here.
    return (*this)(static_cast<const VSignalAd&>(*parts[0]))
        && (*this)(static_cast<const VSignalAd&>(*parts[4]))
        && (*this)(static_cast<const VNetworkAd&>(*parts[1]))
        && (*this)(static_cast<const VNetworkAd&>(*parts[5]))
        && (*this)(static_cast<const VNodeAd&>(*parts[2])) && (*this)(static_cast<const VNodeAd&>(*parts[6]))
        && (*this)(static_cast<const VControlUnitAd&>(*parts[3]));
}

// The first message link decides, and parent groups are consulted only if there is no link.
// Passing false leaves receivers out: a group whose message is merely received in the vehicle
// fails. A group that is its own parent fails instead of recursing.
bool VSgbFilterVehicle::operator()(const VSignalGroupAd& object) const
{
    const std::vector<VMessageSignalGroupAd*> links = mDatabase.CollectMessageRelsOfSignalGroup(object);
    if (!links.empty())
        return (*this)(links.front()->GetMessageAd(), false);
    const std::vector<VSignalGroupSignalGroupAd*> nestings = mDatabase.CollectGroupsContainingGroup(object);
    if (!nestings.empty() && &nestings.front()->GetParentGroupAd() != &object)
        return (*this)(nestings.front()->GetParentGroupAd());
    return false;
}

bool VSgbFilterVehicle::operator()(const VAttrDefAd& object) const
{
    // The widest of the lists: each known type except -1 passes.
    const int verdict = AttrDefVerdict(object.GetAttrObjectType(),
        { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 17, 20, 21, 22, 33, 34, 35 }, { -1 });
    if (verdict == 0)
        filters::FailOnObjectType(object.GetAttrObjectType(), "attrDefAd.GetObjectType()", __LINE__);
    return verdict > 0;
}

bool VSgbFilterVehicle::ReceiverPasses(const VNodeAd& node) const
{
    // Qualified so that receivers are judged by this class's node rule even in a derived filter.
    return VSgbFilterVehicle::operator()(node);
}

} // namespace editor
