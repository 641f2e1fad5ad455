// What the adapters and commands call on the open database; the editor's database implements it.
#pragma once

#include "editor/data/keys.h"
#include "editor/globals/database_facts.h"
#include "editor/validate/validation_result.h"

#include "platform/com/guid.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform::oledb {
struct IDBInitialize;
}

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
class VVehicleAd;
class VEnvVarAd;
class VObjectValueTableAd;
class VNodeGroupAd;
class VSignalGroupAd;
class VControlUnitGroupAd;
class VControlUnitGroupControlUnitAd;
class VSignalGroupSignalAd;
class VSignalGroupSignalGroupAd;
class VGatewaySignalAd;
class VVTEntryAd;
class VMultiplexExtAd;
class VVirtMessageSignalAd;
class VVirtNodeRxSignalAd;
class VControlUnitEnvVarAd;
class VDbInfoAd;
class VSgbRowsetNodeRxSig;
class VSgbRowsetNodeTxSig;
template <typename Rowset, int N> class VNodeSigAd;
using VNodeRxSigAd = VNodeSigAd<VSgbRowsetNodeRxSig, 33>;
using VNodeTxSigAd = VNodeSigAd<VSgbRowsetNodeTxSig, 34>;
class VSgbSession;
template <typename Ad> class VSgbDataAdList;

/// Which provider serves a database file and where the file is.
struct VSgbDataSourceDesc
{
    platform::com::CLSID clsid;
    platform::com::Variant dataSourceName; ///< a BSTR: the file's full path
    platform::com::Variant second;
};

/// The provider type of a file extension (compared without regard to case): 1 ".dbc", 2 ".zod" and
/// ".mdb", 3 ".xml", 4 ".dbf"; 0 for any other.
int DataSourceTypeOfExtension(const std::string& extension);
/// The ProgID of a provider type (empty for 0).
const char16_t* DataSourceProgId(int type);
/// The description of a file by its extension: the class from the type's ProgID (all zero when the
/// provider is not registered) and the path.
VSgbDataSourceDesc DescribeDataSource(const std::string& path);
/// The database's name, which names its own INI section of table names: the file name of the data
/// source's path without its extension.
std::string DatabaseNameOfPath(const std::string& path);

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
    VSgbDatabase();
    VSgbDatabase(const VSgbDatabase&) = delete;
    VSgbDatabase& operator=(const VSgbDatabase&) = delete;
    /// Closes; every root must be gone afterwards.
    virtual ~VSgbDatabase();

    // Opening, saving, closing.

    /// Adopts an initialised data source and connects (not read-only).
    virtual VValidationResultSet OpenWithDataSource(platform::oledb::IDBInitialize* dataSource);
    /// Creates and initialises the provider of the description, then connects; 276 when that fails.
    virtual VValidationResultSet Open(const VSgbDataSourceDesc& description, bool readOnly);
    /// Closes and lets the data source go, keeping a description for the next Connect.
    virtual void Disconnect();
    /// Opens the session and reads every table: 0, 276 or 277.
    virtual VValidationResultSet Connect(bool readOnly);
    /// Writes the database through the provider's save interface; true also when the provider has none.
    /// A failing write throws platform::com::com_error.
    virtual bool Save();
    /// Writes the database to another file and makes that its file.
    virtual bool SaveAs(const std::string& path);
    /// Releases every adapter and root; the session and the data source stay.
    virtual void Close();

    /// The data source's DBPROP_DATASOURCENAME, empty when it cannot be read.
    std::string GetName() const;
    /// Whether a message identifier (with its format) repeats; shows result 140 when one does.
    bool HasDuplicateMessageIds() const;
    bool TablesRetrievedOk() const { return mTablesRetrievedOk; }
    bool HasExtMultiplexingData() const { return mHasExtMultiplexingData; }
    bool HasLargeMultiplexorValues() const { return mHasLargeMultiplexorValues; }
    bool HasEnvVars() const { return mHasEnvVars; }
    VSgbSession& GetSession() { return *mSigbaseSession; }
    platform::oledb::IDBInitialize* GetDataSource() const { return mDataSource.get(); }
    /// The pending description kept by Disconnect, or null.
    const VSgbDataSourceDesc* GetPendingDataSourceDesc() const { return mPendingDataSourceDesc.get(); }

    /// The text naming the users of each value table ("Message::Signal" joined by ", ").
    const std::map<std::int32_t, std::string>& GetValueTableUsageTexts() const { return mValueTableUsageTexts; }
    void BuildValueTableUsageTexts();
    /// Links the multiplexing extensions into their message signals (once), and undoes that.
    void LinkMultiplexExtensions();
    void UnlinkMultiplexExtensions();

    // The table-present flags, in the order of the logical tables.
    bool& HasAttrDefTable() { return mTablePresent[0]; }
    bool& HasAttrValTable() { return mTablePresent[1]; }
    bool& HasAttrRelValTable() { return mTablePresent[2]; }
    bool& HasEnvVarTable() { return mTablePresent[3]; }
    bool& HasValueTableTable() { return mTablePresent[4]; }
    bool& HasValueDescriptionTable() { return mTablePresent[5]; }
    bool& HasObjectValueTableTable() { return mTablePresent[6]; }
    bool& HasControlUnitTable() { return mTablePresent[7]; }
    bool& HasControlUnitEnvVarTable() { return mTablePresent[8]; }
    bool& HasControlUnitNodeTable() { return mTablePresent[9]; }
    bool& HasMessageTable() { return mTablePresent[10]; }
    bool& HasMessageSignalTable() { return mTablePresent[11]; }
    bool& HasNetworkTable() { return mTablePresent[12]; }
    bool& HasNetworkNodeTable() { return mTablePresent[13]; }
    bool& HasNodeTable() { return mTablePresent[14]; }
    bool& HasNodeTxSigTableFlag() { return mTablePresent[15]; }
    bool& HasNodeRxSigTableFlag() { return mTablePresent[16]; }
    bool& HasNodeRxSignalTable() { return mTablePresent[17]; }
    bool& HasNodeTxMsgTable() { return mTablePresent[18]; }
    bool& HasSignalTable() { return mTablePresent[19]; }
    bool& HasVehicleTable() { return mTablePresent[20]; }
    bool& HasVehicleNetworkTable() { return mTablePresent[21]; }
    bool& HasVehicleControlUnitTable() { return mTablePresent[22]; }
    bool& HasVersionInfoTable() { return mTablePresent[23]; }
    bool& HasGroupTable() { return mTablePresent[24]; }
    bool& HasGroupObjectTable() { return mTablePresent[25]; }
    bool& HasDbInfoTable() { return mTablePresent[26]; }
    bool& HasGatewaySignalTable() { return mTablePresent[27]; }
    bool& HasVTEntryTable() { return mTablePresent[28]; }
    bool& HasMultiplexExtTable() { return mTablePresent[29]; }

    // Lookups by key (the keyed lists) and by object type.
    VAttrDefAd* FindAttrDefByKey(const VSgbKey& key) const;
    VControlUnitAd* FindControlUnitByKey(const VSgbKey& key) const;
    VControlUnitGroupAd* FindControlUnitGroupByKey(const VSgbKey& key) const;
    VEnvVarAd* FindEnvVarByKey(const VSgbKey& key) const;
    VMessageAd* FindMessageByKey(const VSgbKey& key) const;
    VNetworkAd* FindNetworkByKey(const VSgbKey& key) const;
    VNodeAd* FindNodeByKey(const VSgbKey& key) const;
    VNodeGroupAd* FindNodeGroupByKey(const VSgbKey& key) const;
    VSignalAd* FindSignalByKey(const VSgbKey& key) const;
    VSignalGroupAd* FindSignalGroupByKey(const VSgbKey& key) const;
    VVehicleAd* FindVehicleByKey(const VSgbKey& key) const;
    VValueTableAd* FindValueTable(const VSgbKey& key) const;
    /// The object of that type with those keys (unused keys ignored); an unhandled type is an assertion.
    VDataAdRoot* FindObject(int type, const VSgbKey& key1, const VSgbKey& key2, const VSgbKey& key3) const;
    VDataAdRoot* FindObjectByKey(int type, const VSgbKey& key) const;
    /// Appends every adapter of the type's list; -1 appends nothing, an unhandled type is an assertion.
    std::vector<VDataAdRoot*>& CollectObjectsOfType(int type, std::vector<VDataAdRoot*>& list) const;

    // The lists of the tables (36.110 order).
    VSgbDataAdList<VVehicleAd>& GetVehicleList() { return *mVehicles; }
    VSgbDataAdList<VNetworkAd>& GetNetworkList() { return *mNetworks; }
    VSgbDataAdList<VControlUnitAd>& GetControlUnitList() { return *mControlUnits; }
    VSgbDataAdList<VNodeAd>& GetNodeList() { return *mNodes; }
    VSgbDataAdList<VMessageAd>& GetMessageList() { return *mMessages; }
    VSgbDataAdList<VSignalAd>& GetSignalList() { return *mSignals; }
    VSgbDataAdList<VMessageSignalAd>& GetMessageSignalList() { return *mMessageSignals; }
    VSgbDataAdList<VNodeRxSignalAd>& GetNodeRxSignalList() { return *mNodeRxSignals; }
    VSgbDataAdList<VNodeRxSignalAd>& GetNodeRxSignalSubObjList() { return *mNodeRxSignalSubObjList; }
    VSgbDataAdList<VNodeTxMsgAd>& GetNodeTxMsgList() { return *mNodeTxMsgs; }
    VSgbDataAdList<VNetworkNodeAd>& GetNetworkNodeList() { return *mNetworkNodes; }
    VSgbDataAdList<VControlUnitNodeAd>& GetControlUnitNodeList() { return *mControlUnitNodes; }
    VSgbDataAdList<VControlUnitEnvVarAd>& GetControlUnitEnvVarList() { return *mControlUnitEnvVars; }
    VSgbDataAdList<VAttrDefAd>& GetAttrDefList() { return *mAttrDefs; }
    VSgbDataAdList<VAttrValAd>& GetAttrValList() { return *mAttrVals; }
    VSgbDataAdList<VEnvVarAd>& GetEnvVarList() { return *mEnvVars; }
    VSgbDataAdList<VValueTableAd>& GetValueTableList() { return *mValueTables; }
    VSgbDataAdList<VValueDescriptionAd>& GetValueDescriptionList() { return *mValueDescriptions; }
    VSgbDataAdList<VObjectValueTableAd>& GetObjectValueTableList() { return *mObjectValueTables; }
    VSgbDataAdList<VVehicleNetworkAd>& GetVehicleNetworkList() { return *mVehicleNetworks; }
    VSgbDataAdList<VVehicleControlUnitAd>& GetVehicleControlUnitList() { return *mVehicleControlUnits; }
    VSgbDataAdList<VNodeRxSigAd>& GetNodeRxSigList() { return *mNodeRxSigs; }
    VSgbDataAdList<VNodeTxSigAd>& GetNodeTxSigList() { return *mNodeTxSigs; }
    VSgbDataAdList<VMultiplexExtAd>& GetMultiplexExtList() { return *mMultiplexExtensions; }
    VSgbDataAdList<VGatewaySignalAd>& GetGatewaySignalList() { return *mGatewaySignals; }
    VSgbDataAdList<VVTEntryAd>& GetVTEntryList() { return *mVTEntries; }
    VSgbDataAdList<VDbInfoAd>& GetDbInfoList() { return *mDbInfos; }
    /// The database-information row read, or null.
    VDbInfoAd* GetDbInfoAd() const;

    VDataAdRoot* GetDatabaseRoot() const;
    VDataAdRoot* GetAttrDefsRoot() const;
    VDataAdRoot* GetNetworksRoot() const;
    VDataAdRoot* GetMessagesRoot() const;
    VDataAdRoot* GetSignalsRoot() const;
    VDataAdRoot* GetNodesRoot() const;
    /// Whether any root is still held.
    bool HasRoots() const;

    /// The attribute definitions that apply to the object type, in the order of the definition list.
    /// The database keeps the references.
    virtual std::vector<VAttrDefAd*> CollectAttrDefsOfObjectType(int objectType) const;
    /// The value of a definition for an object (the match compares the DB_IDs only), or null.
    virtual VAttrValAd* FindAttributeValue(const VSgbKey& object, const VSgbKey& attrDef,
        const VSgbKey& optId1, const VSgbKey& optId2) const;
    /// Copies rhs's values into lhs's row and writes the row; key columns only when setPrimaryKeys.
    /// A code below 120 is success.
    virtual VValidationResult AssignDataAdImp(VDataAdRoot& lhs, const VDataAdRoot& rhs, bool setPrimaryKeys);
    /// The attribute-definition form: also moves the definition's values when its object type changes.
    virtual VValidationResultSet AssignAttrDefImp(
        VDataAdRoot& lhs, const VDataAdRoot& rhs, bool setPrimaryKeys);
    /// The file bytes stored with a File attribute's value row; a row without stored bytes fails the
    /// database's assertion.
    virtual std::string ReadAttributeFile(const VAttrValAd& value);
    /// Replaces the file bytes stored with the value's row.
    virtual void WriteAttributeFile(const VAttrValAd& value, const std::string& bytes);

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
    virtual std::vector<VNetworkAd*> GetNetworkAds() const;
    virtual std::vector<VMessageAd*> GetMessageAds() const;
    /// The message of each node-transmits-message relation of the nodes on the network, in list order
    /// (a message sent by two nodes is listed twice).
    virtual std::vector<VMessageAd*> GetNetworkTxMessages(const VNetworkAd& /*network*/) const { return {}; }
    /// Whether a vehicle-network relation names the network.
    virtual bool IsNetworkInVehicle(const VNetworkAd& /*network*/) const { return false; }
    /// Whether the network protocol can be edited (attribute or writable column).
    virtual bool IsProtocolEditable() const { return true; }
    /// The node adapter with the key, or null.
    virtual VDataAdRoot* FindNodeAd(const VSgbKey& key) const;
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
    virtual bool IsExtMultiplexingInUse() const;
    virtual void LinkMultiplexExt();
    virtual void MarkMultiplexLinksStale() { }
    /// Whether multiplexor values above 32767 are allowed without asking (held per database).
    virtual bool AllowsLargeMultiplexorValues() const { return mHasLargeMultiplexorValues; }
    virtual void AllowLargeMultiplexorValues() { }

    // The lists of the tables the node, relation, group, value-table and vehicle adapters walk, in
    // reading order (the database keeps the references). A database without a table answers none.
    virtual std::vector<VNodeAd*> GetNodeAds() const;
    virtual std::vector<VControlUnitAd*> GetControlUnitAds() const;
    virtual std::vector<VNetworkNodeAd*> GetNetworkNodeAds() const;
    virtual std::vector<VControlUnitNodeAd*> GetControlUnitNodeAds() const;
    virtual std::vector<VNodeTxMsgAd*> GetNodeTxMsgAds() const;
    /// The node-receives-signal relations, base objects and per-transmitter sub-objects.
    virtual std::vector<VNodeRxSignalAd*> GetNodeRxSignalAds() const;
    virtual std::vector<VValueTableAd*> GetValueTableAds() const;
    virtual std::vector<VValueDescriptionAd*> GetValueDescriptionAds() const;
    virtual std::vector<VVehicleNetworkAd*> GetVehicleNetworkAds() const;
    virtual std::vector<VVehicleControlUnitAd*> GetVehicleControlUnitAds() const;
    virtual std::vector<VNetworkNodeGroupAd*> GetNetworkNodeGroupAds() const { return {}; }
    virtual std::vector<VNodeGroupNodeAd*> GetNodeGroupNodeAds() const { return {}; }
    virtual std::vector<VVehicleControlUnitGroupAd*> GetVehicleControlUnitGroupAds() const { return {}; }
    virtual std::vector<VMessageSignalGroupAd*> GetMessageSignalGroupAds() const { return {}; }
    virtual std::vector<VSignalSubsignalAd*> GetSignalSubsignalAds() const { return {}; }
    /// The message signal of a message key and a signal key, or null.
    virtual VMessageSignalAd* FindItem(const VSgbKey& message, const VSgbKey& signal) const;
    /// "Message::Signal" of each mapping whose signal uses the value table, joined by ", ".
    virtual std::string GetValueTableUsage(DB_ID valueTable) const;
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

    bool ProviderCanSave() const override { return mProviderCanSave; }
    bool HasRelationAttributes() const override { return mTablePresent[2]; }

private:
    /// One reader per table, in the order of retrieval; false when the table could not be read.
    VValidationResultSet RetrieveTables();
    void CreateRoots();
    void ReleaseRoots();
    bool RetrieveDbInfo();
    bool RetrieveAttrDefs();
    bool RetrieveAttrValues(bool relations);
    bool RetrieveAttrValues2();
    bool RetrieveAttrRelValues();
    bool RetrieveVehicles();
    bool RetrieveNetworks();
    bool RetrieveControlUnits();
    bool RetrieveNodes();
    bool RetrieveMessages();
    bool RetrieveSignals();
    bool RetrieveEnvVars();
    bool RetrieveValueTables();
    bool RetrieveValueDescriptions();
    bool RetrieveObjectValueTables();
    bool RetrieveVehicleNetworks();
    bool RetrieveVehicleControlUnits();
    bool RetrieveNetworkNodes();
    bool RetrieveMessageSignals();
    bool RetrieveNodeRxSignals();
    bool RetrieveNodeRxSigs();
    bool RetrieveNodeTxSigs();
    bool RetrieveNodeTxMsgs();
    bool RetrieveControlUnitNodes();
    bool RetrieveControlUnitEnvVars();
    bool RetrieveGatewaySignals();
    bool RetrieveVTEntries();
    bool RetrieveMultiplexExtensions();
    /// The message signal of (message id, signal id) while the tables are read.
    VMessageSignalAd* LookupMessageSignalByIds(DB_ID message, DB_ID signal) const;

    std::map<std::int32_t, std::string> mValueTableUsageTexts;
    bool mProviderCanSave = true;
    std::unique_ptr<VSgbSession> mSigbaseSession;
    platform::com::ComPtr<platform::oledb::IDBInitialize> mDataSource;
    VDataAdRoot* mAttrDefsRoot = nullptr;
    VDataAdRoot* mEnvVarsRoot = nullptr;
    VDataAdRoot* mValueTablesRoot = nullptr;
    VDataAdRoot* mDatabaseRoot = nullptr;
    VDataAdRoot* mVehiclesRoot = nullptr;
    VDataAdRoot* mNetworksRoot = nullptr;
    VDataAdRoot* mControlUnitsRoot = nullptr;
    VDataAdRoot* mNodesRoot = nullptr;
    VDataAdRoot* mMessagesRoot = nullptr;
    VDataAdRoot* mSignalsRoot = nullptr;
    VDataAdRoot* mControlUnitGroupsRoot = nullptr;
    VDataAdRoot* mNodeGroupsRoot = nullptr;
    // The adapter lists in their member order (held by pointer so this header needs no adapter class).
    std::unique_ptr<VSgbDataAdList<VVehicleAd>> mVehicles;
    std::unique_ptr<VSgbDataAdList<VVehicleNetworkAd>> mVehicleNetworks;
    std::unique_ptr<VSgbDataAdList<VVehicleControlUnitAd>> mVehicleControlUnits;
    std::unique_ptr<VSgbDataAdList<VNetworkAd>> mNetworks;
    std::unique_ptr<VSgbDataAdList<VControlUnitAd>> mControlUnits;
    std::unique_ptr<VSgbDataAdList<VControlUnitEnvVarAd>> mControlUnitEnvVars;
    std::unique_ptr<VSgbDataAdList<VControlUnitNodeAd>> mControlUnitNodes;
    std::unique_ptr<VSgbDataAdList<VNodeAd>> mNodes;
    std::unique_ptr<VSgbDataAdList<VNodeTxSigAd>> mNodeTxSigs;
    std::unique_ptr<VSgbDataAdList<VNodeRxSigAd>> mNodeRxSigs;
    std::unique_ptr<VSgbDataAdList<VMessageAd>> mMessages;
    std::unique_ptr<VSgbDataAdList<VSignalAd>> mSignals;
    std::unique_ptr<VSgbDataAdList<VNetworkNodeAd>> mNetworkNodes;
    std::unique_ptr<VSgbDataAdList<VNodeRxSignalAd>> mNodeRxSignals;
    std::unique_ptr<VSgbDataAdList<VNodeRxSignalAd>> mNodeRxSignalSubObjList;
    std::unique_ptr<VSgbDataAdList<VVirtNodeRxSignalAd>> mVirtNodeRxSignals;
    std::unique_ptr<VSgbDataAdList<VNodeTxMsgAd>> mNodeTxMsgs;
    std::unique_ptr<VSgbDataAdList<VMessageSignalAd>> mMessageSignals;
    std::unique_ptr<VSgbDataAdList<VVirtMessageSignalAd>> mVirtMessageSignals;
    std::map<VVirtMessageSignalAd*, VDataAdRoot*> mMessageSignalProxies;
    std::unique_ptr<VSgbDataAdList<VAttrDefAd>> mAttrDefs;
    std::unique_ptr<VSgbDataAdList<VAttrValAd>> mAttrVals;
    std::unique_ptr<VSgbDataAdList<VEnvVarAd>> mEnvVars;
    std::unique_ptr<VSgbDataAdList<VValueTableAd>> mValueTables;
    std::unique_ptr<VSgbDataAdList<VValueDescriptionAd>> mValueDescriptions;
    std::unique_ptr<VSgbDataAdList<VObjectValueTableAd>> mObjectValueTables;
    std::unique_ptr<VSgbDataAdList<VControlUnitGroupAd>> mControlUnitGroups;
    std::unique_ptr<VSgbDataAdList<VControlUnitGroupControlUnitAd>> mControlUnitGroupControlUnits;
    std::unique_ptr<VSgbDataAdList<VVehicleControlUnitGroupAd>> mVehicleControlUnitGroups;
    std::unique_ptr<VSgbDataAdList<VNodeGroupAd>> mNodeGroups;
    std::unique_ptr<VSgbDataAdList<VNodeGroupNodeAd>> mNodeGroupNodes;
    std::unique_ptr<VSgbDataAdList<VNetworkNodeGroupAd>> mNetworkNodeGroups;
    std::unique_ptr<VSgbDataAdList<VSignalGroupAd>> mSignalGroups;
    std::unique_ptr<VSgbDataAdList<VSignalGroupSignalAd>> mSignalGroupSignals;
    std::unique_ptr<VSgbDataAdList<VMessageSignalGroupAd>> mMessageSignalGroups;
    std::unique_ptr<VSgbDataAdList<VSignalGroupSignalGroupAd>> mSignalGroupSignalGroups;
    std::unique_ptr<VSgbDataAdList<VDbInfoAd>> mDbInfos;
    std::unique_ptr<VSgbDataAdList<VSignalSubsignalAd>> mSignalSubsignals;
    std::unique_ptr<VSgbDataAdList<VGatewaySignalAd>> mGatewaySignals;
    std::unique_ptr<VSgbDataAdList<VVTEntryAd>> mVTEntries;
    std::unique_ptr<VSgbDataAdList<VMultiplexExtAd>> mMultiplexExtensions;
    std::array<bool, 30> mTablePresent {};
    std::unique_ptr<VSgbDataSourceDesc> mPendingDataSourceDesc;
    bool mTablesRetrievedOk = false;
    bool mHasExtMultiplexingData = false;
    bool mHasLargeMultiplexorValues = false;
    bool mMultiplexExtLinked = false;
    bool mHasEnvVars = false;
    /// (message id, signal id) -> message signal while the tables are read.
    std::map<std::pair<DB_ID, DB_ID>, VMessageSignalAd*> mMessageSignalIndex;
    /// Definitions left out for their object type while the tables are read.
    std::set<DB_ID> mSkippedAttrDefs;
    /// A table failed between rows while the tables were read.
    bool mReadFailed = false;
};

} // namespace editor
