// What the adapters and commands call on the open database; the editor's database implements it.
#pragma once

#include "editor/data/keys.h"
#include "editor/globals/database_facts.h"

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
};

} // namespace editor
