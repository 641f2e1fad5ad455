// Object filters: whether an object of an open database belongs to a selection (one network, control
// unit, node or vehicle, the attribute definitions of one object type, everything, nothing). A filter
// only answers; it never changes the database.
#pragma once

#include "editor/data/database.h"

namespace editor {

// The overloads of every filter, one per adapter class; the message test also takes withReceivers.
#define EDITOR_FILTER_OVERLOADS(HEAD, TAIL)                                                                  \
    HEAD bool operator()(const VMultiplexExtAd& object) const TAIL;                                          \
    HEAD bool operator()(const VVTEntryAd& object) const TAIL;                                               \
    HEAD bool operator()(const VGatewaySignalAd& object) const TAIL;                                         \
    HEAD bool operator()(const VVirtMessageSignalAd& object) const TAIL;                                     \
    HEAD bool operator()(const VSignalSubsignalAd& object) const TAIL;                                       \
    HEAD bool operator()(const VSignalGroupSignalGroupAd& object) const TAIL;                                \
    HEAD bool operator()(const VMessageSignalGroupAd& object) const TAIL;                                    \
    HEAD bool operator()(const VSignalGroupSignalAd& object) const TAIL;                                     \
    HEAD bool operator()(const VSignalGroupAd& object) const TAIL;                                           \
    HEAD bool operator()(const VNetworkNodeGroupAd& object) const TAIL;                                      \
    HEAD bool operator()(const VNodeGroupNodeAd& object) const TAIL;                                         \
    HEAD bool operator()(const VNodeGroupAd& object) const TAIL;                                             \
    HEAD bool operator()(const VVehicleControlUnitGroupAd& object) const TAIL;                               \
    HEAD bool operator()(const VControlUnitGroupControlUnitAd& object) const TAIL;                           \
    HEAD bool operator()(const VControlUnitGroupAd& object) const TAIL;                                      \
    HEAD bool operator()(const VAttrDefAd& object) const TAIL;                                               \
    HEAD bool operator()(const VControlUnitNodeAd& object) const TAIL;                                       \
    HEAD bool operator()(const VControlUnitEnvVarAd& object) const TAIL;                                     \
    HEAD bool operator()(const VObjectValueTableAd& object) const TAIL;                                      \
    HEAD bool operator()(const VMessageSignalAd& object) const TAIL;                                         \
    HEAD bool operator()(const VNodeTxMsgAd& object) const TAIL;                                             \
    HEAD bool operator()(const VNodeTxSigAd& object) const TAIL;                                             \
    HEAD bool operator()(const VNodeRxSigAd& object) const TAIL;                                             \
    HEAD bool operator()(const VNodeRxSignalAd& object) const TAIL;                                          \
    HEAD bool operator()(const VNetworkNodeAd& object) const TAIL;                                           \
    HEAD bool operator()(const VVehicleControlUnitAd& object) const TAIL;                                    \
    HEAD bool operator()(const VVehicleNetworkAd& object) const TAIL;                                        \
    HEAD bool operator()(const VValueDescriptionAd& object) const TAIL;                                      \
    HEAD bool operator()(const VSignalAd& object) const TAIL;                                                \
    HEAD bool operator()(const VMessageAd& object, bool withReceivers) const TAIL;                           \
    HEAD bool operator()(const VNodeAd& object) const TAIL;                                                  \
    HEAD bool operator()(const VControlUnitAd& object) const TAIL;                                           \
    HEAD bool operator()(const VNetworkAd& object) const TAIL;                                               \
    HEAD bool operator()(const VVehicleAd& object) const TAIL;                                               \
    HEAD bool operator()(const VValueTableAd& object) const TAIL;                                            \
    HEAD bool operator()(const VEnvVarAd& object) const TAIL;

/// The interface: true means the object belongs to the selection. The database is not owned.
class VSgbFilter
{
public:
    explicit VSgbFilter(VSgbDatabase& database)
        : mDatabase(database)
    {
    }
    virtual ~VSgbFilter() = default;
    EDITOR_FILTER_OVERLOADS(virtual, = 0)
    VSgbDatabase& GetDatabase() const { return mDatabase; }

protected:
    VSgbDatabase& mDatabase;
};

class VSgbFilterAll : public VSgbFilter
{
public:
    using VSgbFilter::VSgbFilter;
    EDITOR_FILTER_OVERLOADS(, override)
};

class VSgbFilterNone : public VSgbFilter
{
public:
    using VSgbFilter::VSgbFilter;
    EDITOR_FILTER_OVERLOADS(, override)
};

#undef EDITOR_FILTER_OVERLOADS

/// The attribute definitions of one object type; nothing else.
class VSgbFilterAttrDef : public VSgbFilterNone
{
public:
    VSgbFilterAttrDef(VSgbDatabase& database, int objectType)
        : VSgbFilterNone(database)
        , mObjectType(objectType)
    {
    }
    using VSgbFilterNone::operator();
    bool operator()(const VAttrDefAd& object) const override;

private:
    int mObjectType;
};

/// The rules the network, control-unit, node and vehicle filters share: relations and dependent
/// objects pass through the tests of the objects they name. The kinds each selection decides itself
/// fail here.
class VSgbScopeFilter : public VSgbFilterNone
{
public:
    using VSgbFilterNone::VSgbFilterNone;
    using VSgbFilterNone::operator();
    bool operator()(const VMultiplexExtAd& object) const override;
    bool operator()(const VVTEntryAd& object) const override;
    bool operator()(const VGatewaySignalAd& object) const override;
    bool operator()(const VVirtMessageSignalAd& object) const override;
    bool operator()(const VSignalSubsignalAd& object) const override;
    bool operator()(const VSignalGroupSignalGroupAd& object) const override;
    bool operator()(const VMessageSignalGroupAd& object) const override;
    bool operator()(const VSignalGroupSignalAd& object) const override;
    bool operator()(const VSignalGroupAd& object) const override;
    bool operator()(const VObjectValueTableAd& object) const override;
    bool operator()(const VMessageSignalAd& object) const override;
    bool operator()(const VNodeTxMsgAd& object) const override;
    bool operator()(const VNodeTxSigAd& object) const override;
    bool operator()(const VNodeRxSigAd& object) const override;
    bool operator()(const VNodeRxSignalAd& object) const override;
    bool operator()(const VValueDescriptionAd& object) const override;
    bool operator()(const VSignalAd& object) const override;
    /// By the transmitter column, the node-transmits-message relations and, with withReceivers, the
    /// receiving nodes (judged by ReceiverPasses).
    bool operator()(const VMessageAd& object, bool withReceivers) const override;

protected:
    /// The message test's judgement of a receiving node: the node test of a plain filter of the class.
    virtual bool ReceiverPasses(const VNodeAd& node) const = 0;
    /// The signal test's judgement of a node that receives or transmits the signal: the node test.
    virtual bool SignalNodePasses(const VNodeAd& node) const { return (*this)(node); }
    /// False for the network filters, whose message test ignores the receivers.
    virtual bool AsksReceivers() const { return true; }
    /// The value-table rule of the control-unit and vehicle filters: a variable or a signal using the
    /// table passes the plain filter given.
    bool ValueTableUsedWithin(const VValueTableAd& table, const VSgbFilter& plain) const;
    /// The value-table rule of the network and node filters: a signal using the table passes.
    bool ValueTableUsedBySignal(const VValueTableAd& table) const;

private:
    mutable std::set<const VSignalAd*> mSignalsInTest; ///< breaks subsignal cycles
};

class VSgbFilterControlUnit : public VSgbScopeFilter
{
public:
    VSgbFilterControlUnit(VSgbDatabase& database, VControlUnitAd& controlUnit)
        : VSgbScopeFilter(database)
        , mControlUnit(&controlUnit)
    {
    }
    using VSgbScopeFilter::operator();
    bool operator()(const VControlUnitAd& object) const override;
    bool operator()(const VNodeAd& object) const override;
    bool operator()(const VControlUnitNodeAd& object) const override;
    bool operator()(const VControlUnitEnvVarAd& object) const override;
    bool operator()(const VEnvVarAd& object) const override;
    bool operator()(const VValueTableAd& object) const override;
    bool operator()(const VAttrDefAd& object) const override;

protected:
    bool ReceiverPasses(const VNodeAd& node) const override;
    VControlUnitAd* mControlUnit;
};

class VSgbFilterNetwork : public VSgbScopeFilter
{
public:
    VSgbFilterNetwork(VSgbDatabase& database, VNetworkAd& network)
        : VSgbScopeFilter(database)
        , mNetwork(&network)
    {
    }
    VNetworkAd& GetNetwork() const { return *mNetwork; }
    using VSgbScopeFilter::operator();
    bool operator()(const VNetworkAd& object) const override;
    bool operator()(const VNodeAd& object) const override;
    bool operator()(const VNetworkNodeAd& object) const override;
    bool operator()(const VNetworkNodeGroupAd& object) const override;
    bool operator()(const VNodeGroupAd& object) const override;
    bool operator()(const VNodeGroupNodeAd& object) const override;
    bool operator()(const VControlUnitAd& object) const override;
    bool operator()(const VControlUnitNodeAd& object) const override;
    bool operator()(const VValueTableAd& object) const override;
    bool operator()(const VAttrDefAd& object) const override;

protected:
    bool ReceiverPasses(const VNodeAd& node) const override;
    bool AsksReceivers() const override { return false; }
    VNetworkAd* mNetwork;
};

/// One network, restricted to what a DBC file holds: no value-table entries, no receptions that
/// name their transmitter.
class VSgbFilterNetworkDbc : public VSgbFilterNetwork
{
public:
    using VSgbFilterNetwork::VSgbFilterNetwork;
    using VSgbFilterNetwork::operator();
    bool operator()(const VVTEntryAd& object) const override;
    bool operator()(const VNodeRxSignalAd& object) const override;
    /// Also a message no node transmits: when one of its receivers is on the network, or none of them
    /// is on any network (a file keeps such messages).
    bool operator()(const VMessageAd& object, bool withReceivers) const override;
};

/// Whether a network lets an attribute definition through: by object type, and on a network whose
/// "Manufacturer" is "Qb" also by the definition's name.
bool NetworkAdmitsAttrDef(VSgbDatabase& database, const VNetworkAd& network, const VAttrDefAd& definition);

class VSgbFilterNode : public VSgbScopeFilter
{
public:
    VSgbFilterNode(VSgbDatabase& database, VNodeAd& node)
        : VSgbScopeFilter(database)
        , mNode(&node)
    {
    }
    using VSgbScopeFilter::operator();
    bool operator()(const VVTEntryAd& object) const override;
    bool operator()(const VNodeAd& object) const override;
    bool operator()(const VValueTableAd& object) const override;
    bool operator()(const VAttrDefAd& object) const override;
    bool operator()(const VControlUnitNodeAd& object) const override;
    bool operator()(const VControlUnitEnvVarAd& object) const override;
    bool operator()(const VVehicleControlUnitAd& object) const override;

protected:
    bool ReceiverPasses(const VNodeAd& node) const override;
    VNodeAd* mNode;
};

class VSgbFilterVehicle : public VSgbScopeFilter
{
public:
    VSgbFilterVehicle(VSgbDatabase& database, VVehicleAd& vehicle)
        : VSgbScopeFilter(database)
        , mVehicle(&vehicle)
    {
    }
    using VSgbScopeFilter::operator();
    bool operator()(const VVehicleAd& object) const override;
    bool operator()(const VVehicleNetworkAd& object) const override;
    bool operator()(const VVehicleControlUnitAd& object) const override;
    bool operator()(const VVehicleControlUnitGroupAd& object) const override;
    bool operator()(const VNetworkAd& object) const override;
    bool operator()(const VControlUnitAd& object) const override;
    bool operator()(const VControlUnitGroupAd& object) const override;
    bool operator()(const VControlUnitGroupControlUnitAd& object) const override;
    bool operator()(const VNodeAd& object) const override;
    bool operator()(const VNodeGroupAd& object) const override;
    bool operator()(const VNodeGroupNodeAd& object) const override;
    bool operator()(const VNetworkNodeGroupAd& object) const override;
    bool operator()(const VNetworkNodeAd& object) const override;
    bool operator()(const VControlUnitNodeAd& object) const override;
    bool operator()(const VControlUnitEnvVarAd& object) const override;
    bool operator()(const VEnvVarAd& object) const override;
    bool operator()(const VValueTableAd& object) const override;
    bool operator()(const VGatewaySignalAd& object) const override;
    bool operator()(const VSignalGroupAd& object) const override;
    bool operator()(const VAttrDefAd& object) const override;

protected:
    bool ReceiverPasses(const VNodeAd& node) const override;
    VVehicleAd* mVehicle;
};

} // namespace editor
