// What the adapters and commands call on the open database; the editor's database implements it.
#pragma once

#include "editor/data/keys.h"
#include "editor/globals/database_facts.h"
#include "editor/validate/validation_result.h"

#include <string>

#include <vector>

namespace editor {

class VDataAdRoot;
class VValidationResult;
class VValidationResultSet;
class VAttrDefAd;
class VAttrValAd;
class VNetworkAd;
class VMessageAd;
class VSignalAd;
class VMessageSignalAd;
class VNodeAd;
class VControlUnitAd;
class VNetworkNodeAd;
class VControlUnitNodeAd;
class VNodeTxMsgAd;
class VNodeRxSignalAd;
class VValueTableAd;
class VValueDescriptionAd;
class VVehicleNetworkAd;
class VVehicleControlUnitAd;
class VNetworkNodeGroupAd;
class VNodeGroupNodeAd;
class VVehicleControlUnitGroupAd;
class VMessageSignalGroupAd;
class VSignalSubsignalAd;
class VSgbVersionInfoRowset;

/// What a create operation of the database is given: the table (object type), the related adapters in
/// the order of the create command's fields, and the keys, number, integer and text some tables take.
struct VSgbCreateRequest
{
    int objectType = -1;
    std::vector<VDataAdRoot*> parts;
    std::vector<VSgbKey> keys;
    double number = 0;
    int integer = 0;
    std::string text;
    bool flag = false;
};

class VSgbDatabase : public VSgbDatabaseFacts
{
public:
    virtual ~VSgbDatabase() = default;

    /// The attribute definitions that apply to the object type, in the order of the definition list.
    /// The database keeps the references.
    virtual std::vector<VAttrDefAd*> CollectAttrDefsOfObjectType(int objectType) const = 0;
    /// The value of a definition for an object (the match compares the DB_IDs only), or null.
    virtual VAttrValAd* FindAttributeValue(const VSgbKey& object, const VSgbKey& attrDef,
        const VSgbKey& optId1, const VSgbKey& optId2) const = 0;
    /// Copies rhs's values into lhs's row and writes the row; key columns only when setPrimaryKeys.
    /// A code below 120 is success.
    virtual VValidationResult AssignDataAdImp(VDataAdRoot& lhs, const VDataAdRoot& rhs, bool setPrimaryKeys)
        = 0;
    /// The attribute-definition form: also moves the definition's values when its object type changes.
    virtual VValidationResultSet AssignAttrDefImp(
        VDataAdRoot& lhs, const VDataAdRoot& rhs, bool setPrimaryKeys)
        = 0;
    /// The file bytes stored with a File attribute's value row; a row without stored bytes fails the
    /// database's assertion.
    virtual std::string ReadAttributeFile(const VAttrValAd& value) = 0;
    /// Replaces the file bytes stored with the value's row.
    virtual void WriteAttributeFile(const VAttrValAd& value, const std::string& bytes) = 0;

    // What the network, message and signal adapters ask. The answers given here are those of a
    // database without the tables or objects concerned.

    /// The first attribute definition with the exact name for the object type whose value type is the
    /// one given (-1: any), or null.
    virtual VAttrDefAd* FindAttrDef(const std::string& /*name*/, int /*objectType*/, int /*valueType*/) const
    {
        return nullptr;
    }
    /// A new value row of the definition for the object, kept by the database; null when none can be made.
    virtual VAttrValAd* CreateAttributeValue(VDataAdRoot& /*object*/, VAttrDefAd& /*definition*/)
    {
        return nullptr;
    }
    virtual std::vector<VNetworkAd*> GetNetworkAds() const { return {}; }
    virtual std::vector<VMessageAd*> GetMessageAds() const { return {}; }
    /// The message of each node-transmits-message relation of the nodes on the network, in list order
    /// (a message sent by two nodes is listed twice).
    virtual std::vector<VMessageAd*> GetNetworkTxMessages(const VNetworkAd& /*network*/) const { return {}; }
    /// Whether a vehicle-network relation names the network.
    virtual bool IsNetworkInVehicle(const VNetworkAd& /*network*/) const { return false; }
    /// Whether the network protocol can be edited (attribute or writable column).
    virtual bool IsProtocolEditable() const { return true; }
    /// The node adapter with the key, or null.
    virtual VDataAdRoot* FindNodeAd(const VSgbKey& /*key*/) const { return nullptr; }
    /// Whether messages carry a transmission type (attribute or column).
    virtual bool HasMessageTxType() const { return true; }
    /// Whether some node receives a signal of the message in it.
    virtual bool IsMessageReceived(const VMessageAd& /*message*/) const { return false; }
    /// Whether a node-transmits-message relation names the message.
    virtual bool IsMessageTransmitted(const VMessageAd& /*message*/) const { return false; }
    /// Whether a node receives the message signal.
    virtual bool IsMessageSignalReceived(const VMessageSignalAd& /*messageSignal*/) const { return false; }
    /// The raw values of the first value table linked to the signal; false when none is linked.
    virtual bool GetLinkedValueTable(const VSignalAd& /*signal*/, std::vector<long long>& /*rawValues*/) const
    {
        return false;
    }
    /// Whether some packet signal holds the signal as a subsignal.
    virtual bool IsSubsignal(const VSignalAd& /*signal*/) const { return false; }
    /// The direct node-signal tables (receive and transmit) and their rows naming a signal.
    virtual bool HasNodeRxSigTable() const { return false; }
    virtual bool HasNodeTxSigTable() const { return false; }
    virtual bool IsSignalReceivedDirectly(const VSignalAd& /*signal*/) const { return false; }
    virtual bool IsSignalTransmittedDirectly(const VSignalAd& /*signal*/) const { return false; }
    /// Extended multiplexing: whether it is in use, and the links between its rows and the message
    /// signals (made on demand, made again after they went stale).
    virtual bool IsExtMultiplexingInUse() const { return false; }
    virtual void LinkMultiplexExt() { }
    virtual void MarkMultiplexLinksStale() { }
    /// Whether multiplexor values above 32767 are allowed without asking (held per database).
    virtual bool AllowsLargeMultiplexorValues() const { return false; }
    virtual void AllowLargeMultiplexorValues() { }

    // The lists of the tables the node, relation, group, value-table and vehicle adapters walk, in
    // reading order (the database keeps the references). A database without a table answers none.
    virtual std::vector<VNodeAd*> GetNodeAds() const { return {}; }
    virtual std::vector<VControlUnitAd*> GetControlUnitAds() const { return {}; }
    virtual std::vector<VNetworkNodeAd*> GetNetworkNodeAds() const { return {}; }
    virtual std::vector<VControlUnitNodeAd*> GetControlUnitNodeAds() const { return {}; }
    virtual std::vector<VNodeTxMsgAd*> GetNodeTxMsgAds() const { return {}; }
    /// The node-receives-signal relations, base objects and per-transmitter sub-objects.
    virtual std::vector<VNodeRxSignalAd*> GetNodeRxSignalAds() const { return {}; }
    virtual std::vector<VValueTableAd*> GetValueTableAds() const { return {}; }
    virtual std::vector<VValueDescriptionAd*> GetValueDescriptionAds() const { return {}; }
    virtual std::vector<VVehicleNetworkAd*> GetVehicleNetworkAds() const { return {}; }
    virtual std::vector<VVehicleControlUnitAd*> GetVehicleControlUnitAds() const { return {}; }
    virtual std::vector<VNetworkNodeGroupAd*> GetNetworkNodeGroupAds() const { return {}; }
    virtual std::vector<VNodeGroupNodeAd*> GetNodeGroupNodeAds() const { return {}; }
    virtual std::vector<VVehicleControlUnitGroupAd*> GetVehicleControlUnitGroupAds() const { return {}; }
    virtual std::vector<VMessageSignalGroupAd*> GetMessageSignalGroupAds() const { return {}; }
    virtual std::vector<VSignalSubsignalAd*> GetSignalSubsignalAds() const { return {}; }
    /// The message signal of a message key and a signal key, or null.
    virtual VMessageSignalAd* FindItem(const VSgbKey& /*message*/, const VSgbKey& /*signal*/) const
    {
        return nullptr;
    }
    /// "Message::Signal" of each mapping whose signal uses the value table, joined by ", ".
    virtual std::string GetValueTableUsage(DB_ID /*valueTable*/) const { return std::string(); }
    /// Whether the provider reports the value-table name column writable.
    virtual bool IsValueTableNameWritable() const { return true; }
    /// The version-information table's rowset, or null when the database has no such table.
    virtual VSgbVersionInfoRowset* GetVersionInfoRowset() const { return nullptr; }

    // The per-table operations of the create, copy and delete commands. A database that cannot make
    // the change answers 282 and leaves the new-object pointer null.

    /// Creates the object of the request's table (a default row, or a relation between its parts),
    /// keeps it in the table's list and hands it back through newObject.
    virtual VValidationResult CreateDataAdImp(const VSgbCreateRequest& /*request*/, VDataAdRoot*& /*newObject*/)
    {
        return VValidationResult(282);
    }
    /// Writes a copy of the source as a new object (new name, new row) and hands it back.
    virtual VValidationResult CopyDataAdImp(const VDataAdRoot& /*source*/, VDataAdRoot*& /*newObject*/)
    {
        return VValidationResult(282);
    }
    /// Deletes the object's row and takes it off the lists.
    virtual VValidationResult DeleteDataAdImp(VDataAdRoot& /*object*/) { return VValidationResult(282); }
    /// Deletes a node-receives-signal relation for one transmitting node.
    virtual VValidationResult DeleteDataAdImp(VNodeRxSignalAd& /*relation*/, VNodeAd* /*txNode*/)
    {
        return VValidationResult(282);
    }
    /// The live object whose keys (first, second and third) and object type are those of the copy.
    virtual VDataAdRoot* FindLiveObject(const VDataAdRoot& /*copy*/) const { return nullptr; }

    // The virtual entries of packet signals, kept after mappings, receptions and subsignals change.
    virtual void AddVirtualMessageSignals(VMessageAd& /*message*/, VSignalAd& /*signal*/) { }
    virtual void AddVirtualNodeRxSignals(VNodeAd& /*node*/, VMessageSignalAd& /*messageSignal*/) { }
    virtual void RemoveVirtualMessageSignals(VMessageSignalAd& /*messageSignal*/) { }
    virtual void RemoveVirtualNodeRxSignals(VNodeAd& /*node*/, VMessageSignalAd& /*messageSignal*/) { }
    virtual void AddSubsignalMessageSignals(VSignalAd& /*packetSignal*/, VSignalAd& /*subSignal*/) { }
    virtual void AddSubsignalNodeRxSignals(VSignalAd& /*packetSignal*/, VSignalAd& /*subSignal*/) { }
    virtual void RemoveSubsignalMessageSignals(VSignalSubsignalAd& /*link*/) { }
    virtual void RemoveSubsignalNodeRxSignals(VSignalSubsignalAd& /*link*/) { }
};

} // namespace editor
