// What the adapters and commands call on the open database; the editor's database implements it.
#pragma once

#include "editor/data/flat_map.h"
#include "editor/data/keys.h"
#include "editor/globals/database_facts.h"
#include "editor/validate/validation_result.h"

#include "platform/com/guid.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::oledb {
struct IDBInitialize;
}

namespace editor {
namespace lookup {
struct DatabaseLookups;
}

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
class VSgbFilter;
class VSgbAttribute;
class VSgbVersionInfoMixin;
class VSgbRowsetAttrVal;
class VSgbRowsetBase;
class VSgbRowsetGroupObject;
class VVersionInfoRowsetOverTable;
template <typename Ad> class VSgbDataAdList;
struct VSgbGatewayRoute;
struct VSgbGatewaySignalCandidate;

/// Which provider serves a database file and where the file is.
struct VSgbDataSourceDesc
{
    platform::com::CLSID clsid;
    platform::com::Variant dataSourceName; ///< a BSTR: the file's full path
    platform::com::Variant second;

    /// The provider by the path's extension (".dbc" and the other files of the family; any other, or
    /// none, the ZOD provider) and the path as the data source name; false with a message when the
    /// provider is not registered.
    bool InitFromFilePath(const std::string& path);
    /// The class of the first provider of the kind; false with a message when no provider has the kind
    /// (33251) or it is not registered (33250 naming the extension).
    bool SetProviderKind(int kind);
    /// The provider and data source last used for the path (section "MRU_<path>" of the editor's
    /// profile); false when none is remembered, with a message (33252) when its ProgID is unknown.
    bool ReadFromProfile(const std::string& path);
};

/// The provider kind of an extension with its dot (compared without regard to case), 0 for none.
int ProviderKindFromExtension(const std::string& extension);
/// The kind of the provider with that class, 0 for none.
int ProviderKindFromClsid(const platform::com::CLSID& clsid);
/// The extension of the first provider of the kind (".zod" for 2), empty for an unknown kind.
std::string DefaultExtensionOfKind(int kind);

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
    /// The object comes back as it was deleted (an Undo): checks that only guard new objects are left out.
    bool restoring = false;
    /// An object of the same kind (of any database) whose values the new row takes before its insert:
    /// the row is then what an assignment of it right after the create would have written, in one
    /// write. Attribute definitions take no values this way.
    const VDataAdRoot* values = nullptr;
};

class VSgbDatabase : public VSgbDatabaseFacts
{
public:
    VSgbDatabase();
    VSgbDatabase(const VSgbDatabase&) = delete;
    VSgbDatabase& operator=(const VSgbDatabase&) = delete;
    /// Closes; every root must be gone afterwards.
    virtual ~VSgbDatabase();
    /// Unique to this database in the process: another one opened later at the same address has
    /// another.
    std::uint64_t Serial() const { return mSerial; }

    // Opening, saving, closing.

    /// Adopts an initialised data source and connects (not read-only).
    virtual VValidationResultSet OpenWithDataSource(platform::oledb::IDBInitialize* dataSource);
    /// Creates and initialises the provider of the description, then connects; 276 when that fails.
    virtual VValidationResultSet Open(const VSgbDataSourceDesc& description, bool readOnly);
    /// Closes and lets the data source go, keeping a description for the next Connect; a database
    /// without a data source keeps the description it has.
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

    /// Whether a control-unit/node relation names the node (key value and status).
    bool IsNodeInControlUnit(const VNodeAd& node) const;
    /// Whether a node group of the network holds the object (keys by value and status).
    bool IsNodeInNetworkNodeGroup(const VNetworkAd& network, const VDataAdRoot& object) const;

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
    /// The open reads the node reception rows but makes their adapters when someone first asks for
    /// them: through these lists, a node's or a mapping's receptions. Makes them now; a second call
    /// does nothing.
    void MakePendingReceptions() const
    {
        if (mPendingReceptions) [[unlikely]]
            MakeReceptionsNow();
    }
    /// Whether receptions read at the open still wait to be made.
    bool HasPendingReceptions() const { return mPendingReceptions != nullptr; }
    /// The receptions read at the open that still wait to be made, visited in the order the lists
    /// will hold them without making them: visit(node, mapping, baseObject) for each, until it answers
    /// false. Answers how many were visited, or nothing when none wait (the lists hold them then).
    std::optional<std::size_t> VisitPendingReceptions(
        const std::function<bool(VNodeAd& node, VMessageSignalAd& mapping, bool baseObject)>& visit) const;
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
    /// Copies rhs's values into lhs's row and writes the row; key columns only when setPrimaryKeys
    /// (AssignDataAd of their class; 282 for a virtual object). A code below 120 is success.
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
    virtual VAttrDefAd* FindAttrDef(const std::string& name, int objectType, int valueType) const;
    /// A new value row of the definition for the object with the definition's default, on the value
    /// table's rowset; not yet in the table or the lists (the document's assignment stores it). Null
    /// when the database has no table for the object's values.
    virtual VAttrValAd* CreateAttributeValue(VDataAdRoot& object, VAttrDefAd& definition);
    virtual std::vector<VNetworkAd*> GetNetworkAds() const;
    virtual std::vector<VMessageAd*> GetMessageAds() const;
    /// The message of each node-transmits-message relation of the nodes on the network, in list order
    /// (a message sent by two nodes is listed twice).
    virtual std::vector<VMessageAd*> GetNetworkTxMessages(const VNetworkAd& network) const;
    /// Whether a vehicle-network relation names the network.
    virtual bool IsNetworkInVehicle(const VNetworkAd& network) const;
    /// Whether the network protocol can be edited (attribute or writable column).
    virtual bool IsProtocolEditable() const { return true; }
    /// The node adapter with the key, or null.
    virtual VDataAdRoot* FindNodeAd(const VSgbKey& key) const;
    /// Whether messages carry a transmission type (attribute or column).
    virtual bool HasMessageTxType() const { return true; }
    /// Whether some node receives a signal of the message in it (base receptions only).
    virtual bool IsMessageReceived(const VMessageAd& message) const;
    /// Whether a node-transmits-message relation names the message.
    virtual bool IsMessageTransmitted(const VMessageAd& message) const;
    /// Whether a node receives the message signal.
    virtual bool IsMessageSignalReceived(const VMessageSignalAd& messageSignal) const;
    /// The raw values of the first value table linked to the signal; false when none is linked.
    virtual bool GetLinkedValueTable(const VSignalAd& signal, std::vector<long long>& rawValues) const;
    /// Whether some packet signal holds the signal as a subsignal.
    virtual bool IsSubsignal(const VSignalAd& signal) const;
    /// The direct node-signal tables (receive and transmit) and their rows naming a signal.
    virtual bool HasNodeRxSigTable() const { return mTablePresent[16]; }
    virtual bool HasNodeTxSigTable() const { return mTablePresent[15]; }
    virtual bool IsSignalReceivedDirectly(const VSignalAd& signal) const
    {
        return IsSignalReceivedByNode(signal);
    }
    virtual bool IsSignalTransmittedDirectly(const VSignalAd& signal) const
    {
        return IsSignalTransmittedByNode(signal);
    }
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
    virtual std::vector<VNetworkNodeGroupAd*> GetNetworkNodeGroupAds() const;
    virtual std::vector<VNodeGroupNodeAd*> GetNodeGroupNodeAds() const;
    virtual std::vector<VVehicleControlUnitGroupAd*> GetVehicleControlUnitGroupAds() const;
    virtual std::vector<VMessageSignalGroupAd*> GetMessageSignalGroupAds() const;
    virtual std::vector<VSignalSubsignalAd*> GetSignalSubsignalAds() const;
    /// The message signal of a message key and a signal key, or null.
    virtual VMessageSignalAd* FindItem(const VSgbKey& message, const VSgbKey& signal) const;
    /// "Message::Signal" of each mapping whose signal uses the value table, joined by ", ".
    virtual std::string GetValueTableUsage(DB_ID valueTable) const;
    /// Whether the provider reports the value-table name column writable.
    virtual bool IsValueTableNameWritable() const { return true; }
    /// The version-information table's rowset, or null when the database has no such table.
    virtual VSgbVersionInfoRowset* GetVersionInfoRowset() const;

    // The per-table operations of the create, copy and delete commands. A database that cannot make
    // the change answers 282 and leaves the new-object pointer null.

    /// Creates the object of the request's table (a default row, or a relation between its parts),
    /// keeps it in the table's list and hands it back through newObject: the summary of the typed
    /// creation's set.
    virtual VValidationResult CreateDataAdImp(const VSgbCreateRequest& request, VDataAdRoot*& newObject);
    /// Writes a copy of the source as a new object (new name, new row) and hands it back: the summary
    /// of the typed copy of its class; 282 for an object that has no copy.
    virtual VValidationResult CopyDataAdImp(const VDataAdRoot& source, VDataAdRoot*& newObject);
    /// Deletes the object's row, then undoes its links and takes it off its list (DeleteDataAd of its
    /// class); 282 for a virtual object.
    virtual VValidationResult DeleteDataAdImp(VDataAdRoot& object);
    /// Deletes a node-receives-signal relation for one transmitting node (null: the base object).
    virtual VValidationResult DeleteDataAdImp(VNodeRxSignalAd& relation, VNodeAd* txNode);
    /// The live object of the copy's class whose key columns are the copy's, or null.
    virtual VDataAdRoot* FindLiveObject(const VDataAdRoot& copy) const;
    /// A row with the key columns of the given one and new values in the others: all that finds its
    /// object again.
    template <typename Ad, typename Row> static Row KeyColumnsOf(const Row& row);
    /// Whether the key columns of two rows of the adapter class's table are equal.
    template <typename Ad, typename Row> static bool SameKeyColumns(const Row& a, const Row& b);
    /// The live object of the object type that same accepts, or null: the first of the database's own
    /// list that ownList searches.
    virtual VDataAdRoot* FindLiveRow(int objectType, const std::function<bool(const VDataAdRoot&)>& same,
        const std::function<VDataAdRoot*()>& ownList) const;

    // The virtual entries of packet signals, kept after mappings, receptions and subsignals change.
    virtual void AddVirtualMessageSignals(VMessageAd& message, VSignalAd& signal)
    {
        CreateVirtualMessageSignals(message, signal);
    }
    virtual void AddVirtualNodeRxSignals(VNodeAd& node, VMessageSignalAd& messageSignal)
    {
        CreateVirtualNodeRxSignals(node, messageSignal);
    }
    virtual void RemoveVirtualMessageSignals(VMessageSignalAd& messageSignal)
    {
        DeleteVirtualMessageSignalsOf(messageSignal);
    }
    virtual void RemoveVirtualNodeRxSignals(VNodeAd& node, VMessageSignalAd& messageSignal)
    {
        DeleteVirtualNodeRxSignals(node, messageSignal);
    }
    virtual void AddSubsignalMessageSignals(VSignalAd& packetSignal, VSignalAd& subSignal);
    virtual void AddSubsignalNodeRxSignals(VSignalAd& packetSignal, VSignalAd& subSignal);
    virtual void RemoveSubsignalMessageSignals(VSignalSubsignalAd& link);
    virtual void RemoveSubsignalNodeRxSignals(VSignalSubsignalAd& link);

    // Row writes. Each goes through the table's rowset and answers a validation result; a failed
    // write shows the provider's error records and leaves the table as it was.

    /// Inserts the adapter's row as it stands: empty on success, else 274 (kind, name) followed by the
    /// adapter's own validation. The adapter and the lists stay as they were.
    template <typename Ad> VValidationResultSet InsertDataAdImp(Ad& dataAd);
    /// Finds lhs's row by lhs's key, writes rhs's columns (the key columns only with setPrimaryKeys)
    /// and reads the row back into lhs: 0, or 273 (kind, name) with lhs's row record unchanged.
    template <typename Ad> VValidationResult AssignRow(Ad& lhs, const Ad& rhs, bool setPrimaryKeys = true);
    /// AssignRow with what the kind keeps in step (message-signal start bits of a signal whose byte
    /// order changes, control-unit names of a node, attributes of a definition whose object type
    /// changes, virtual message signals of a message): the row first, its dependents after it; a
    /// dependent that cannot be written puts back what was written and answers its failure.
    template <typename Ad> VValidationResult AssignDataAd(Ad& lhs, const Ad& rhs, bool setPrimaryKeys = true);
    /// Deletes the adapter's row: 0, or 275 (kind, name). The adapter and its list stay.
    template <typename Ad> VValidationResult RemoveDataAdImp(Ad& dataAd);
    /// RemoveDataAdImp, then (below 120) takes the adapter off its list, releasing the list's
    /// reference; a failure leaves it listed with its references.
    template <typename Ad> VValidationResult EraseDataAdImp(Ad& dataAd);
    /// EraseDataAdImp that undoes the object's links to other adapters once its row is gone (a failed
    /// delete leaves them).
    template <typename Ad> VValidationResult DeleteDataAd(Ad& dataAd);

    // Creating objects: each answers the set of the insertion (Info_Ok with newDataAd, the list's
    // object, set), or the missing table's code with newDataAd null and nothing changed.

    VValidationResultSet CreateDataAdImp(VAttrDefAd*& newDataAd, int objectType = 8);
    VValidationResultSet CreateDataAdImp(VControlUnitAd*& newDataAd);
    VValidationResultSet CreateDataAdImp(VControlUnitGroupAd*& newDataAd);
    VValidationResultSet CreateDataAdImp(VEnvVarAd*& newDataAd);
    /// A message with the first free identifier.
    VValidationResultSet CreateDataAdImp(VMessageAd*& newDataAd);
    /// 213 also when the protocol cannot be written, unless the network is restored (its protocol is
    /// the one it had).
    VValidationResultSet CreateDataAdImp(VNetworkAd*& newDataAd, bool restoring = false);
    VValidationResultSet CreateDataAdImp(VNodeAd*& newDataAd);
    VValidationResultSet CreateDataAdImp(VNodeGroupAd*& newDataAd);
    VValidationResultSet CreateDataAdImp(VSignalAd*& newDataAd);
    VValidationResultSet CreateDataAdImp(VSignalGroupAd*& newDataAd);
    VValidationResultSet CreateDataAdImp(VValueTableAd*& newDataAd);
    VValidationResultSet CreateDataAdImp(VVehicleAd*& newDataAd);
    VValidationResultSet CreateDataAdImp(VControlUnitAd& unit, VEnvVarAd& envVar, VControlUnitEnvVarAd*& newDataAd);
    VValidationResultSet CreateDataAdImp(VControlUnitAd& unit, VNodeAd& node, VControlUnitNodeAd*& newDataAd);
    VValidationResultSet CreateDataAdImp(
        VControlUnitGroupAd& group, VControlUnitAd& unit, VControlUnitGroupControlUnitAd*& newDataAd);
    /// Start bit -1: the first free position (of the occupied list, or of the message's own signals).
    /// With doNotStore the adapter is made and handed over unlisted and unowned.
    VValidationResultSet CreateDataAdImp(VMessageAd& message, VSignalAd& signal, int startBit,
        VMessageSignalAd*& newDataAd, const std::vector<VMessageSignalAd*>* occupied = nullptr,
        bool doNotStore = false);
    VValidationResultSet CreateDataAdImp(
        VMessageAd& message, VSignalGroupAd& group, VMessageSignalGroupAd*& newDataAd);
    VValidationResultSet CreateDataAdImp(VMessageSignalAd& multiplexed, VMessageSignalAd& multiplexor,
        const std::string& valueRanges, VMultiplexExtAd*& newDataAd, bool doNotStore = false);
    VValidationResultSet CreateDataAdImp(VNetworkAd& network, VNodeAd& node, VNetworkNodeAd*& newDataAd);
    VValidationResultSet CreateDataAdImp(VNetworkAd& network, VNodeGroupAd& group, VNetworkNodeGroupAd*& newDataAd);
    VValidationResultSet CreateDataAdImp(VNodeAd& node, VMessageAd& message, VNodeTxMsgAd*& newDataAd);
    VValidationResultSet CreateDataAdImp(VNodeAd& node, VMessageSignalAd& messageSignal, VNodeRxSignalAd*& newDataAd);
    /// A per-transmitter reception: its base object (made when missing) gets the marker of
    /// receptions with transmitters; 216 without the table.
    VValidationResult CreateDataAdImp(
        VNodeAd& node, VMessageSignalAd& messageSignal, VNodeAd& txNode, VNodeRxSignalAd*& newDataAd);
    VValidationResultSet CreateDataAdImp(VNodeAd& txNode, VMessageSignalAd& messageSignal,
        VValueDescriptionAd& description, VNodeAd& rxNode, VVTEntryAd*& newDataAd, bool doNotStore = false);
    VValidationResultSet CreateDataAdImp(VNodeAd& node, VSignalAd& signal, VNodeRxSigAd*& newDataAd);
    VValidationResultSet CreateDataAdImp(VNodeAd& node, VSignalAd& signal, VNodeTxSigAd*& newDataAd);
    VValidationResultSet CreateDataAdImp(VNodeGroupAd& group, VNodeAd& node, VNodeGroupNodeAd*& newDataAd);
    /// A start bit the subsignal setter refuses leaves the row's initial one.
    VValidationResultSet CreateDataAdImp(VSignalAd& packetSignal, VSignalAd& subSignal, int startBit,
        VSignalSubsignalAd*& newDataAd, bool doNotStore = false);
    /// The parts in the order of VGatewaySignalAd::Parts.
    VValidationResultSet CreateDataAdImp(
        const std::array<VDataAdRoot*, 7>& parts, VGatewaySignalAd*& newDataAd, bool doNotStore = false);
    VValidationResultSet CreateDataAdImp(
        VSignalGroupAd& parent, VSignalGroupAd& child, VSignalGroupSignalGroupAd*& newDataAd);
    VValidationResultSet CreateDataAdImp(
        VSignalGroupAd& group, VMessageSignalAd& messageSignal, VSignalGroupSignalAd*& newDataAd);
    VValidationResultSet CreateDataAdImp(VVehicleAd& vehicle, VControlUnitAd& unit, VVehicleControlUnitAd*& newDataAd);
    VValidationResultSet CreateDataAdImp(
        VVehicleAd& vehicle, VControlUnitGroupAd& group, VVehicleControlUnitGroupAd*& newDataAd);
    VValidationResultSet CreateDataAdImp(VVehicleAd& vehicle, VNetworkAd& network, VVehicleNetworkAd*& newDataAd);
    /// A missing end after the insertion is a broken foreign key (message box, then the assertion).
    VValidationResultSet CreateDataAdImp(VDataAdRoot& object, VValueTableAd& valueTable, VObjectValueTableAd*& newDataAd);
    VValidationResultSet CreateDataAdImp(
        VValueTableAd& valueTable, std::int32_t value, const std::string& text, VValueDescriptionAd*& newDataAd);
    /// An attribute value checked against its definition (124, 197, 198, 187, 192; 280 for an unknown
    /// value type), stored in the table its object and definition need (81 without it) and attached
    /// to the object's attribute. An unknown definition or object is a broken foreign key.
    VValidationResultSet CreateDataAdImp(const VSgbKey& object, const VSgbKey& definition, double number,
        const std::string& text, VAttrValAd*& newDataAd, const VSgbKey& optKey1 = NoKey(),
        const VSgbKey& optKey2 = NoKey());
    /// A value of the definition's default for the object, not stored: the caller owns it.
    VValidationResultSet MakeDefaultAttrValAd(const VSgbKey& object, const VSgbKey& definition,
        VAttrValAd*& newDataAd, const VSgbKey& optKey1 = NoKey(), const VSgbKey& optKey2 = NoKey());

    // Copying a named object (copy.cpp): a new object of the kind named "<source>_Copy_<n>" (the first
    // name free in the kind's list) with every column of the source's row but its key and its name.
    // Relations, attribute values and version information are not copied. The answer: 279 when no
    // free name is left, the creation's set when it made nothing (a missing table), else the set of
    // the creation and the write, with newDataAd set. A refused name withdraws the new object and
    // answers the name's refusal. A message copied into a database with the node/transmitted-message
    // table loses its transmitter.

    VValidationResultSet CopyDataAdImp(const VAttrDefAd& source, VAttrDefAd*& newDataAd);
    VValidationResultSet CopyDataAdImp(const VControlUnitAd& source, VControlUnitAd*& newDataAd);
    VValidationResultSet CopyDataAdImp(const VControlUnitGroupAd& source, VControlUnitGroupAd*& newDataAd);
    VValidationResultSet CopyDataAdImp(const VEnvVarAd& source, VEnvVarAd*& newDataAd);
    VValidationResultSet CopyDataAdImp(const VMessageAd& source, VMessageAd*& newDataAd);
    VValidationResultSet CopyDataAdImp(const VNetworkAd& source, VNetworkAd*& newDataAd);
    VValidationResultSet CopyDataAdImp(const VNodeAd& source, VNodeAd*& newDataAd);
    VValidationResultSet CopyDataAdImp(const VNodeGroupAd& source, VNodeGroupAd*& newDataAd);
    VValidationResultSet CopyDataAdImp(const VSignalAd& source, VSignalAd*& newDataAd);
    VValidationResultSet CopyDataAdImp(const VSignalGroupAd& source, VSignalGroupAd*& newDataAd);
    VValidationResultSet CopyDataAdImp(const VValueTableAd& source, VValueTableAd*& newDataAd);
    VValidationResultSet CopyDataAdImp(const VVehicleAd& source, VVehicleAd*& newDataAd);

    /// Copies the attribute values of an object of another database onto the destination, an object
    /// of this database: for each definition of the object type in source (list order) that this
    /// database holds by key, the source's value for the keys becomes a new value row of this
    /// database's definition, and the destination gets the attribute (without a value when source has
    /// none). 81 without the value table, or a failed insertion's set, ends it; the values inserted
    /// before stay.
    VValidationResultSet CopyAttrValues(VSgbDatabase& source, std::int32_t objectType, const VSgbKey& object,
        const VSgbKey& optKey1, const VSgbKey& optKey2, VDataAdRoot& destination);
    /// CopyAttrValues with both further keys empty.
    VValidationResultSet CopyAttrValuesOfObject(
        VSgbDatabase& source, std::int32_t objectType, const VSgbKey& object, VDataAdRoot& destination);
    /// The values of a node/signal receive (33) or transmit (34) relation of source: the node's key and
    /// the signal's key.
    VValidationResultSet CopyAttrValuesOfNodeRxSig(
        VSgbDatabase& source, const VNodeRxSigAd& relation, VDataAdRoot& destination);
    VValidationResultSet CopyAttrValuesOfNodeTxSig(
        VSgbDatabase& source, const VNodeTxSigAd& relation, VDataAdRoot& destination);

    // Matching tables and counts (maintenance.cpp); the tables are filled, never emptied.

    /// An entry per comparison key of the messages (the first message of a key makes it) with the
    /// signals of the mappings of every message of that key, in list order.
    void CollectMessageSignalsByKey(std::map<std::string, std::vector<VSignalAd*>>& table) const;
    /// Signal key -> value-table key of the signals' value-table links; the value tables no link of
    /// any object type names.
    void CollectSignalValueTables(
        std::map<std::int32_t, std::int32_t>& signalTables, std::set<std::int32_t>& unreferenced) const;
    int CountAttrDefsOfObjectType(int objectType) const;
    int CountEnvVarsAccepted(const VSgbFilter& filter) const;
    std::size_t GetObjectValueTableCount() const;
    std::size_t GetValueDescriptionCount() const;
    std::size_t GetValueTableCount() const;

    /// Drops and adds again the key constraints of a Jet database through the provider's commands,
    /// then reads every table again (also when the provider makes no command): 0, or 282 when the
    /// command cannot be made or a statement fails (each failure shows its error dialog; the later
    /// statements still run).
    VValidationResultSet RebuildJetConstraints();

    // Emptying tables (maintenance.cpp): every row deleted through the provider, then the table's
    // adapter lists emptied. A table the provider lacks is a broken invariant.

    /// Deletes the row at the head of the table until none is left: S_OK, or the first failure (after
    /// the provider's error dialog); the rows deleted before stay deleted.
    platform::com::HRESULT EmptyTable(VSgbRowsetBase& aRowset);
    /// One table and its lists; false (traced, the lists unchanged) when a row cannot be deleted.
    bool EmptyTableVehicleNetwork();
    bool EmptyTableVehicleControlUnit();
    bool EmptyTableNetworkNode();
    bool EmptyTableNodeRxSignal();
    bool EmptyTableMessageSignal();
    bool EmptyTableSignal();
    bool EmptyTableMessage();
    bool EmptyTableNode();
    bool EmptyTableControlUnit();
    bool EmptyTableNetwork();
    bool EmptyTableVehicle();
    bool EmptyTableGatewaySignal();
    bool EmptyTableVTEntry();
    bool EmptyTableMultiplexExt();
    bool EmptyTableVersionInfo();
    /// The fourteen tables of objects and relations, relations first, stopping at the first failure;
    /// attribute definitions and values, variables, value tables, groups and the information row stay.
    bool EmptyObjectTables();

    // Transferring objects from another open database into this one (transfer.cpp). Per kind, the
    // source objects the filter accepts (and, where a kind takes both, the second filter too), in the
    // source's list order, become adapters of this database with the source's row, keys included;
    // relations find their ends here by the keys of the source's ends (a missing end is a broken
    // invariant). An empty selection answers Info_Ok without looking at the table; a missing table
    // answers the kind's code. The first refused row ends the kind (value descriptions and gateway
    // signals record it and go on); the rows inserted before stay. The answers of the attribute-value
    // copies are collected too. Nothing of the source changes.

    /// Every kind in an order in which relations find their ends. A message check of the source that
    /// finds an error (identifiers used twice, two multiplexors) adds 122 and transfers nothing.
    VValidationResultSet TransferFrom(VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter);
    /// Column_Index of each new definition is 0.
    VValidationResultSet TransferAttrDefs(VSgbDatabase& source, const VSgbFilter& filter);
    VValidationResultSet TransferEnvVars(VSgbDatabase& source, const VSgbFilter& filter);
    VValidationResultSet TransferValueTables(VSgbDatabase& source, const VSgbFilter& filter);
    /// Also remembers each transferred signal by the source signal's key.
    VValidationResultSet TransferSignals(VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter);
    VValidationResultSet TransferNodes(VSgbDatabase& source, const VSgbFilter& filter);
    /// A transmitter that did not come along gives way to the first transmitting node of the source's
    /// node/transmitted-message relations that did, or to none.
    VValidationResultSet TransferMessages(VSgbDatabase& source, const VSgbFilter& filter);
    /// The messages both filters accept.
    VValidationResultSet TransferMessages(VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter);
    VValidationResultSet TransferNetworks(VSgbDatabase& source, const VSgbFilter& filter);
    VValidationResultSet TransferVehicles(VSgbDatabase& source, const VSgbFilter& filter);
    VValidationResultSet TransferControlUnits(
        VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter);
    VValidationResultSet TransferMessageSignals(
        VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter);
    /// Base objects, then the receptions per transmitter whose transmitter is here, then base objects
    /// marked for transmitters of which none is here are marked without them.
    VValidationResultSet TransferNodeRxSignals(
        VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter);
    VValidationResultSet TransferNetworkNodes(VSgbDatabase& source, const VSgbFilter& filter);
    VValidationResultSet TransferVehicleNetworks(VSgbDatabase& source, const VSgbFilter& filter);
    /// A missing vehicle or control unit shows the foreign-key message before the assertion.
    VValidationResultSet TransferVehicleControlUnits(VSgbDatabase& source, const VSgbFilter& filter);
    VValidationResultSet TransferControlUnitEnvVars(
        VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter);
    VValidationResultSet TransferControlUnitNodes(
        VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter);
    VValidationResultSet TransferControlUnitGroups(
        VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter);
    VValidationResultSet TransferVehicleControlUnitGroups(
        VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter);
    VValidationResultSet TransferControlUnitGroupControlUnits(
        VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter);
    VValidationResultSet TransferNodeGroups(VSgbDatabase& source, const VSgbFilter& filter);
    VValidationResultSet TransferNetworkNodeGroups(VSgbDatabase& source, const VSgbFilter& filter);
    VValidationResultSet TransferNodeGroupNodes(VSgbDatabase& source, const VSgbFilter& filter);
    VValidationResultSet TransferSignalGroups(VSgbDatabase& source, const VSgbFilter& filter);
    VValidationResultSet TransferMessageSignalGroups(VSgbDatabase& source, const VSgbFilter& filter);
    VValidationResultSet TransferSignalGroupSignalGroups(VSgbDatabase& source, const VSgbFilter& filter);
    VValidationResultSet TransferSignalGroupSignals(
        VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter);
    VValidationResultSet TransferValueDescriptions(VSgbDatabase& source, const VSgbFilter& filter);
    /// Only the links of signals (with withSignals) and of environment variables (with withEnvVars).
    VValidationResultSet TransferObjectValueTables(
        VSgbDatabase& source, const VSgbFilter& filter, bool withSignals, bool withEnvVars);
    /// Without the table, a database of the own provider takes the relations' attribute values onto
    /// the message signals of the messages that carry the signal and that the node receives (sends).
    VValidationResultSet TransferNodeRxSigs(VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter);
    VValidationResultSet TransferNodeTxSigs(VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter);
    /// A source without the table gives relations derived from its messages' transmitters.
    VValidationResultSet TransferNodeTxMsgs(VSgbDatabase& source, const VSgbFilter& filter);
    /// The information row here (when there is one) takes the stamp and the source's name.
    VValidationResultSet TransferDbInfo(VSgbDatabase& source, const VSgbFilter& filter);
    VValidationResultSet TransferSignalSubsignals(
        VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter);
    /// The source's rows with new keys, then (own provider) the routes of the second filter's vehicles.
    VValidationResultSet TransferGatewaySignals(
        VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter);
    VValidationResultSet TransferVirtMessageSignalAttributes(
        VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter);
    VValidationResultSet TransferVirtNodeRxSignalAttributes(
        VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter);
    /// The second filter is not asked.
    VValidationResultSet TransferVTEntries(VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter);
    VValidationResultSet TransferMultiplexExts(
        VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter);

    /// Whether the database uses extended multiplexing (the flag of the opening for a saving provider).
    bool HasExtendedMultiplexing() const;
    /// The message-signal test of a transfer filter.
    using MessageSignalTest = std::function<bool(const VMessageSignalAd&)>;
    /// The last step of a transfer from source into a database of the own provider, which stores no
    /// groups: every transferred multiplexor signal whose values the source names by a multiplexor
    /// signal group (and by no value table) gets a value table of the group's name, one description
    /// per nested group (its value and name), linked to the signal. Only the message signals both
    /// tests accept count; each signal is converted once. The results of every write are collected.
    VValidationResultSet ConvertMultiplexorGroupsToValueTables(
        VSgbDatabase& source, const MessageSignalTest& filter, const MessageSignalTest& secondFilter);
    /// Deletes the per-transmitter reception of the transmitter; the base object returns to the
    /// marker of receptions without transmitters when its last one goes.
    VValidationResult DeletePerTransmitterRxSignal(VNodeRxSignalAd& relation, VNodeAd& txNode);

    // Bus type and protocol mode. "Any network" predicates walk a copy of the network list.

    bool IsReadOnly() const { return !ProviderCanSave(); }
    bool IsDataSourceReadOnly() const;
    /// Set once per opening: a special protocol or stored extended multiplexing is in force.
    bool IsSpecialProtocol() const { return mSpecialProtocol; }
    bool HasJ1939Network() const;
    bool HasJ1939ProtocolTypeNetwork() const;
    bool HasEthernetNetwork() const;
    bool HasAfdxNetwork() const;
    /// False at once without the provider's save interface.
    bool HasArinc429Network() const;
    /// A network of kind 11, or one whose stored "BusType" is "J1708" (case ignored).
    bool IsJ1708() const;
    /// IsJ1708; proprietary is set when a stored "J1587ProprietaryFormat" is "Vellin" (case ignored).
    bool GetJ1708Kind(bool& proprietary) const;
    /// A network whose "ProtocolType" text (value or default) is exactly the text.
    bool HasProtocolType(const std::string& text) const;
    bool IsAerospaceProtocol() const { return HasProtocolType("Aerospace"); }
    bool IsCanOpenProtocol() const { return HasProtocolType("CANopen"); }
    bool IsCanOpenSafetyProtocol() const { return HasProtocolType("CANopenSafety"); }
    bool IsNmeaOrIsobus() const { return HasProtocolType("NMEA2000") || HasProtocolType("ISO11783"); }
    /// The first network's "MultiplexExtEnabled" text (value or default) is "yes", case ignored.
    bool IsMultiplexExtEnabled() const;
    bool UsesMultiplexExtTable() const;
    bool HasMultiplexedSignalGroup() const;
    bool CanStoreExtMultiplexing() const { return UsesMultiplexExtTable() && !HasMultiplexedSignalGroup(); }
    bool IsExtMultiplexing() const;
    std::vector<VNetworkAd*> CopyNetworkList() const { return GetNetworkAds(); }

    // Lookups by name, caption and identifier: the first in list order, or null.

    VAttrDefAd* FindAttrDef(const std::string& name) const;
    VControlUnitAd* FindControlUnit(const std::string& name) const;
    VEnvVarAd* FindEnvVar(const std::string& name) const;
    VMessageAd* FindMessage(const std::string& name) const;
    VNetworkAd* FindNetwork(const std::string& name) const;
    VNodeAd* FindNode(const std::string& name) const;
    VNodeGroupAd* FindNodeGroup(const std::string& name) const;
    VNodeAd* FindNodeByCaption(const std::string& caption) const;
    VSignalAd* FindSignal(const std::string& name) const;
    VSignalAd* FindSignalByCaption(const std::string& caption) const;
    VSignalGroupAd* FindSignalGroup(const std::string& name) const;
    VVehicleAd* FindVehicle(const std::string& name) const;
    VVehicleAd* FindVehicleByCaption(const std::string& caption) const;
    VValueTableAd* FindValueTableByName(const std::string& name) const;
    VMessageAd* FindMessageById(std::int32_t id) const;
    /// The signal's caption: the value of the profile's signal long-name attribute, else its name.
    std::string GetSignalCaption(const VSignalAd& signal) const;

    void CollectControlUnitNames(std::set<std::string>& names) const;
    void CollectNodeNames(std::set<std::string>& names) const;
    /// The messages' comparison keys (name or identifier text, as the comparison setting says).
    void CollectMessageNames(std::set<std::string>& names) const;
    void FillMessageNameList(std::vector<std::string>* list) const;
    void FillNodeNameList(std::vector<std::string>* list) const;
    void FillSignalNameList(std::vector<std::string>* list) const;

    /// The database file's path from the catalog or data-source name, empty when neither is reported.
    std::string GetFilePath() const;
    /// Text 33345 with the name and the path.
    void WriteDatabaseInfo(std::ostream& out) const;
    VNetworkAd* GetFirstNetwork() const;
    /// The user accepted multiplexor values above 32767 once for this database.
    void SetLargeMultiplexValueAccepted() { mHasLargeMultiplexorValues = true; }
    VSignalAd* FindInSignalCounterparts(std::int32_t id) const;
    VValueTableAd* FindInValueTableCounterparts(std::int32_t id) const;
    VSignalAd* FindSignalCounterpart(const VDataAdRoot& signal) const;
    /// By the other database's signal key number.
    VFlatMap<std::int32_t, VSignalAd*>& GetSignalCounterparts() { return mSignalCounterparts; }
    std::map<std::int32_t, VValueTableAd*>& GetValueTableCounterparts() { return mValueTableCounterparts; }

    // Topology: relations between vehicles, networks, control units, nodes, groups and variables.
    // Collections append in list order and return the list.

    VNetworkNodeAd* FindNetworkNode(const VSgbKey& network, const VSgbKey& node) const;
    VControlUnitNodeAd* FindControlUnitNode(const VDataAdRoot& controlUnit, const VDataAdRoot& node) const;
    VControlUnitEnvVarAd* FindControlUnitEnvVar(
        const VDataAdRoot& controlUnit, const VDataAdRoot& envVar) const;
    VNetworkNodeGroupAd* FindNetworkNodeGroup(const VSgbKey& network, const VSgbKey& group) const;
    VNetworkNodeGroupAd* FindNetworkNodeGroup(const VDataAdRoot& network, const VDataAdRoot& group) const;
    VNodeGroupNodeAd* FindNodeGroupNode(const VDataAdRoot& group, const VDataAdRoot& node) const;

    std::vector<VNetworkNodeAd*> CollectNetworkRelations(
        const VDataAdRoot& network, std::vector<VNetworkNodeAd*>& work) const;
    std::vector<VNetworkNodeAd*> CollectNetworkNodesOf(
        const VDataAdRoot& node, std::vector<VNetworkNodeAd*>& work) const;
    std::vector<VControlUnitNodeAd*>& CollectRelationsOf(
        const VDataAdRoot& controlUnit, std::vector<VControlUnitNodeAd*>& list) const;
    std::vector<VControlUnitNodeAd*> CollectRelationsOf(const VDataAdRoot& controlUnit) const;
    std::vector<VControlUnitNodeAd*>& CollectRelationsReferring(
        const VDataAdRoot& node, std::vector<VControlUnitNodeAd*>& list) const;
    std::vector<VControlUnitNodeAd*> CollectRelationsReferring(const VDataAdRoot& node) const;
    std::vector<VControlUnitEnvVarAd*>& CollectControlUnitEnvVars(
        const VDataAdRoot& controlUnit, std::vector<VControlUnitEnvVarAd*>& list) const;
    std::vector<VControlUnitEnvVarAd*>& CollectEnvVarControlUnitRels(
        const VDataAdRoot& envVar, std::vector<VControlUnitEnvVarAd*>& list) const;
    std::vector<VNetworkNodeGroupAd*>& CollectNetworkNodeGroupsOfNetwork(
        const VDataAdRoot& network, std::vector<VNetworkNodeGroupAd*>& list) const;
    std::vector<VNetworkNodeGroupAd*> CollectNetworkNodeGroupsOfNetwork(const VDataAdRoot& network) const;
    std::vector<VNetworkNodeGroupAd*>& CollectNetworkNodeGroupsOfNodeGroup(
        const VDataAdRoot& group, std::vector<VNetworkNodeGroupAd*>& list) const;
    std::vector<VNetworkNodeGroupAd*> CollectNetworkNodeGroupsOfNodeGroup(const VDataAdRoot& group) const;
    std::vector<VNodeGroupNodeAd*>& CollectByOwner(
        const VDataAdRoot& group, std::vector<VNodeGroupNodeAd*>& list) const;
    std::vector<VNodeGroupNodeAd*> CollectByOwner(const VDataAdRoot& group) const;
    std::vector<VNodeGroupNodeAd*>& CollectNodeGroupRelsOfNode(
        const VDataAdRoot& node, std::vector<VNodeGroupNodeAd*>& list) const;
    std::vector<VNodeGroupNodeAd*> CollectNodeGroupRelsOfNode(const VDataAdRoot& node) const;
    std::vector<VControlUnitGroupControlUnitAd*>& CollectControlUnitGroupRelsOfControlUnit(
        const VDataAdRoot& controlUnit, std::vector<VControlUnitGroupControlUnitAd*>& list) const;

    std::vector<VNetworkAd*>& CollectNetworksOfVehicle(
        const VDataAdRoot& vehicle, std::vector<VNetworkAd*>& list) const;
    std::vector<VNodeAd*>& CollectNodesOfNetwork(
        const VDataAdRoot& network, std::vector<VNodeAd*>& list) const;
    std::vector<VNodeAd*> CollectNodesOfNetwork(const VDataAdRoot& network) const;
    std::vector<VNodeAd*>& CollectNodesOfControlUnit(
        const VDataAdRoot& controlUnit, std::vector<VNodeAd*>& list) const;
    std::vector<VNodeAd*> CollectNodesOfControlUnit(const VDataAdRoot& controlUnit) const;
    std::vector<VControlUnitAd*>& CollectControlUnitsOfNode(
        const VDataAdRoot& node, std::vector<VControlUnitAd*>& list) const;
    std::vector<VControlUnitAd*> CollectControlUnitsOfNode(const VDataAdRoot& node) const;
    std::vector<VEnvVarAd*>& CollectEnvVarsOfControlUnit(
        const VDataAdRoot& controlUnit, std::vector<VEnvVarAd*>& list) const;
    std::vector<VEnvVarAd*> CollectEnvVarsOfControlUnit(const VDataAdRoot& controlUnit) const;
    std::vector<VControlUnitAd*>& CollectControlUnitsOfEnvVar(
        const VDataAdRoot& envVar, std::vector<VControlUnitAd*>& list) const;
    std::vector<VControlUnitAd*> CollectControlUnitsOfEnvVar(const VDataAdRoot& envVar) const;
    std::set<VControlUnitAd*>& CollectControlUnitSetOfEnvVar(
        const VDataAdRoot& envVar, std::set<VControlUnitAd*>& set) const;
    std::vector<VNodeGroupAd*>& CollectNodeGroupsOfNetwork(
        const VDataAdRoot& network, std::vector<VNodeGroupAd*>& list) const;
    std::vector<VNodeAd*>& CollectNodesOfNodeGroup(
        const VDataAdRoot& group, std::vector<VNodeAd*>& list) const;
    std::vector<VNodeAd*> CollectNodesOfNodeGroup(const VDataAdRoot& group) const;
    /// The network's nodes: direct members, then the members of its node groups (duplicates kept).
    std::vector<VNodeAd*>& CollectNetworkNodePartners(
        const VDataAdRoot& network, std::vector<VNodeAd*>& list) const;
    std::vector<VNodeAd*>& CollectNodeGroupNodesOfNetwork(
        const VDataAdRoot& network, std::vector<VNodeAd*>& list) const;
    /// The node's networks: direct relations, then those reached through its node groups.
    std::vector<VNetworkAd*>& CollectNetworksOfNode(
        const VDataAdRoot& node, std::vector<VNetworkAd*>& list) const;
    std::vector<VNetworkAd*> CollectNetworksOfNode(const VDataAdRoot& node) const;

    // Signal groups.

    std::vector<VMessageSignalAd*>& CollectSignalGroupSignals(
        const VDataAdRoot& group, std::vector<VMessageSignalAd*>& list) const;
    std::vector<VSignalGroupSignalGroupAd*>& CollectGroupsOf(
        const VDataAdRoot& group, std::vector<VSignalGroupSignalGroupAd*>& list) const;
    std::vector<VSignalGroupSignalGroupAd*> CollectGroupsOf(const VDataAdRoot& group) const;
    std::vector<VSignalGroupSignalGroupAd*>& CollectGroupsContainingGroup(
        const VDataAdRoot& group, std::vector<VSignalGroupSignalGroupAd*>& list) const;
    std::vector<VSignalGroupSignalGroupAd*> CollectGroupsContainingGroup(const VDataAdRoot& group) const;
    std::vector<VMessageSignalGroupAd*>& CollectGroupsContaining(
        const VDataAdRoot& message, std::vector<VMessageSignalGroupAd*>& list) const;
    std::vector<VMessageSignalGroupAd*> CollectGroupsContaining(const VDataAdRoot& message) const;
    std::vector<VMessageSignalGroupAd*>& CollectKindTwoSignalGroupRelsOfMessage(
        const VDataAdRoot& message, std::vector<VMessageSignalGroupAd*>& list) const;
    std::vector<VMessageSignalGroupAd*>& CollectMessageRelsOfSignalGroup(
        const VDataAdRoot& group, std::vector<VMessageSignalGroupAd*>& list) const;
    std::vector<VMessageSignalGroupAd*> CollectMessageRelsOfSignalGroup(const VDataAdRoot& group) const;
    VMessageSignalGroupAd* FindMessageSignalGroupOfMessage(const VSgbKey& message) const;
    /// The members of the groups nested (one level) in the message's kind-2 signal groups.
    std::vector<VMessageSignalAd*>& CollectNestedGroupSignalsOfMessage(
        const VDataAdRoot& message, std::vector<VMessageSignalAd*>& list) const;

    // Message signals, receptions and transmissions.

    VMessageSignalAd* FindSameMessageSignal(const VMessageSignalAd& relation) const;
    std::vector<VMessageSignalAd*>& CollectSignalsOfMessage(
        const VMessageAd& message, std::vector<VMessageSignalAd*>& list) const;
    /// The message signals of the list whose message is that very adapter, in list order.
    std::vector<VMessageSignalAd*>& CollectMappingsOfMessageAd(
        const VMessageAd& message, std::vector<VMessageSignalAd*>& list) const;
    std::vector<VMessageSignalAd*>& CollectReferencing(
        const VSignalAd& signal, std::vector<VMessageSignalAd*>& list) const;
    std::vector<VMessageAd*>& CollectMessagesOfSignal(
        const VSignalAd& signal, std::vector<VMessageAd*>& list) const;
    std::vector<VMessageAd*> CollectMessagesOfSignal(const VSignalAd& signal) const;
    std::vector<VSignalAd*>& CollectPacketSignalsOfSignal(
        const VDataAdRoot& signal, std::vector<VSignalAd*>& list) const;

    VNodeRxSignalAd* FindSubObject(const VNodeAd& node, const VMessageSignalAd& messageSignal) const;
    std::vector<VNodeRxSignalAd*>& CollectNodeRxSignalsOfNode(
        const VNodeAd& node, std::vector<VNodeRxSignalAd*>& list) const;
    std::vector<VNodeRxSignalAd*> CollectNodeRxSignalsOfNode(const VNodeAd& node) const;
    std::vector<VMessageSignalAd*>& CollectRxMessageSignalsOfNode(
        const VNodeAd& node, std::vector<VMessageSignalAd*>& list) const;
    /// Each message once, in order of first appearance (also against what the list held).
    std::vector<VMessageAd*>& CollectRxMessagesOfOwnerNode(
        const VNodeAd& node, std::vector<VMessageAd*>& list) const;
    std::vector<VNodeRxSignalAd*> CollectNodeRxSignalsBySignal(const VDataAdRoot& signal) const;
    std::vector<VNodeRxSignalAd*>& CollectNodeRxSignalsOfMessage(
        const VMessageAd& message, std::vector<VNodeRxSignalAd*>& list) const;
    std::vector<VNodeRxSignalAd*> CollectNodeRxSignalsOfMessage(const VMessageAd& message) const;
    std::vector<VNodeRxSignalAd*>& CollectNodeRxSignalsOfMessageSignal(
        const VMessageSignalAd& messageSignal, std::vector<VNodeRxSignalAd*>& list) const;
    std::vector<VNodeRxSignalAd*> CollectNodeRxSignalsOfMessageSignal(
        const VMessageSignalAd& messageSignal) const;
    std::vector<VNodeRxSignalAd*>& CollectNodeRxSignalsOfNodeForMessage(
        const VNodeAd& node, const VDataAdRoot& message, std::vector<VNodeRxSignalAd*>& list) const;
    std::vector<VNodeRxSignalAd*>& CollectNodeRxSignalsOfNodeForSignal(
        const VNodeAd& node, const VDataAdRoot& signal, std::vector<VNodeRxSignalAd*>& list) const;
    std::vector<VMessageSignalAd*>& CollectRxMessageSignalsOfNodeForMessage(
        const VNodeAd& node, const VDataAdRoot& message, std::vector<VMessageSignalAd*>& list) const;

    /// The message signals of the messages the node sends by relation or by transmitter column, once each.
    std::vector<VMessageSignalAd*>& CollectTxMessageSignalsOfNode(
        const VNodeAd& node, std::vector<VMessageSignalAd*>& list) const;
    std::vector<VMessageSignalAd*>& CollectTxMessageSignalsOfNodeForSignal(
        const VNodeAd& node, const VSignalAd& signal, std::vector<VMessageSignalAd*>& list) const;
    std::vector<VMessageSignalAd*>& CollectSignalsOfNodeTxMessages(
        const VNodeAd& node, std::vector<VMessageSignalAd*>& list) const;
    std::vector<VMessageAd*>& CollectMessagesTransmittedByOwnerNode(
        const VNodeAd& node, std::vector<VMessageAd*>& list) const;
    VNodeTxMsgAd* FindRelationByIds(const VDataAdRoot& node, const VDataAdRoot& message) const;
    std::vector<VNodeTxMsgAd*>& CollectNodeTxMsgsOfNode(
        const VDataAdRoot& node, std::vector<VNodeTxMsgAd*>& list) const;
    std::vector<VNodeTxMsgAd*>& CollectNodeTxMsgsOfMessage(
        const VDataAdRoot& message, std::vector<VNodeTxMsgAd*>& list) const;
    std::vector<VNodeAd*>& CollectTxNodesOfMessage(
        const VDataAdRoot& message, std::vector<VNodeAd*>& list) const;
    std::vector<VNodeTxMsgAd*>& CollectNodeTxMsgsOfNodeForSignal(
        const VDataAdRoot& node, const VDataAdRoot& signal, std::vector<VNodeTxMsgAd*>& list) const;
    /// CollectTxMessageSignalsOfNode of each node of the network, direct members first.
    std::vector<VMessageSignalAd*>& CollectTxMessageSignalsOfNetwork(
        const VDataAdRoot& network, std::vector<VMessageSignalAd*>& list) const;

    VNodeRxSigAd* FindNodeRxSig(const VDataAdRoot& node, const VDataAdRoot& signal) const;
    VNodeTxSigAd* FindNodeTxSig(const VDataAdRoot& node, const VDataAdRoot& signal) const;
    std::vector<VNodeRxSigAd*>& CollectNodeRxSigsMatching(
        const VDataAdRoot& node, std::vector<VNodeRxSigAd*>& list) const;
    std::vector<VNodeRxSigAd*> CollectNodeRxSigsMatching(const VDataAdRoot& node) const;
    std::vector<VNodeTxSigAd*>& CollectNodeTxSigsMatching(
        const VDataAdRoot& node, std::vector<VNodeTxSigAd*>& list) const;
    std::vector<VNodeTxSigAd*> CollectNodeTxSigsMatching(const VDataAdRoot& node) const;
    std::vector<VNodeRxSigAd*>& CollectNodeRxSigsReferring(
        const VDataAdRoot& signal, std::vector<VNodeRxSigAd*>& list) const;
    std::vector<VNodeTxSigAd*>& CollectNodeTxSigsReferring(
        const VDataAdRoot& signal, std::vector<VNodeTxSigAd*>& list) const;
    std::vector<VNodeAd*>& CollectRxNodesOfSignal(
        const VDataAdRoot& signal, std::vector<VNodeAd*>& list) const;
    std::vector<VNodeAd*> CollectRxNodesOfSignal(const VDataAdRoot& signal) const;
    std::vector<VNodeAd*>& CollectTxNodesOfSignal(
        const VDataAdRoot& signal, std::vector<VNodeAd*>& list) const;
    std::vector<VNodeAd*> CollectTxNodesOfSignal(const VDataAdRoot& signal) const;
    /// The node's direct receptions whose signal no mapped reception in covered carries.
    std::vector<VNodeRxSigAd*>& CollectUnmappedRxSigsOfNode(
        const VNodeAd& node, std::vector<VNodeRxSigAd*>& list, std::vector<VNodeRxSignalAd*>& covered) const;
    std::vector<VNodeRxSigAd*>& CollectUnmappedRxSigsOfNetwork(const VDataAdRoot& network,
        std::vector<VNodeRxSigAd*>& list, std::vector<VNodeRxSignalAd*>& covered) const;
    std::vector<VNodeTxSigAd*>& CollectUnmappedTxSigsOfNode(
        const VNodeAd& node, std::vector<VNodeTxSigAd*>& list, std::vector<VMessageSignalAd*>& covered) const;
    std::vector<VNodeTxSigAd*>& CollectUnmappedTxSigsOfNetwork(const VDataAdRoot& network,
        std::vector<VNodeTxSigAd*>& list, std::vector<VMessageSignalAd*>& covered) const;

    VVirtMessageSignalAd* FindVirtMessageSignal(
        const VVirtMessageSignalAd& virtualSignal, const std::vector<VVirtMessageSignalAd*>& list) const;
    std::vector<VDataAdRoot*>& CollectMessageSignalProxies(
        const std::vector<VVirtMessageSignalAd*>& virtualSignals, std::vector<VDataAdRoot*>& list) const;

    std::vector<VGatewaySignalAd*>& CollectGatewaySignalsOfDestSignal(
        const VSignalAd& signal, std::vector<VGatewaySignalAd*>& list) const;
    std::vector<VGatewaySignalAd*>& CollectGatewaySignalsOfDestNetwork(
        const VNetworkAd& network, std::vector<VGatewaySignalAd*>& list) const;
    std::vector<VGatewaySignalAd*>& CollectGatewaySignalsOfDestTransmitter(
        const VNodeAd& node, std::vector<VGatewaySignalAd*>& list) const;
    std::vector<VGatewaySignalAd*>& CollectGatewaySignalsOfSourceSignal(
        const VSignalAd& signal, std::vector<VGatewaySignalAd*>& list) const;
    std::vector<VGatewaySignalAd*>& CollectGatewaySignalsOfSourceNetwork(
        const VNetworkAd& network, std::vector<VGatewaySignalAd*>& list) const;
    std::vector<VGatewaySignalAd*>& CollectGatewaySignalsOfSourceReceiver(
        const VNodeAd& node, std::vector<VGatewaySignalAd*>& list) const;
    std::vector<VGatewaySignalAd*>& CollectGatewaySignalsOfSourceNodeSignal(
        const VNodeRxSigAd& relation, std::vector<VGatewaySignalAd*>& list) const;
    std::vector<VGatewaySignalAd*>& CollectGatewaySignalsOfDestNodeSignal(
        const VNodeTxSigAd& relation, std::vector<VGatewaySignalAd*>& list) const;
    std::vector<VGatewaySignalAd*>& CollectGatewaySignalsOfControlUnit(const VControlUnitAd& controlUnit,
        std::vector<VGatewaySignalAd*>& list, const VVehicleAd* vehicle) const;
    std::vector<VGatewaySignalAd*>& CollectGatewaySignalsOfVehicle(
        const VVehicleAd& vehicle, std::vector<VGatewaySignalAd*>& list) const;
    /// Each gateway signal once, in ascending address order (what the list held included).
    std::vector<VGatewaySignalAd*>& CollectGatewaySignalsOfControlUnitNode(
        const VControlUnitNodeAd& relation, std::vector<VGatewaySignalAd*>& list) const;
    std::vector<VGatewaySignalAd*>& CollectGatewaySignalsOfNetworkNode(
        const VNetworkNodeAd& relation, std::vector<VGatewaySignalAd*>& list) const;

    // Matching the objects of a second database.

    /// Each placed signal under "name#message comparison key" (once per message), each unplaced one
    /// under its name; the first entry of a key stays.
    void BuildSignalCompareMap(std::map<std::string, VSignalAd*>& map) const;
    /// Every message's comparison key with the signals of its mappings (equal keys share one entry).
    void BuildMessageSignalMap(std::map<std::string, std::vector<VSignalAd*>>& map) const;
    /// The value table of each signal (object value tables of type 10) and the tables nothing uses.
    void BuildValueTableUsage(
        std::map<std::int32_t, std::int32_t>& tableOfSignal, std::set<std::int32_t>& unassigned) const;
    void ClearCounterpartMaps();
    /// Pairs the other database's signals and value tables with this one's: signals of the same name in
    /// messages of the same comparison key, their value tables, and unused value tables of the same
    /// name once some message is paired.
    void BuildCounterpartMaps(const VSgbDatabase& other);
    /// The mapped id, 0 when the id is not in the map.
    static std::int32_t LookupMappedId(std::int32_t id, const std::map<std::int32_t, std::int32_t>& map);

    // Gateways: control units with nodes on two networks of one vehicle (nothing is stored).

    /// Whether one vehicle owns two of the networks the control unit's nodes are on.
    bool IsGatewayControlUnit(const VControlUnitAd& controlUnit) const;
    /// The vehicle-control-unit relations of the branch's vehicle whose control unit is a gateway.
    std::vector<VVehicleControlUnitAd*>& CollectGatewayControlUnitRelations(
        const VDataAdRoot& vehicleGateways, std::vector<VVehicleControlUnitAd*>& list) const;
    std::vector<VControlUnitAd*>& CollectGatewayControlUnitsOfVehicle(
        const VVehicleAd& vehicle, std::vector<VControlUnitAd*>& list) const;
    /// Every route through a gateway of the vehicle (only through the control unit when given), one
    /// per direction.
    std::vector<VSgbGatewayRoute>& CollectGatewayRoutes(const VVehicleAd& vehicle,
        std::vector<VSgbGatewayRoute>& list, const VControlUnitAd* controlUnit = nullptr) const;
    /// The signals a gateway of the vehicle receives on one network and transmits on another.
    std::vector<VSgbGatewaySignalCandidate>& CollectGatewaySignalCandidates(
        const VVehicleAd& vehicle, std::vector<VSgbGatewaySignalCandidate>& list) const;
    /// The network's signals sent and received on it (1), sent and received by none (2), received but
    /// sent by none of its nodes (3, replaced); the same for direct signal relations no message covers
    /// (4, 5, 6; 6 replaced).
    void ClassifyNetworkSignals(const VNetworkAd& network, std::vector<VMessageSignalAd*>& sentAndReceived,
        std::vector<VMessageSignalAd*>& sentOnly, std::set<VMessageSignalAd*>& receivedOnly,
        std::vector<VNodeTxSigAd*>& directSentAndReceived, std::vector<VNodeTxSigAd*>& directSentOnly,
        std::set<VSignalAd*>& directReceivedOnly) const;
    /// The number of rows of the network's signal list: the six lists above together.
    std::size_t CountClassifiedNetworkSignals(const VNetworkAd& network) const;

    /// The identifier a new message gets: the first free J1939 parameter group in protocol mode 9,
    /// the first free label 1..255 in mode 16 (both with a saving provider), else the lowest free number.
    std::int32_t GetFreeMessageId() const;

    // Relation queries by one end and the objects at the other end.

    VSignalGroupSignalAd* FindSignalGroupSignal(
        const VDataAdRoot& group, const VMessageSignalAd& messageSignal) const;
    VSignalGroupSignalGroupAd* FindSignalGroupSignalGroup(const VSgbKey& parent, const VSgbKey& child) const;
    VSignalGroupSignalGroupAd* FindSignalGroupSignalGroup(
        const VDataAdRoot& parent, const VDataAdRoot& child) const;
    VSignalSubsignalAd* FindSignalSubsignal(const VDataAdRoot& packetSignal, const VDataAdRoot& signal) const;
    VVehicleControlUnitAd* FindVehicleControlUnit(const VSgbKey& vehicle, const VSgbKey& controlUnit) const;
    VVehicleControlUnitGroupAd* FindVehicleControlUnitGroup(
        const VSgbKey& vehicle, const VSgbKey& group) const;
    VVehicleControlUnitGroupAd* FindVehicleControlUnitGroup(
        const VDataAdRoot& vehicle, const VDataAdRoot& group) const;
    VVehicleNetworkAd* FindVehicleNetwork(const VSgbKey& vehicle, const VSgbKey& network) const;
    /// The version part of the vehicle (0), network (2) or control unit (4) with the key; null otherwise.
    VSgbVersionInfoMixin* GetVersionInfoOf(int objectType, const VSgbKey& key) const;

    std::vector<VSignalGroupSignalAd*>& CollectSignalGroupSignalsOfMessageSignal(
        const VMessageSignalAd& messageSignal, std::vector<VSignalGroupSignalAd*>& list) const;
    std::vector<VSignalGroupSignalAd*> CollectSignalGroupSignalsOfMessageSignal(
        const VMessageSignalAd& messageSignal) const;
    std::vector<VSignalGroupSignalAd*>& CollectSignalGroupMembers(
        const VDataAdRoot& group, std::vector<VSignalGroupSignalAd*>& list) const;
    std::vector<VSignalGroupSignalAd*> CollectSignalGroupMembers(const VDataAdRoot& group) const;
    std::vector<VSignalSubsignalAd*>& CollectMembersOf(
        const VDataAdRoot& packetSignal, std::vector<VSignalSubsignalAd*>& list) const;
    std::vector<VSignalSubsignalAd*>& CollectSubsignalRelationsOfMember(
        const VDataAdRoot& signal, std::vector<VSignalSubsignalAd*>& list) const;
    std::vector<VVehicleControlUnitGroupAd*>& CollectVehicleRelationsOfControlUnitGroup(
        const VDataAdRoot& group, std::vector<VVehicleControlUnitGroupAd*>& list) const;
    std::vector<VVehicleControlUnitGroupAd*> CollectVehicleRelationsOfControlUnitGroup(
        const VDataAdRoot& group) const;
    std::vector<VVehicleControlUnitGroupAd*>& CollectControlUnitGroupRelationsOfVehicle(
        const VDataAdRoot& vehicle, std::vector<VVehicleControlUnitGroupAd*>& list) const;
    std::vector<VVehicleControlUnitGroupAd*> CollectControlUnitGroupRelationsOfVehicle(
        const VDataAdRoot& vehicle) const;
    std::vector<VVehicleControlUnitAd*>& CollectVehicleControlUnitsOfVehicle(
        const VDataAdRoot& vehicle, std::vector<VVehicleControlUnitAd*>& list) const;
    std::vector<VVehicleControlUnitAd*> CollectVehicleControlUnitsOfVehicle(const VDataAdRoot& vehicle) const;
    std::vector<VVehicleControlUnitAd*>& CollectVehicleControlUnitsOfControlUnit(
        const VDataAdRoot& controlUnit, std::vector<VVehicleControlUnitAd*>& list) const;
    std::vector<VVehicleControlUnitAd*> CollectVehicleControlUnitsOfControlUnit(
        const VDataAdRoot& controlUnit) const;
    std::vector<VVehicleNetworkAd*>& CollectVehicleNetworksOfVehicle(
        const VDataAdRoot& vehicle, std::vector<VVehicleNetworkAd*>& list) const;
    std::vector<VVehicleNetworkAd*> CollectVehicleNetworksOfVehicle(const VDataAdRoot& vehicle) const;
    std::vector<VVehicleNetworkAd*>& CollectVehicleNetworksOfNetwork(
        const VDataAdRoot& network, std::vector<VVehicleNetworkAd*>& list) const;
    std::vector<VVehicleNetworkAd*> CollectVehicleNetworksOfNetwork(const VDataAdRoot& network) const;
    std::vector<VNodeTxMsgAd*>& CollectNodeTxMsgsOfNetwork(
        const VDataAdRoot& network, std::vector<VNodeTxMsgAd*>& list) const;
    std::vector<VVirtMessageSignalAd*>& CollectVirtMessageSignalsOfMessage(
        const VMessageAd& message, std::vector<VVirtMessageSignalAd*>& list) const;
    std::vector<VVirtMessageSignalAd*>& CollectVirtMessageSignalsOf(
        const VMessageSignalAd& messageSignal, std::vector<VVirtMessageSignalAd*>& list) const;
    std::vector<VVirtMessageSignalAd*>& CollectVirtMessageSignalsOfSubsignal(
        const VSignalSubsignalAd& subsignal, std::vector<VVirtMessageSignalAd*>& list) const;
    std::vector<VVirtNodeRxSignalAd*>& CollectVirtNodeRxSignalsOf(
        const VNodeRxSignalAd& relation, std::vector<VVirtNodeRxSignalAd*>& list) const;
    std::vector<VVirtNodeRxSignalAd*>& CollectVirtNodeRxSignalsOfSubsignal(
        const VSignalSubsignalAd& subsignal, std::vector<VVirtNodeRxSignalAd*>& list) const;

    std::vector<VNodeAd*>& CollectRxNodesOfMessageSignal(
        const VMessageSignalAd& messageSignal, std::vector<VNodeAd*>& list) const;
    std::vector<VNodeAd*> CollectRxNodesOfMessageSignal(const VMessageSignalAd& messageSignal) const;
    std::set<VNodeAd*>& CollectRxNodesOfMessage(const VMessageAd& message, std::set<VNodeAd*>& set) const;
    std::set<VNodeAd*>& CollectNodesOfMessage(const VMessageAd& message, std::set<VNodeAd*>& set) const;
    std::vector<VSignalAd*>& CollectRxSignalsOfNode(
        const VDataAdRoot& node, std::vector<VSignalAd*>& list) const;
    std::vector<VSignalAd*>& CollectTxSignalsOfNode(
        const VDataAdRoot& node, std::vector<VSignalAd*>& list) const;
    std::vector<VMessageSignalAd*>& CollectMessageSignalsOfSignalGroup(
        const VDataAdRoot& group, std::vector<VMessageSignalAd*>& list) const;
    std::vector<VSignalAd*>& CollectSignalsInMessage(
        const VMessageAd& message, std::vector<VSignalAd*>& list) const;
    std::set<VMessageAd*>& CollectMessagesTransmittedBy(
        const VDataAdRoot& node, std::set<VMessageAd*>& set) const;
    std::set<VMessageAd*> CollectMessagesTransmittedBy(const VDataAdRoot& node) const;
    std::set<VMessageAd*>& CollectMessagesSentOnNetwork(
        const VDataAdRoot& network, std::set<VMessageAd*>& set) const;
    std::vector<VMessageAd*>& CollectMessagesSentOnNetwork(
        const VDataAdRoot& network, std::vector<VMessageAd*>& list) const;
    std::vector<VMessageAd*>& CollectMessagesOfNodeTxMsgs(
        const VDataAdRoot& node, std::vector<VMessageAd*>& list) const;
    std::set<VMessageAd*>& CollectMessageSetOfNodeTxMsgs(
        const VDataAdRoot& node, std::set<VMessageAd*>& set) const;
    std::set<VNodeAd*>& InsertTransmitterOfMessage(const VMessageAd& message, std::set<VNodeAd*>& set) const;
    std::vector<VControlUnitAd*>& ListControlUnitsOfVehicle(
        const VDataAdRoot& vehicle, std::vector<VControlUnitAd*>& list) const;
    std::vector<VNetworkAd*>& ListNetworksOfVehicle(
        const VDataAdRoot& vehicle, std::vector<VNetworkAd*>& list) const;
    std::vector<VVehicleAd*>& CollectVehiclesOfControlUnit(
        const VDataAdRoot& controlUnit, std::vector<VVehicleAd*>& list) const;
    std::vector<VVehicleAd*> CollectVehiclesOfControlUnit(const VDataAdRoot& controlUnit) const;
    std::vector<VVehicleAd*>& CollectVehiclesOfNetwork(
        const VDataAdRoot& network, std::vector<VVehicleAd*>& list) const;
    std::vector<VVehicleAd*> CollectVehiclesOfNetwork(const VDataAdRoot& network) const;
    /// The message's signals neither in one of its kind-2 signal groups nor multiplexed.
    std::vector<VMessageSignalAd*>& CollectPlainMessageSignals(
        const VMessageAd& message, std::vector<VMessageSignalAd*>& list) const;
    bool IsSignalPlacedInMessage(const VSignalAd& signal) const;
    using RxSignalIterator = std::vector<VNodeRxSignalAd*>::const_iterator;
    RxSignalIterator FindRxSignalWithSameKeys(
        RxSignalIterator first, RxSignalIterator last, const VNodeRxSignalAd& target) const;
    RxSignalIterator FindRxSignalWithoutTransmitter(
        RxSignalIterator first, RxSignalIterator last, const VNodeRxSignalAd& target) const;
    bool IsRxSignalWithTransmitter(const VNodeRxSignalAd& target, const VNodeRxSignalAd* relation) const;

    // Node receptions per transmitter (sub-objects).

    VNodeRxSignalAd* FindBaseNodeRxSignal(const VNodeRxSignalAd& relation) const;
    std::vector<VNodeRxSignalAd*>& CollectSubObjects(
        const VNodeRxSignalAd& base, std::vector<VNodeRxSignalAd*>& list) const;
    std::vector<VNodeRxSignalAd*>& CollectRxSignalsFromTxNode(const VDataAdRoot& node,
        const VDataAdRoot& message, const VDataAdRoot& txNode, std::vector<VNodeRxSignalAd*>& list) const;
    /// One entry per sub-object of the relation's reception: its transmitter, null when no node has the key.
    std::vector<VNodeAd*> CollectTxNodesOfRxSignal(const VNodeRxSignalAd& relation) const;
    bool NodeRxSignalTableHasTxNode() const { return mNodeRxSignalHasTxNode; }
    /// A transmitter id that marks a base object (-1 or -2; the status is not compared).
    static bool IsReservedTxNodeId(const VSgbKey& key) { return key.id == -1 || key.id == -2; }
    /// The transmitter key is one of the two reserved keys, both words compared.
    static bool HasReservedTxNodeKey(const VNodeRxSignalAd& relation);
    /// A base object marked as having sub-objects; false without the transmitter column.
    bool IsBaseWithTxNodes(const VNodeRxSignalAd& relation) const;
    /// Checks the base objects against the sub-objects after reading; offers to log the findings.
    void CheckNodeRxSignalConsistency();

    // Attribute definitions and values.

    /// Null for an empty name; else the first definition of the object type with exactly that name.
    VAttrDefAd* FindAttrDefsByName(int objectType, const std::string& name) const;
    VAttrDefAd* FindAttrDefByNameAndType(int objectType, const std::string& name, int valueType) const;
    std::vector<VAttrDefAd*>& CollectAttrDefsOfObjectType(
        int objectType, std::vector<VAttrDefAd*>& list) const;
    /// "Gen*" matches every name containing "Gen"; a pattern without "*" matches the exact name.
    std::vector<VAttrDefAd*>& CollectAttrDefsBySimilarName(
        const std::string& pattern, std::vector<VAttrDefAd*>& list) const;
    std::vector<VAttrValAd*>& CollectAttrValuesOfDef(
        const VSgbKey& definition, std::vector<VAttrValAd*>& list) const;
    /// The definition's value for the object: ids compared, statuses not.
    VAttrValAd* FindAttrValue(
        const VSgbKey& object, const VSgbKey& definition, const VSgbKey& key3, const VSgbKey& key4) const;
    /// The definition's value for the object: whole keys compared.
    VAttrValAd* FindAttrValueOfDef(
        const VSgbKey& object, const VAttrDefAd& definition, const VSgbKey& key3, const VSgbKey& key4) const;
    /// The object's number of a numeric definition of that name, else its default; false for none or a
    /// string definition (number untouched).
    bool GetAttrNumberValue(int objectType, const VSgbKey& object, const std::string& name, double& number,
        const VSgbKey& key3, const VSgbKey& key4) const;
    bool FindAttrValueByName(int objectType, const VSgbKey& object, const std::string& name, int valueType,
        VAttrValAd*& value, const VSgbKey& key3, const VSgbKey& key4) const;
    /// Per definition of the object type: the object's value into values, else the definition into unset.
    std::vector<VAttrValAd*>& CollectAttrValuesOfObject(int objectType, const VSgbKey& object,
        std::vector<VAttrValAd*>& values, std::vector<VAttrDefAd*>& unset, const VSgbKey& key3,
        const VSgbKey& key4) const;
    static const std::string& GetMessageLongNameAttrName();
    static const std::string& GetNodeLongNameAttrName();
    static const std::string& GetSignalLongNameAttrName();

    // Value tables.

    VObjectValueTableAd* FindObjectValueTable(const VDataAdRoot& object, const VDataAdRoot& valueTable) const;
    std::vector<VObjectValueTableAd*>& CollectObjectValueTablesOf(
        const VDataAdRoot& object, std::vector<VObjectValueTableAd*>& list) const;
    std::vector<VObjectValueTableAd*>& CollectObjectValueTablesOfValueTable(
        const VDataAdRoot& valueTable, std::vector<VObjectValueTableAd*>& list) const;
    std::vector<VEnvVarAd*>& CollectEnvVarsOfValueTable(
        const VDataAdRoot& valueTable, std::vector<VEnvVarAd*>& list) const;
    VValueTableAd* FindValueTableOfObject(const VDataAdRoot& object) const;
    std::vector<VValueTableAd*>& CollectValueTablesOfKind(
        const VDataAdRoot& signal, std::vector<VValueTableAd*>& list) const;
    std::vector<VValueTableAd*>& CollectValueTablesOfEnvVar(
        const VDataAdRoot& envVar, std::vector<VValueTableAd*>& list) const;
    std::vector<VSignalAd*>& CollectSignalsOfValueTable(
        const VDataAdRoot& valueTable, std::vector<VSignalAd*>& list) const;
    VValueDescriptionAd* FindValueDescription(const VDataAdRoot& valueTable, std::int32_t value) const;
    VValueDescriptionAd* FindValueDescriptionByText(
        const VDataAdRoot& valueTable, std::int32_t value, const std::string& text) const;
    std::vector<VValueDescriptionAd*>& CollectMatching(
        const VDataAdRoot& valueTable, std::vector<VValueDescriptionAd*>& list) const;
    /// By ascending value; equal values keep their list order.
    std::vector<VValueDescriptionAd*>& CollectValueDescriptionsSorted(
        const VDataAdRoot& valueTable, std::vector<VValueDescriptionAd*>& list) const;
    /// "<none>", then every value table's name sorted by bytes.
    void GetValueTableStringsForListViews(std::vector<std::string>& texts) const;
    /// The prefix and the usage text of the id, or empty.
    std::string GetIdText(std::int32_t id, const std::string& prefix) const;
    VDataAdRoot* GetValueTablesRoot() const { return mValueTablesRoot; }
    VDataAdRoot* GetVehiclesRoot() const { return mVehiclesRoot; }
    VDataAdRoot* GetControlUnitsRoot() const { return mControlUnitsRoot; }
    VDataAdRoot* GetEnvVarsRoot() const { return mEnvVarsRoot; }
    VDataAdRoot* GetNodeGroupsRoot() const { return mNodeGroupsRoot; }

    // Special attribute definitions and the properties held in user attributes (cached until
    // ClearChangeFlags).

    bool IsMessageLongNameAttribute(const VSgbAttribute* attribute) const;
    bool IsNodeLongNameAttribute(const VSgbAttribute* attribute) const;
    bool IsSignalLongNameAttribute(const VSgbAttribute* attribute) const;
    /// 0 no definition of the name, 2 it has the long name's object and value type, 1 otherwise.
    int GetMessageLongNameDefState() const;
    int GetNodeLongNameDefState() const;
    int GetSignalLongNameDefState() const;
    VAttrDefAd* GetJ1939PgAppearanceAttrDef();
    VAttrDefAd* GetSigLongNameAttrDef();
    /// The attribute-value table of relations for a relation, else that of objects.
    VSgbRowsetAttrVal& GetAttrValRowset(const VDataAdRoot& object, const VAttrDefAd& definition);
    /// Whether the database has the attribute-value table a value of the definition for the object goes to.
    virtual bool HasAttrValTableFor(const VDataAdRoot& object, const VAttrDefAd& definition);
    bool HasCycleTimeAttribute();
    bool HasSendTypeAttribute();
    bool HasBusTypeAttribute();
    bool HasNodeAddressAttribute();
    bool HasStartValueAttribute();
    /// Whether the signals' initial values live in the start-value attribute: in attribute mode, and
    /// wherever the signal table has no writable column for them (a DBC file).
    bool KeepsInitialValueInAttribute();
    /// The start-value definition that holds the initial values now; null when there is none (or it has
    /// another value type) or the column holds them.
    VAttrDefAd* InitialValueAttrDef();
    /// Forgets the cached lookups.
    void ClearChangeFlags()
    {
        mLookupDone = 0;
        mLookupFound = 0;
    }
    bool IsControlUnitInVehicle(const VDataAdRoot& controlUnit) const;

    // Virtual entries of packet signals.

    void CreateVirtualMessageSignals(VMessageAd& message, VSignalAd& signal);
    void CreateVirtualMessageSignalsOf(VMessageSignalAd& messageSignal);
    void DeleteVirtualMessageSignals(VMessageAd& message, VSignalAd& signal);
    void DeleteVirtualMessageSignalsOf(VMessageSignalAd& messageSignal);
    void CreateVirtualNodeRxSignals(VNodeAd& node, VMessageSignalAd& messageSignal);
    void DeleteVirtualNodeRxSignals(VNodeAd& node, VMessageSignalAd& messageSignal);
    /// Drops the proxies of the virtual message signals and takes them off the list.
    void RemoveVirtMessageSignals(const std::vector<VVirtMessageSignalAd*>& list);
    /// The virtual message signals a packet message signal lacks (its signal must be a packet signal).
    void AddVirtMessageSignals(VMessageSignalAd& messageSignal);
    void AddVirtMessageSignalsOfMessage(VMessageAd& message);
    /// One virtual message signal of the subsignal per message that carries the packet signal.
    void AddVirtMessageSignalsOfSubsignal(VSignalAd& packetSignal, VSignalAd& subSignal);
    void AddVirtMessageSignalsOfSubsignal(VSignalSubsignalAd& subsignal);
    /// One virtual reception of the subsignal per reception of the packet signal.
    void AddVirtNodeRxSignalsOfSubsignal(VSignalAd& packetSignal, VSignalAd& subSignal);
    void AddVirtNodeRxSignalsOfSubsignal(VSignalSubsignalAd& subsignal);
    void RemoveVirtMessageSignals(VMessageSignalAd& messageSignal);
    void RemoveVirtMessageSignalsOfMessage(VMessageAd& message);
    void RemoveVirtMessageSignalsOfSubsignal(VSignalAd& packetSignal, VSignalAd& subSignal);
    void RemoveVirtMessageSignalsOfSubsignal(const VSignalSubsignalAd& subsignal);
    void RemoveVirtNodeRxSignalsOfSubsignal(VSignalAd& packetSignal, VSignalAd& subSignal);
    void RemoveVirtNodeRxSignalsOfSubsignal(const VSignalSubsignalAd& subsignal);
    /// The proxy map (one reference each).
    const std::map<VVirtMessageSignalAd*, VDataAdRoot*>& GetMessageSignalProxies() const
    {
        return mMessageSignalProxies;
    }
    VSgbDataAdList<VVirtMessageSignalAd>& GetVirtMessageSignalList() { return *mVirtMessageSignals; }
    VSgbDataAdList<VVirtNodeRxSignalAd>& GetVirtNodeRxSignalList() { return *mVirtNodeRxSignals; }
    VDataAdRoot* GetMessageSignalProxy(VVirtMessageSignalAd& virtualSignal) const;

    // Group lists.

    VSgbDataAdList<VNodeGroupAd>& GetNodeGroupList() { return *mNodeGroups; }
    VSgbDataAdList<VSignalGroupAd>& GetSignalGroupList() { return *mSignalGroups; }
    VSgbDataAdList<VControlUnitGroupAd>& GetControlUnitGroupList() { return *mControlUnitGroups; }
    VSgbDataAdList<VControlUnitGroupControlUnitAd>& GetControlUnitGroupControlUnitList()
    {
        return *mControlUnitGroupControlUnits;
    }
    VSgbDataAdList<VVehicleControlUnitGroupAd>& GetVehicleControlUnitGroupList()
    {
        return *mVehicleControlUnitGroups;
    }
    VSgbDataAdList<VNodeGroupNodeAd>& GetNodeGroupNodeList() { return *mNodeGroupNodes; }
    VSgbDataAdList<VNetworkNodeGroupAd>& GetNetworkNodeGroupList() { return *mNetworkNodeGroups; }
    VSgbDataAdList<VSignalGroupSignalAd>& GetSignalGroupSignalList() { return *mSignalGroupSignals; }
    VSgbDataAdList<VMessageSignalGroupAd>& GetMessageSignalGroupList() { return *mMessageSignalGroups; }
    VSgbDataAdList<VSignalGroupSignalGroupAd>& GetSignalGroupSignalGroupList()
    {
        return *mSignalGroupSignalGroups;
    }
    VSgbDataAdList<VSignalSubsignalAd>& GetSignalSubsignalList() { return *mSignalSubsignals; }

    // Usage checks and identifiers.

    bool IsNodeInNetwork(const VDataAdRoot& node) const;
    bool IsSignalReceivedByNode(const VSignalAd& signal) const;
    bool IsSignalTransmittedByNode(const VSignalAd& signal) const;
    bool IsSignalReceivedInMessage(const VSignalAd& signal) const;
    bool IsSignalReceivedBy(const VDataAdRoot& node, const VSignalAd& signal) const;
    /// True when the network's messages have pairwise different identifier keys; otherwise the
    /// messages of every repeated key, keys ascending, in list order.
    bool FindDuplicateMessageIds(
        const VNetworkAd& network, std::multimap<std::uint32_t, VMessageAd*>& duplicates) const;

    // Value-table entries.

    /// Adds (or with remove takes away) the entry of the value; always true.
    bool SetVTEntry(VNodeAd& txNode, VMessageSignalAd& messageSignal, VNodeAd& rxNode,
        const VValueTableAd& valueTable, std::int32_t value, bool remove);
    std::vector<VValueDescriptionAd*>& CollectFreeValueDescriptions(std::vector<VValueDescriptionAd*>& result,
        const VNodeAd& txNode, const VMessageSignalAd& messageSignal, const VNodeAd& rxNode,
        std::vector<VValueDescriptionAd*>& work) const;
    bool IsVTEntryFree(const VNodeAd& txNode, const VMessageSignalAd& messageSignal, const VNodeAd& rxNode,
        const VValueTableAd& valueTable, std::int32_t value) const;
    std::vector<VVTEntryAd*>& CollectVTEntries(const VDataAdRoot& txNode,
        const VMessageSignalAd& messageSignal, const VDataAdRoot& rxNode,
        std::vector<VVTEntryAd*>& list) const;
    std::vector<VVTEntryAd*>& CollectVTEntriesOfMessage(
        const VDataAdRoot& message, std::vector<VVTEntryAd*>& list) const;
    std::vector<VVTEntryAd*>& CollectVTEntriesOfMessageSignal(
        const VMessageSignalAd& messageSignal, std::vector<VVTEntryAd*>& list) const;
    std::vector<VVTEntryAd*>& CollectVTEntriesOfNode(
        const VDataAdRoot& node, std::vector<VVTEntryAd*>& list) const;
    std::vector<VVTEntryAd*>& CollectVTEntriesOfNodeRxSig(
        const VNodeRxSigAd& relation, std::vector<VVTEntryAd*>& list) const;
    std::vector<VVTEntryAd*>& CollectVTEntriesOfNodeRxSignal(
        const VNodeRxSignalAd& relation, std::vector<VVTEntryAd*>& list) const;
    std::vector<VVTEntryAd*>& CollectVTEntriesOfNodeTxMsg(
        const VNodeTxMsgAd& relation, std::vector<VVTEntryAd*>& list) const;
    std::vector<VVTEntryAd*>& CollectVTEntriesOfSignal(
        const VDataAdRoot& signal, std::vector<VVTEntryAd*>& list) const;
    std::vector<VVTEntryAd*>& CollectVTEntriesOfValueDescription(
        const VValueDescriptionAd& description, std::vector<VVTEntryAd*>& list) const;
    std::vector<VVTEntryAd*>& CollectVTEntriesOfValueTable(
        const VDataAdRoot& valueTable, std::vector<VVTEntryAd*>& list) const;
    /// A new entry of the four objects with its row written; null when the row cannot be written.
    VVTEntryAd* CreateVTEntry(
        VNodeAd& txNode, VMessageSignalAd& messageSignal, VValueDescriptionAd& description, VNodeAd& rxNode);
    /// Deletes the entry's row and takes it off the list; false (the entry kept) when the row cannot
    /// be deleted.
    bool DeleteVTEntry(VVTEntryAd& entry);

    // Column capabilities: the provider's write flag of the column, or an attribute that holds the
    // property (35.143's property tests).

    bool CanWriteAttrDefColumnIndex();
    bool CanWriteControlUnitName();
    bool CanWriteControlUnitComment();
    bool CanWriteNetworkName();
    bool CanWriteNetworkComment();
    bool CanWriteNetworkBaudrate();
    bool CanWriteNetworkProtocol();
    bool CanWriteMessageCycleTime();
    bool CanWriteMessageTxType();
    bool CanWriteNodeAddress();
    /// Whether the provider keeps the node table's own address column (a DBC file does not: the
    /// address lives in the profile's address attribute there).
    bool KeepsNodeAddressColumn();
    bool CanWriteSignalInitialValue();
    bool CanWriteValueTableName();
    bool CanWriteValueTableComment();
    /// Bits 0 to 4 of the attribute-held properties: cycle time, transmission type, initial value,
    /// protocol, node address.
    bool IsAttrPropertyKnown(int bit) const { return (mLookupDone >> bit) & 1u; }
    bool GetAttrPropertyValue(int bit) const { return (mLookupFound >> bit) & 1u; }

    /// The assignment memory: the right-hand object's key value and the left-hand adapter.
    void RememberAssignedSignal(VSignalAd* lhs, const VDataAdRoot* rhs);
    void RememberAssignedValueTable(VValueTableAd* lhs, const VDataAdRoot* rhs);
    void ForgetAssignments()
    {
        mSignalCounterparts = {};
        mValueTableCounterparts.clear();
    }
    /// Whether the definition with the key has a value.
    bool HasAttrValues(const VSgbKey& definition) const;
    /// 139 for each message whose identifier key repeats among the messages of database the filter
    /// accepts (every one of them, keys ascending as signed numbers), 66 for each message with more
    /// than one multiplexor signal group; the single result 0 when this provider cannot save.
    VValidationResultSet& CheckMessages(VValidationResultSet& result, const VSgbDatabase& database,
        const std::function<bool(const VMessageAd&)>& filter) const;

    /// The list of an adapter's class (the argument only chooses); node receptions: the base objects.
#define EDITOR_DATA_AD_LIST(Ad, member)                                                                      \
    VSgbDataAdList<Ad>& DataAdList(const Ad&)                                                                \
    {                                                                                                        \
        return *member;                                                                                      \
    }                                                                                                        \
    const VSgbDataAdList<Ad>& DataAdList(const Ad&) const                                                    \
    {                                                                                                        \
        return *member;                                                                                      \
    }                                                                                                        \
    const VSgbDataAdList<Ad>& DataAdListOf(const Ad*) const                                                  \
    {                                                                                                        \
        return *member;                                                                                      \
    }
    EDITOR_DATA_AD_LIST(VAttrDefAd, mAttrDefs)
    EDITOR_DATA_AD_LIST(VAttrValAd, mAttrVals)
    EDITOR_DATA_AD_LIST(VControlUnitAd, mControlUnits)
    EDITOR_DATA_AD_LIST(VControlUnitEnvVarAd, mControlUnitEnvVars)
    EDITOR_DATA_AD_LIST(VControlUnitGroupAd, mControlUnitGroups)
    EDITOR_DATA_AD_LIST(VControlUnitGroupControlUnitAd, mControlUnitGroupControlUnits)
    EDITOR_DATA_AD_LIST(VControlUnitNodeAd, mControlUnitNodes)
    EDITOR_DATA_AD_LIST(VDbInfoAd, mDbInfos)
    EDITOR_DATA_AD_LIST(VEnvVarAd, mEnvVars)
    EDITOR_DATA_AD_LIST(VGatewaySignalAd, mGatewaySignals)
    EDITOR_DATA_AD_LIST(VMessageAd, mMessages)
    EDITOR_DATA_AD_LIST(VMessageSignalAd, mMessageSignals)
    EDITOR_DATA_AD_LIST(VMessageSignalGroupAd, mMessageSignalGroups)
    EDITOR_DATA_AD_LIST(VMultiplexExtAd, mMultiplexExtensions)
    EDITOR_DATA_AD_LIST(VNetworkAd, mNetworks)
    EDITOR_DATA_AD_LIST(VNetworkNodeAd, mNetworkNodes)
    EDITOR_DATA_AD_LIST(VNetworkNodeGroupAd, mNetworkNodeGroups)
    EDITOR_DATA_AD_LIST(VNodeAd, mNodes)
    EDITOR_DATA_AD_LIST(VNodeGroupAd, mNodeGroups)
    EDITOR_DATA_AD_LIST(VNodeGroupNodeAd, mNodeGroupNodes)
    EDITOR_DATA_AD_LIST(VNodeRxSigAd, mNodeRxSigs)
    EDITOR_DATA_AD_LIST(VNodeRxSignalAd, mNodeRxSignals)
    EDITOR_DATA_AD_LIST(VNodeTxMsgAd, mNodeTxMsgs)
    EDITOR_DATA_AD_LIST(VNodeTxSigAd, mNodeTxSigs)
    EDITOR_DATA_AD_LIST(VObjectValueTableAd, mObjectValueTables)
    EDITOR_DATA_AD_LIST(VSignalAd, mSignals)
    EDITOR_DATA_AD_LIST(VSignalGroupAd, mSignalGroups)
    EDITOR_DATA_AD_LIST(VSignalGroupSignalAd, mSignalGroupSignals)
    EDITOR_DATA_AD_LIST(VSignalGroupSignalGroupAd, mSignalGroupSignalGroups)
    EDITOR_DATA_AD_LIST(VSignalSubsignalAd, mSignalSubsignals)
    EDITOR_DATA_AD_LIST(VVTEntryAd, mVTEntries)
    EDITOR_DATA_AD_LIST(VValueDescriptionAd, mValueDescriptions)
    EDITOR_DATA_AD_LIST(VValueTableAd, mValueTables)
    EDITOR_DATA_AD_LIST(VVehicleAd, mVehicles)
    EDITOR_DATA_AD_LIST(VVehicleControlUnitAd, mVehicleControlUnits)
    EDITOR_DATA_AD_LIST(VVehicleControlUnitGroupAd, mVehicleControlUnitGroups)
    EDITOR_DATA_AD_LIST(VVehicleNetworkAd, mVehicleNetworks)
#undef EDITOR_DATA_AD_LIST

    bool ProviderCanSave() const override { return mProviderCanSave; }
    bool HasRelationAttributes() const override { return mTablePresent[2]; }

private:
    const std::uint64_t mSerial;
    /// Erase with the links of the object undone between the row's deletion and the list's release.
    template <typename Ad> VValidationResult EraseWith(Ad& dataAd, const std::function<void()>& afterDelete);
    /// The links of a deleted object to other adapters, undone.
    template <typename Ad> void UnlinkDeleted(Ad& dataAd);
    /// Adds the new adapter to its list with the links of its kind.
    template <typename Ad> void ListCreated(Ad& dataAd);
    /// The frame of one transfer kind: make builds the new adapter over the table from a source adapter,
    /// after runs once it is listed; attribute values are copied for an object type of 0 or more.
    template <typename Ad, typename Rowset, typename Make, typename After>
    VValidationResultSet TransferSelected(VSgbDatabase& source, const std::vector<const Ad*>& selection,
        Rowset& rowset, int missingCode, int attrObjectType, Make&& make, After&& after);
    /// EmptyTable with the trace of the failed step; ownTest (when given) names the rowset assertion.
    bool EmptyTableOf(VSgbRowsetBase& rowset, const char* ownTest, const char* step, int line);
    /// The node/signal receive (33) or transmit (34) relations of the source's list.
    template <typename Ad, typename Rowset>
    VValidationResultSet TransferNodeSigs(VSgbDatabase& source, const VSgbDataAdList<Ad>& list,
        const VSgbFilter& filter, const VSgbFilter& secondFilter, Rowset& rowset, int objectType);
    /// Steps 5 and 6 of every creation: insert, then list and link; a refused row destroys the adapter.
    /// The row takes the values of the request being served first (see VSgbCreateRequest::values).
    template <typename Ad> VValidationResultSet StoreCreated(Ad* created, Ad*& newDataAd);
    /// The bound columns of values' row other than the keys written into the new adapter's row, with
    /// what an assignment to a new object keeps in step.
    template <typename Ad> void TakeCreateValues(Ad& created, const Ad& values);
    /// Attributes of the definition given to (add) or taken from the objects of the object type.
    void MoveAttributes(VAttrDefAd& definition, int objectType, bool add);
    /// The value tables linked to an object of the linked-object type (10 signal, 20 environment
    /// variable); a link to a missing table is reported and gives a null entry.
    std::vector<VValueTableAd*>& CollectValueTablesLinkedTo(
        std::int32_t linkedType, const VDataAdRoot& object, std::vector<VValueTableAd*>& list) const;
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
    /// The reception rows read at the open, in their order, not yet made into adapters.
    struct PendingReceptions;
    void MakeReceptionsNow() const;
    /// Forgets the pending receptions (with the references they hold) without making them.
    void DropPendingReceptions();
    bool RetrieveNodeRxSigs();
    bool RetrieveNodeTxSigs();
    bool RetrieveNodeTxMsgs();
    bool RetrieveControlUnitNodes();
    bool RetrieveControlUnitEnvVars();
    bool RetrieveGatewaySignals();
    bool RetrieveVTEntries();
    bool RetrieveMultiplexExtensions();
    bool RetrieveGroups();
    bool RetrieveGroupObjects();
    bool RetrieveVersionInfo();
    void BuildVirtMessageSignals();
    void BuildVirtNodeRxSignals();
    // The eight kinds of group-member rows.
    void RetrieveControlUnitGroupControlUnit(VSgbRowsetGroupObject& rowset);
    void RetrieveMessageSignalGroup(VSgbRowsetGroupObject& rowset);
    void RetrieveNetworkNodeGroup(VSgbRowsetGroupObject& rowset);
    void RetrieveNodeGroupNode(VSgbRowsetGroupObject& rowset);
    void RetrieveSignalGroupSignal(VSgbRowsetGroupObject& rowset);
    void RetrieveSignalGroupSignalGroup(VSgbRowsetGroupObject& rowset);
    void RetrieveSignalSubsignal(VSgbRowsetGroupObject& rowset);
    void RetrieveVehicleControlUnitGroup(VSgbRowsetGroupObject& rowset);
    /// Sets the special-protocol flag from the networks read (once per opening).
    void SetSpecialProtocolFlag();
    /// A virtual message signal of the subsignal in the message, with its proxy recorded.
    VVirtMessageSignalAd* MakeVirtMessageSignal(const VSignalSubsignalAd& subsignal, VMessageAd& message);
    template <typename Pred> bool AnyNetwork(Pred&& pred) const;
    static bool IsWritable(VSgbRowsetBase& rowset, std::size_t column);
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
    /// Lookup groups over the lists above, and the count of row writes that drops them.
    std::unique_ptr<lookup::DatabaseLookups> mLookups;
    std::uint64_t mRowWrites = 0;
    /// The values the create being served takes into its new row (null: the defaults).
    const VDataAdRoot* mCreateValues = nullptr;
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
    /// Sorted by (message id, signal id), equal pairs in list order.
    std::vector<std::pair<std::pair<DB_ID, DB_ID>, VMessageSignalAd*>> mMessageSignalIndex;
    /// Where the last lookup in it ended: rows that follow the mappings' order look one entry on.
    mutable std::size_t mMessageSignalHint = 0;
    /// The mapping reader enters the index as it reads (the list was empty before it).
    bool mMessageSignalIndexOfRows = false;
    /// The index holds the mapping list's adapters in list order (it needed no sorting).
    bool mMessageSignalIndexInListOrder = false;
    /// Definitions left out for their object type while the tables are read.
    std::set<DB_ID> mSkippedAttrDefs;
    /// A table failed between rows while the tables were read.
    bool mReadFailed = false;
    bool mSpecialProtocol = false;
    bool mNodeRxSignalHasTxNode = false;
    std::unique_ptr<PendingReceptions> mPendingReceptions;
    /// Bits of the cached attribute lookups: done, and found.
    unsigned mLookupDone = 0;
    unsigned mLookupFound = 0;
    VAttrDefAd* mJ1939PgAppearanceDef = nullptr;
    VAttrDefAd* mSigLongNameDef = nullptr;
    /// One table slot per signal, no node each.
    VFlatMap<std::int32_t, VSignalAd*> mSignalCounterparts;
    std::map<std::int32_t, VValueTableAd*> mValueTableCounterparts;
    std::unique_ptr<VVersionInfoRowsetOverTable> mVersionInfoRowset;
};

} // namespace editor
