// The automation classes of networks, nodes, vehicles, control units, node groups, environment
// variables, the node's signal and message relations and the four assignment relations.
#pragma once

#include "editor/automation/internal/objects.h"

namespace editor {

// The adapters are only named here as template arguments, pointers and references, so declarations
// are enough. DataObject is instantiated as a base class while they may still be incomplete, so
// its class body must not need their size or members; source files that call them include the
// adapter headers.
class VNetworkAd;
class VNodeAd;
class VControlUnitAd;
class VVehicleAd;
class VNodeGroupAd;
class VEnvVarAd;
class VNetworkNodeAd;
class VControlUnitNodeAd;
class VVehicleNetworkAd;
class VVehicleControlUnitAd;
class VNodeTxMsgAd;
class VNodeRxSignalAd;
class VVirtNodeRxSignalAd;
// The number is part of the type: the adapters with 33 and with 34 are unrelated classes, and a
// pointer to one does not convert to the other.
template <typename Rowset, int N> class VNodeSigAd;
class VSgbRowsetNodeRxSig;
class VSgbRowsetNodeTxSig;

namespace automation {

// Like the other object classes here, it passes itself to DataObject as the first argument, so the
// base can reach static members such as kFile without a virtual call.
class VSgbCOMNetwork : public DataObject<VSgbCOMNetwork, ISigbaseNetwork, VNetworkAd>
{
public:
    static constexpr const char* kFile = "SgbCOMNetwork";
    // This is plain text that the compiler does not check against a member; no member of that name
    // is declared in this class.
    static constexpr const char* kAdCheck = "mpNetworkAd != 0";
    pcom::IUnknown* GetInterface(pcom::REFIID iid)
    {
        return pcom::interfaceOf<ISigbaseNetwork, pcom::IDispatch, ISigbaseDataRoot>(this, iid);
    }
    // The outcome for the new value comes back through accepted, apart from the HRESULT of the
    // call, so a caller has to look at both.
    pcom::HRESULT SetName(pcom::BSTR name, pcom::LONG* accepted) override;
    pcom::HRESULT get_NetworkNodes(ISigbaseCollection** collection) override;
    pcom::HRESULT get_Comment(pcom::BSTR* comment) override;
    pcom::HRESULT SetComment(pcom::BSTR comment, pcom::LONG* accepted) override;
    pcom::HRESULT get_Baudrate(pcom::LONG* baudrate) override;
    pcom::HRESULT SetBaudrate(pcom::LONG baudrate, pcom::LONG* accepted) override;
    // The protocol has no setter in this class, unlike the name, the comment and the baud rate.
    pcom::HRESULT get_Protocol(pcom::BSTR* protocol) override;
};

// The second interface is a second base class, so its pointer has another address than the
// ISigbaseNode pointer of the same object. Clients must change between the two through an
// interface query, not through a cast of the raw pointer.
class VSgbCOMNode : public DataObject<VSgbCOMNode, ISigbaseNode, VNodeAd>, public ISigbaseRxSignalValueDesc
{
public:
    static constexpr const char* kFile = "SgbCOMNode";
    static constexpr const char* kAdCheck = "mpNodeAd != 0";
    pcom::IUnknown* GetInterface(pcom::REFIID iid)
    {
        // An extra interface has to stand both in the base list and here. Without the last entry
        // the evaluation methods would exist, but a query for their interface would not find them.
        return pcom::interfaceOf<ISigbaseNode, pcom::IDispatch, ISigbaseDataRoot, ISigbaseRxSignalValueDesc>(this, iid);
    }
    pcom::HRESULT SetName(pcom::BSTR name, pcom::LONG* accepted) override;
    pcom::HRESULT get_MappedRxSignals(ISigbaseCollection** collection) override;
    pcom::HRESULT get_TxMessages(ISigbaseCollection** collection) override;
    pcom::HRESULT get_TxSignals(ISigbaseCollection** collection) override;
    pcom::HRESULT get_RxSignals(ISigbaseCollection** collection) override;
    pcom::HRESULT get_ControlUnitNodes(ISigbaseCollection** collection) override;
    pcom::HRESULT get_NetworkNodes(ISigbaseCollection** collection) override;
    pcom::HRESULT get_Comment(pcom::BSTR* comment) override;
    pcom::HRESULT SetComment(pcom::BSTR comment, pcom::LONG* accepted) override;

    // Evaluation operations report CO_E_NOT_SUPPORTED when their table is absent, so a caller can
    // ask here before using them.
    pcom::HRESULT get_IsSupported(pcom::LONG* supported) override;
    // The signal arrives as a bare IUnknown, so the signature admits objects of every class;
    // whether it really is a mapped received signal can only be found out at run time.
    pcom::HRESULT IsValueEvaluated(pcom::IUnknown* nodeMappedRxSig, ISigbaseValueTable* valueTable, pcom::LONG value,
        pcom::LONG* evaluated) override;
    pcom::HRESULT GetEvaluatedValues(pcom::IUnknown* nodeMappedRxSig, ISigbaseCollection** collection) override;
    // There is no accepted value here, unlike in SetName and SetComment: evaluated is an input,
    // and the HRESULT is the only result.
    pcom::HRESULT SetValueEvaluated(pcom::IUnknown* nodeMappedRxSig, ISigbaseValueTable* valueTable, pcom::LONG value,
        pcom::LONG evaluated) override;

private:
    /// The evaluation operations: CO_E_NOT_SUPPORTED without the table.
    template <class Body> pcom::HRESULT EvaluationOp(Body&& body);
};

/// A node's received (N 33) or transmitted (N 34) signal.
template <class Derived, class I, class Ad>
class NodeSignalLinkObject : public DataObject<Derived, I, Ad>
{
public:
    pcom::IUnknown* GetInterface(pcom::REFIID iid) { return pcom::interfaceOf<I, pcom::IDispatch, ISigbaseDataRoot>(this, iid); }
    // The bodies are not in this header. They must be instantiated in a source file that sees
    // them, or a further class derived from this template fails to link.
    pcom::HRESULT get_Node(ISigbaseNode** node) override;
    pcom::HRESULT get_Signal(ISigbaseSignal** signal) override;
};

// Not to be confused with VSgbCOMNodeRxMappedSignal: this link leads to a signal, while the mapped
// one leads to a message signal and uses another adapter class.
class VSgbCOMNodeRxSignal
    : public NodeSignalLinkObject<VSgbCOMNodeRxSignal, ISigbaseNodeRxSignal, VNodeSigAd<VSgbRowsetNodeRxSig, 33>>
{
public:
    static constexpr const char* kFile = "SgbCOMNodeRxSignal";
    static constexpr const char* kAdCheck = "mpNodeRxSigAd != 0";
};

// Rowset and number must change together with the interface when this is taken as a pattern, since
// all three differ from the receiving class.
class VSgbCOMNodeTxSignal
    : public NodeSignalLinkObject<VSgbCOMNodeTxSignal, ISigbaseNodeTxSignal, VNodeSigAd<VSgbRowsetNodeTxSig, 34>>
{
public:
    static constexpr const char* kFile = "SgbCOMNodeTxSignal";
    static constexpr const char* kAdCheck = "mpNodeTxSigAd != 0";
};

/// A reception row (its base row), or (InitVirtual) a virtual received signal.
class VSgbCOMNodeRxMappedSignal
    : public DataObject<VSgbCOMNodeRxMappedSignal, ISigbaseNodeRxMappedSignal, VNodeRxSignalAd>,
      public ISigbaseTxNodeInfo
{
public:
    static constexpr const char* kFile = "SgbCOMNodeRxMappedSignal";
    // Either adapter is enough, so code in this class must not take mAd as set before it has ruled
    // out the virtual case.
    static constexpr const char* kAdCheck = "mpNodeRxSignalAd != 0 || mpVirtNodeRxSignalAd != 0";
    pcom::IUnknown* GetInterface(pcom::REFIID iid)
    {
        return pcom::interfaceOf<ISigbaseNodeRxMappedSignal, pcom::IDispatch, ISigbaseDataRoot, ISigbaseTxNodeInfo>(
            this, iid);
    }
    // The adapter type has no place in DataObject, which is given VNodeRxSignalAd only, hence a
    // separate way to bind the object.
    void InitVirtual(VVirtNodeRxSignalAd* adapter, VSgbDatabaseDocument* document);
    // The override lets code that knows only the base class reach the adapter in both cases, the
    // reception row and the virtual signal.
    VDataAdRoot* RootAd() const override;

    // Both getters have to serve the two kinds of adapter, so a change for one kind needs its
    // counterpart for the other.
    pcom::HRESULT get_Node(ISigbaseNode** node) override;
    pcom::HRESULT get_MessageSignal(ISigbaseMessageSignal** messageSignal) override;

    pcom::HRESULT get_IsSupported(pcom::LONG* supported) override;
    pcom::HRESULT get_HasTxNodes(pcom::LONG* hasTxNodes) override;
    pcom::HRESULT get_TxNodes(ISigbaseCollection** collection) override;

private:
    // Null unless the object was bound to a virtual signal. It is a raw pointer, and this class
    // declares no destructor that would free it.
    VVirtNodeRxSignalAd* mVirtualAd = nullptr;
};

// A pure link: it offers its two ends and declares no setter, as do the four assignment classes
// below.
class VSgbCOMNodeTxMessage : public DataObject<VSgbCOMNodeTxMessage, ISigbaseNodeTxMessage, VNodeTxMsgAd>
{
public:
    static constexpr const char* kFile = "SgbCOMNodeTxMessage";
    static constexpr const char* kAdCheck = "mpNodeTxMsgAd != 0";
    pcom::IUnknown* GetInterface(pcom::REFIID iid)
    {
        return pcom::interfaceOf<ISigbaseNodeTxMessage, pcom::IDispatch, ISigbaseDataRoot>(this, iid);
    }
    pcom::HRESULT get_Node(ISigbaseNode** node) override;
    pcom::HRESULT get_Message(ISigbaseMessage** message) override;
};

// The assignment can be reached from both sides, since the network and the node each declare
// get_NetworkNodes.
class VSgbCOMNetworkNode : public DataObject<VSgbCOMNetworkNode, ISigbaseNetworkNode, VNetworkNodeAd>
{
public:
    static constexpr const char* kFile = "SgbCOMNetworkNode";
    // The spelling lacks the p that the other check texts have after the m, so a search for the
    // text must use it exactly as it stands.
    static constexpr const char* kAdCheck = "mNetworkNodeAd != 0";
    pcom::IUnknown* GetInterface(pcom::REFIID iid)
    {
        return pcom::interfaceOf<ISigbaseNetworkNode, pcom::IDispatch, ISigbaseDataRoot>(this, iid);
    }
    pcom::HRESULT get_Network(ISigbaseNetwork** network) override;
    pcom::HRESULT get_Node(ISigbaseNode** node) override;
};

// Only the vehicle declares a collection of these; VSgbCOMNetwork has no getter that leads back to
// its vehicles.
class VSgbCOMVehicleNetwork : public DataObject<VSgbCOMVehicleNetwork, ISigbaseVehicleNetwork, VVehicleNetworkAd>
{
public:
    static constexpr const char* kFile = "SgbCOMVehicleNetwork";
    static constexpr const char* kAdCheck = "mpVehicleNetworkAd != 0";
    pcom::IUnknown* GetInterface(pcom::REFIID iid)
    {
        return pcom::interfaceOf<ISigbaseVehicleNetwork, pcom::IDispatch, ISigbaseDataRoot>(this, iid);
    }
    pcom::HRESULT get_Vehicle(ISigbaseVehicle** vehicle) override;
    pcom::HRESULT get_Network(ISigbaseNetwork** network) override;
};

// As with the networks, the way starts at the vehicle: VSgbCOMControlUnit declares no collection
// of its vehicles.
class VSgbCOMVehicleControlUnit
    : public DataObject<VSgbCOMVehicleControlUnit, ISigbaseVehicleControlUnit, VVehicleControlUnitAd>
{
public:
    static constexpr const char* kFile = "SgbCOMVehicleControlUnit";
    static constexpr const char* kAdCheck = "mpVehicleControlUnitAd != 0";
    pcom::IUnknown* GetInterface(pcom::REFIID iid)
    {
        return pcom::interfaceOf<ISigbaseVehicleControlUnit, pcom::IDispatch, ISigbaseDataRoot>(this, iid);
    }
    pcom::HRESULT get_Vehicle(ISigbaseVehicle** vehicle) override;
    pcom::HRESULT get_ControlUnit(ISigbaseControlUnit** controlUnit) override;
};

// The control unit and the node both declare get_ControlUnitNodes, so this link can be followed in
// either direction.
class VSgbCOMControlUnitNode : public DataObject<VSgbCOMControlUnitNode, ISigbaseControlUnitNode, VControlUnitNodeAd>
{
public:
    static constexpr const char* kFile = "SgbCOMControlUnitNode";
    static constexpr const char* kAdCheck = "mpControlUnitNodeAd != 0";
    pcom::IUnknown* GetInterface(pcom::REFIID iid)
    {
        return pcom::interfaceOf<ISigbaseControlUnitNode, pcom::IDispatch, ISigbaseDataRoot>(this, iid);
    }
    pcom::HRESULT get_ControlUnit(ISigbaseControlUnit** controlUnit) override;
    pcom::HRESULT get_Node(ISigbaseNode** node) override;
};

// No SetName is declared here, unlike for networks, nodes and environment variables; the comment
// is the only value with a setter in this class.
class VSgbCOMVehicle : public DataObject<VSgbCOMVehicle, ISigbaseVehicle, VVehicleAd>
{
public:
    static constexpr const char* kFile = "SgbCOMVehicle";
    static constexpr const char* kAdCheck = "mpVehicleAd != 0";
    pcom::IUnknown* GetInterface(pcom::REFIID iid)
    {
        return pcom::interfaceOf<ISigbaseVehicle, pcom::IDispatch, ISigbaseDataRoot>(this, iid);
    }
    pcom::HRESULT get_VehicleNetworks(ISigbaseCollection** collection) override;
    pcom::HRESULT get_VehicleControlUnits(ISigbaseCollection** collection) override;
    pcom::HRESULT get_Comment(pcom::BSTR* comment) override;
    pcom::HRESULT SetComment(pcom::BSTR comment, pcom::LONG* accepted) override;
};

class VSgbCOMControlUnit : public DataObject<VSgbCOMControlUnit, ISigbaseControlUnit, VControlUnitAd>
{
public:
    static constexpr const char* kFile = "SgbCOMControlUnit";
    static constexpr const char* kAdCheck = "mpControlUnitAd != 0";
    pcom::IUnknown* GetInterface(pcom::REFIID iid)
    {
        return pcom::interfaceOf<ISigbaseControlUnit, pcom::IDispatch, ISigbaseDataRoot>(this, iid);
    }
    pcom::HRESULT get_ControlUnitNodes(ISigbaseCollection** collection) override;
    // Read only in this class, while the method of the same name in VSgbCOMEnvVar and
    // VSgbCOMNodeGroup has a setter beside it.
    pcom::HRESULT get_Reserved1(pcom::LONG* value) override;
    pcom::HRESULT get_Comment(pcom::BSTR* comment) override;
    pcom::HRESULT SetComment(pcom::BSTR comment, pcom::LONG* accepted) override;
};

class VSgbCOMEnvVar : public DataObject<VSgbCOMEnvVar, ISigbaseEnvVar, VEnvVarAd>
{
public:
    static constexpr const char* kFile = "SgbCOMEnvVar";
    static constexpr const char* kAdCheck = "mpEnvVarAd != 0";
    pcom::IUnknown* GetInterface(pcom::REFIID iid)
    {
        return pcom::interfaceOf<ISigbaseEnvVar, pcom::IDispatch, ISigbaseDataRoot>(this, iid);
    }
    pcom::HRESULT SetName(pcom::BSTR name, pcom::LONG* accepted) override;
    pcom::HRESULT get_Reserved1(pcom::LONG* value) override;
    pcom::HRESULT SetReserved1(pcom::LONG value, pcom::LONG* accepted) override;
    pcom::HRESULT get_VarType(pcom::LONG* varType) override;
    // The type travels as a plain LONG, so the compiler cannot keep out a number that stands for
    // no type; that is left to the run-time outcome in accepted.
    pcom::HRESULT SetVarType(pcom::LONG varType, pcom::LONG* accepted) override;
};

class VSgbCOMNodeGroup : public DataObject<VSgbCOMNodeGroup, ISigbaseNodeGroup, VNodeGroupAd>
{
public:
    static constexpr const char* kFile = "SgbCOMNodeGroup";
    static constexpr const char* kAdCheck = "mpNodeGroupAd != 0";
    pcom::IUnknown* GetInterface(pcom::REFIID iid)
    {
        return pcom::interfaceOf<ISigbaseNodeGroup, pcom::IDispatch, ISigbaseDataRoot>(this, iid);
    }
    pcom::HRESULT get_Reserved1(pcom::LONG* value) override;
    pcom::HRESULT SetReserved1(pcom::LONG value, pcom::LONG* accepted) override;
    // The middle value has a getter only, while the first and the third can also be set.
    pcom::HRESULT get_Reserved2(pcom::LONG* value) override;
    pcom::HRESULT get_Reserved3(pcom::LONG* value) override;
    pcom::HRESULT SetReserved3(pcom::LONG value, pcom::LONG* accepted) override;
};

/// Objects for adapters, created and bound as the classes' creators do.
pcom::ComPtr<ISigbaseNetwork> NetworkObject(VNetworkAd& adapter, VSgbDatabaseDocument* document, const char* file);
// The adapter is taken by reference, so a caller holding a pointer that may be null tests it
// first. The returned ComPtr owns a reference; to fill a raw output pointer, a method passes that
// reference on with detach().
pcom::ComPtr<ISigbaseNode> NodeObject(VNodeAd& adapter, VSgbDatabaseDocument* document, const char* file);
pcom::ComPtr<ISigbaseNodeRxMappedSignal> MappedRxSignalObject(
    VNodeRxSignalAd& adapter, VSgbDatabaseDocument* document, const char* file);
// Returns the same interface as MappedRxSignalObject, so objects of both kinds can stand in one
// collection and a client handles them alike.
pcom::ComPtr<ISigbaseNodeRxMappedSignal> VirtualMappedRxSignalObject(
    VVirtNodeRxSignalAd& adapter, VSgbDatabaseDocument* document, const char* file);

} // namespace automation
} // namespace editor
