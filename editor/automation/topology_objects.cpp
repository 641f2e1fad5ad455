// The objects of networks, vehicles, control units, node groups, environment variables and the four
// assignment relations.
#include "editor/automation/internal/topology_objects.h"

#include "editor/automation/internal/object_impl.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/globals/code_texts.h"

namespace editor::automation {

namespace {

/// A new object of class Obj over the end adapter, handed out as I.
template <class Obj, class I, class Ad>
pcom::HRESULT HandOutEnd(Ad& end, VSgbDatabaseDocument* document, I** out, const char* file)
{
    // Both tests must come first: out is written and document handed on below without another
    // look, so the code counts on Require not returning when its condition is false. The new
    // object reaches the caller through detach, which gives up the smart pointer's reference
    // without releasing it; the caller then owns that reference.
    Require(out != nullptr, "(((HRESULT)(hr)) >= 0)", file);
    Require(document != nullptr, "mpDocument != 0", file);
    *out = MakeObject<Obj, I>(file, &end, document).detach();
    return pcom::S_OK;
}

/// A collection of one new object of class Obj per adapter of the list.
template <class Obj, class I, class List>
void HandOutEach(const List& list, VSgbDatabaseDocument* document, ISigbaseCollection** collection, const char* file)
{
    // Tested before the loop, so a null collection pointer fails before any object has been made
    // for the list.
    Require(collection != nullptr, "collection != 0", file);
    CollectionBuilder builder(file);
    // Objects are added in list order. An empty list just skips the loop, and HandOut still runs,
    // so having no adapters is not an error here.
    for (auto* adapter : list)
        builder.Add(MakeObject<Obj, I>(file, adapter, document));
    builder.HandOut(collection);
}

// Serves the network, vehicle and control unit getters alike, because it needs only the common
// base VDataAdRoot. The string made by ToBstr passes to the caller, who has to free it.
pcom::HRESULT CommentOf(const VDataAdRoot& object, pcom::BSTR* comment, const char* file)
{
    Require(comment != nullptr, "comment != 0", file);
    *comment = ToBstr(object.GetComment());
    return pcom::S_OK;
}

} // namespace

// Network.

pcom::HRESULT VSgbCOMNetwork::SetName(pcom::BSTR name, pcom::LONG* accepted)
{
    // The lambda refers to this local string, so it must not outlive the call. It sets the name on
    // the adapter copy that ChangeByRule passes in, not on mAd itself, and returns the setter's
    // verdict to ChangeByRule.
    const std::string text = FromBstr(name);
    return ChangeByRule(accepted, [&](VNetworkAd& copy) { return copy.SetName(text); });
}
pcom::HRESULT VSgbCOMNetwork::get_NetworkNodes(ISigbaseCollection** collection)
{
    // Getters that query the database through mAd->GetDatabase() run inside DocOp, while those
    // that only read mAd or one of its ends run inside Op. Keep to this split when adding a
    // getter.
    return DocOp([&]() -> pcom::HRESULT {
        // Declared outside the call so that the buffer is still alive while HandOutEach walks the
        // list that CollectNetworkRelations returns.
        std::vector<VNetworkNodeAd*> work;
        HandOutEach<VSgbCOMNetworkNode, ISigbaseNetworkNode>(
            mAd->GetDatabase()->CollectNetworkRelations(*mAd, work), mDocument, collection, kFile);
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMNetwork::get_Comment(pcom::BSTR* comment)
{
    return Op([&]() { return CommentOf(*mAd, comment, kFile); });
}
pcom::HRESULT VSgbCOMNetwork::SetComment(pcom::BSTR comment, pcom::LONG* accepted)
{
    const std::string text = FromBstr(comment);
    return ChangeByRule(accepted, [&](VNetworkAd& copy) { return copy.SetComment(text); });
}
pcom::HRESULT VSgbCOMNetwork::get_Baudrate(pcom::LONG* baudrate)
{
    return Op([&]() -> pcom::HRESULT {
        Require(baudrate != nullptr, "baudrate != 0", kFile);
        *baudrate = mAd->GetBaudrate();
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMNetwork::SetBaudrate(pcom::LONG baudrate, pcom::LONG* accepted)
{
    // The number is passed on as it comes. Any limit on baud rates has to be enforced by
    // SetBaudrate or ChangeByRule, since nothing is tested here.
    return ChangeByRule(accepted, [&](VNetworkAd& copy) { return copy.SetBaudrate(baudrate); });
}
pcom::HRESULT VSgbCOMNetwork::get_Protocol(pcom::BSTR* protocol)
{
    return Op([&]() -> pcom::HRESULT {
        // The caller gets wording, not the protocol number: GetNetworkProtocolText translates the
        // type code, as it does for the busload analysis when that reports an unsupported
        // protocol.
        Require(protocol != nullptr, "protocol != 0", kFile);
        *protocol = ToBstr(GetNetworkProtocolText(mAd->GetProtocolType()));
        return pcom::S_OK;
    });
}

// Assignment relations.

pcom::HRESULT VSgbCOMNetworkNode::get_Network(ISigbaseNetwork** network)
{
    // Only the object class is named; the interface is deduced from the out parameter and the
    // adapter type from the end passed in. Each call makes another object, so two calls on one
    // relation give different objects over the same network adapter, and callers should not
    // compare networks by pointer.
    return Op([&]() { return HandOutEnd<VSgbCOMNetwork>(mAd->GetNetworkAd(), mDocument, network, kFile); });
}
pcom::HRESULT VSgbCOMNetworkNode::get_Node(ISigbaseNode** node)
{
    return Op([&]() { return HandOutEnd<VSgbCOMNode>(mAd->GetNodeAd(), mDocument, node, kFile); });
}
pcom::HRESULT VSgbCOMVehicleNetwork::get_Vehicle(ISigbaseVehicle** vehicle)
{
    return Op([&]() { return HandOutEnd<VSgbCOMVehicle>(mAd->GetVehicleAd(), mDocument, vehicle, kFile); });
}
pcom::HRESULT VSgbCOMVehicleNetwork::get_Network(ISigbaseNetwork** network)
{
    return Op([&]() { return HandOutEnd<VSgbCOMNetwork>(mAd->GetNetworkAd(), mDocument, network, kFile); });
}
pcom::HRESULT VSgbCOMVehicleControlUnit::get_Vehicle(ISigbaseVehicle** vehicle)
{
    return Op([&]() { return HandOutEnd<VSgbCOMVehicle>(mAd->GetVehicleAd(), mDocument, vehicle, kFile); });
}
pcom::HRESULT VSgbCOMVehicleControlUnit::get_ControlUnit(ISigbaseControlUnit** controlUnit)
{
    return Op([&]() { return HandOutEnd<VSgbCOMControlUnit>(mAd->GetControlUnitAd(), mDocument, controlUnit, kFile); });
}
pcom::HRESULT VSgbCOMControlUnitNode::get_ControlUnit(ISigbaseControlUnit** controlUnit)
{
    return Op([&]() { return HandOutEnd<VSgbCOMControlUnit>(mAd->GetControlUnitAd(), mDocument, controlUnit, kFile); });
}
pcom::HRESULT VSgbCOMControlUnitNode::get_Node(ISigbaseNode** node)
{
    return Op([&]() { return HandOutEnd<VSgbCOMNode>(mAd->GetNodeAd(), mDocument, node, kFile); });
}

// Vehicle and control unit: read-only.

pcom::HRESULT VSgbCOMVehicle::get_VehicleNetworks(ISigbaseCollection** collection)
{
    // The relations are handed out, not the networks themselves: a client goes on from each
    // element with get_Network or get_Vehicle.
    return DocOp([&]() -> pcom::HRESULT {
        HandOutEach<VSgbCOMVehicleNetwork, ISigbaseVehicleNetwork>(
            mAd->GetDatabase()->CollectVehicleNetworksOfVehicle(*mAd), mDocument, collection, kFile);
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMVehicle::get_VehicleControlUnits(ISigbaseCollection** collection)
{
    return DocOp([&]() -> pcom::HRESULT {
        HandOutEach<VSgbCOMVehicleControlUnit, ISigbaseVehicleControlUnit>(
            mAd->GetDatabase()->CollectVehicleControlUnitsOfVehicle(*mAd), mDocument, collection, kFile);
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMVehicle::get_Comment(pcom::BSTR* comment)
{
    return Op([&]() { return CommentOf(*mAd, comment, kFile); });
}
pcom::HRESULT VSgbCOMVehicle::SetComment(pcom::BSTR, pcom::LONG*)
{
    // Nothing is written through the second pointer, so a caller has to test the returned code
    // before reading its accepted flag.
    return Op([&]() { return pcom::E_NOTIMPL; });
}

pcom::HRESULT VSgbCOMControlUnit::get_ControlUnitNodes(ISigbaseCollection** collection)
{
    // Reaches the nodes in two steps, as for a vehicle: this gives the relation objects, and
    // get_Node on each one leads to the node.
    return DocOp([&]() -> pcom::HRESULT {
        HandOutEach<VSgbCOMControlUnitNode, ISigbaseControlUnitNode>(
            mAd->GetDatabase()->CollectRelationsOf(*mAd), mDocument, collection, kFile);
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMControlUnit::get_Reserved1(pcom::LONG*)
{
    // Goes through Op like the implemented members, so whatever Op does around a call applies here
    // too. The out pointer is not touched.
    return Op([&]() { return pcom::E_NOTIMPL; });
}
pcom::HRESULT VSgbCOMControlUnit::get_Comment(pcom::BSTR* comment)
{
    return Op([&]() { return CommentOf(*mAd, comment, kFile); });
}
pcom::HRESULT VSgbCOMControlUnit::SetComment(pcom::BSTR, pcom::LONG*)
{
    return Op([&]() { return pcom::E_NOTIMPL; });
}

// Environment variable.

pcom::HRESULT VSgbCOMEnvVar::SetName(pcom::BSTR name, pcom::LONG* accepted)
{
    const std::string text = FromBstr(name);
    return ChangeByRule(accepted, [&](VEnvVarAd& copy) { return copy.SetName(text); });
}
pcom::HRESULT VSgbCOMEnvVar::get_Reserved1(pcom::LONG*)
{
    return Op([&]() { return pcom::E_NOTIMPL; });
}
pcom::HRESULT VSgbCOMEnvVar::SetReserved1(pcom::LONG, pcom::LONG*)
{
    return Op([&]() { return pcom::E_NOTIMPL; });
}
pcom::HRESULT VSgbCOMEnvVar::get_VarType(pcom::LONG* varType)
{
    return Op([&]() -> pcom::HRESULT {
        // Hands out the adapter's type number as it is, without turning it into text as
        // get_Protocol does.
        Require(varType != nullptr, "varType != 0", kFile);
        *varType = mAd->GetVarType();
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMEnvVar::SetVarType(pcom::LONG varType, pcom::LONG* accepted)
{
    // As with the baud rate, the number is not tested here; the copy's SetValueType gets it
    // unchanged.
    return ChangeByRule(accepted, [&](VEnvVarAd& copy) { return copy.SetValueType(varType); });
}

// Node group: the data-root operations only.

pcom::HRESULT VSgbCOMNodeGroup::get_Reserved1(pcom::LONG*)
{
    // The reserved members of the group all answer E_NOTIMPL and leave their arguments alone.
    return Op([&]() { return pcom::E_NOTIMPL; });
}
pcom::HRESULT VSgbCOMNodeGroup::SetReserved1(pcom::LONG, pcom::LONG*)
{
    return Op([&]() { return pcom::E_NOTIMPL; });
}
pcom::HRESULT VSgbCOMNodeGroup::get_Reserved2(pcom::LONG*)
{
    return Op([&]() { return pcom::E_NOTIMPL; });
}
pcom::HRESULT VSgbCOMNodeGroup::get_Reserved3(pcom::LONG*)
{
    return Op([&]() { return pcom::E_NOTIMPL; });
}
pcom::HRESULT VSgbCOMNodeGroup::SetReserved3(pcom::LONG, pcom::LONG*)
{
    return Op([&]() { return pcom::E_NOTIMPL; });
}

// Makes a network object for callers outside this file. Unlike HandOutEnd it keeps the reference
// in the returned smart pointer, so a caller that drops the result also drops that reference. The
// file name is the caller's to supply, not kFile.
pcom::ComPtr<ISigbaseNetwork> NetworkObject(VNetworkAd& adapter, VSgbDatabaseDocument* document, const char* file)
{
    return MakeObject<VSgbCOMNetwork, ISigbaseNetwork>(file, &adapter, document);
}

} // namespace editor::automation
