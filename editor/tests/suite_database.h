// The database and document of the editor's tests: a DBC file opened through the real provider, its
// tables read into adapter lists, and the extra tables of the test provider on the same path. Row
// writes stay in memory (the adapters' copies); the document records its modified flag and hints.
#pragma once

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/version_info.h"
#include "editor/adapters/signal_ad.h"
#include "editor/commands/document.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/tests/table_reader.h"
#include "editor/validate/validation_result.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace editor::testing {

/// The version-information table in memory, counting the rows written.
class SuiteVersionInfoRowset : public VSgbVersionInfoRowset
{
public:
    platform::com::HRESULT MoveFirst() override;
    platform::com::HRESULT ReadNext(VVersionInfoRow& row) override;
    platform::com::HRESULT SetCurrentRow(const VVersionInfoRow& row) override;
    platform::com::HRESULT InsertRow(const VVersionInfoRow& row) override;

    std::vector<VVersionInfoRow> rows;
    int inserts = 0;
    int updates = 0;

private:
    std::size_t mNext = 0;
    std::size_t mCurrent = 0;
};

class SuiteDatabase : public VSgbDatabase
{
public:
    SuiteDatabase() = default;
    SuiteDatabase(const SuiteDatabase&) = delete;
    SuiteDatabase& operator=(const SuiteDatabase&) = delete;
    ~SuiteDatabase() override;

    /// Registers the real provider, opens the file through it and reads the tables; then opens the
    /// test provider on the same path for the tables a DBC file lacks. The first failure is returned
    /// and leaves the database closed.
    HRESULT Open(const std::string& path);
    /// Releases every adapter and both connections.
    void Close();

    const ProviderConnection& Connection() const { return mConnection; }
    const ProviderConnection& ExtraTables() const { return mExtra; }

    /// The definition with a name, or null.
    VAttrDefAd* FindAttrDef(const std::string& name) const;

    // The tables read at Open.
    VSgbDataAdList<VAttrDefAd> attrDefs;
    VSgbDataAdList<VAttrValAd> attrValues;
    std::vector<VNetwork> networkRows;
    std::vector<VMessage> messageRows;
    std::vector<VSignal> signalRows;
    std::vector<VNode> nodeRows;
    std::vector<VMessageSignal> messageSignalRows;
    std::vector<VMultiplexExt> multiplexExtRows;
    std::vector<VVehicle> vehicleRows;
    std::vector<VNodeTxMsg> nodeTxMessageRows;
    std::vector<VNodeRxSignal> nodeRxSignalRows;
    std::vector<VControlUnit> controlUnitRows;
    std::vector<VNetworkNode> networkNodeRows;
    std::vector<VControlUnitNode> controlUnitNodeRows;
    std::vector<VValueTable> valueTableRows;
    std::vector<VValueDescription> valueDescriptionRows;
    std::vector<VEnvVar> envVarRows;
    std::vector<VVehicleNetwork> vehicleNetworkRows;
    std::vector<VVehicleControlUnit> vehicleControlUnitRows;

    // The adapters built from them (the network, message and signal kinds).
    VSgbDataAdList<VNetworkAd> networks;
    VSgbDataAdList<VMessageAd> messages;
    VSgbDataAdList<VSignalAd> signals;
    VSgbDataAdList<VMessageSignalAd> messageSignals;
    VSgbDataAdList<VMultiplexExtAd> multiplexExts;

    // The node, control-unit, relation, value-table, variable, vehicle and group kinds.
    VSgbDataAdList<VNodeAd> nodes;
    VSgbDataAdList<VControlUnitAd> controlUnits;
    VSgbDataAdList<VNetworkNodeAd> networkNodes;
    VSgbDataAdList<VControlUnitNodeAd> controlUnitNodes;
    VSgbDataAdList<VNodeTxMsgAd> nodeTxMessages;
    VSgbDataAdList<VNodeRxSignalAd> nodeRxSignals;
    VSgbDataAdList<VValueTableAd> valueTables;
    VSgbDataAdList<VValueDescriptionAd> valueDescriptions;
    VSgbDataAdList<VEnvVarAd> envVars;
    VSgbDataAdList<VVehicleAd> vehicles;
    VSgbDataAdList<VVehicleNetworkAd> vehicleNetworks;
    VSgbDataAdList<VVehicleControlUnitAd> vehicleControlUnits;
    VSgbDataAdList<VNodeGroupAd> nodeGroups;
    VSgbDataAdList<VSignalGroupAd> signalGroups;
    VSgbDataAdList<VControlUnitGroupAd> controlUnitGroups;
    VSgbDataAdList<VNetworkNodeGroupAd> networkNodeGroups;
    VSgbDataAdList<VNodeGroupNodeAd> nodeGroupNodes;
    VSgbDataAdList<VSignalSubsignalAd> signalSubsignals;
    /// The version-information table, when a test gives the database one.
    std::unique_ptr<SuiteVersionInfoRowset> versionInfo;

    /// The next create, copy or delete answers this code (0: the operation runs) and is then reset.
    int failNextWith = 0;
    /// The next create or copy answers this warning after it made the object.
    int warnNextWith = 0;
    /// The create, copy, delete and virtual-entry calls in order ("create 2", "delete 10", ...).
    std::vector<std::string> calls;
    /// Called before the row is deleted (tests check the hints sent before).
    std::function<void(VDataAdRoot&)> onDelete;
    /// Raw values of the value table linked to a signal, by the signal's DB_ID (set by tests).
    std::map<DB_ID, std::vector<long long>> linkedValueTables;
    /// Whether the database reports a writable protocol and a provider that saves (tests may change it).
    bool canSave = true;

    VNetworkAd* FindNetwork(const std::string& name) const;
    VMessageAd* FindMessage(const std::string& name) const;
    VSignalAd* FindSignal(const std::string& name) const;
    VMessageSignalAd* FindMessageSignal(const std::string& message, const std::string& signal) const;
    VNodeAd* FindNode(const std::string& name) const;
    VValueTableAd* FindValueTable(const std::string& name) const;
    /// Links a node to a network (as a network-node row would).
    VNetworkNodeAd& AddNetworkNode(VNetworkAd& network, VNodeAd& node);

    // VSgbDatabase
    std::vector<VAttrDefAd*> CollectAttrDefsOfObjectType(int objectType) const override;
    VAttrValAd* FindAttributeValue(const VSgbKey& object, const VSgbKey& attrDef, const VSgbKey& optId1,
        const VSgbKey& optId2) const override;
    /// Copies the row of rhs into lhs for the adapter kinds the suite knows (keys only when asked);
    /// 0 on success, 120 for a kind it does not know.
    VValidationResult AssignDataAdImp(VDataAdRoot& lhs, const VDataAdRoot& rhs, bool setPrimaryKeys) override;
    VValidationResultSet AssignAttrDefImp(
        VDataAdRoot& lhs, const VDataAdRoot& rhs, bool setPrimaryKeys) override;
    std::string ReadAttributeFile(const VAttrValAd& value) override;
    void WriteAttributeFile(const VAttrValAd& value, const std::string& bytes) override;
    bool ProviderCanSave() const override { return canSave; }
    VAttrDefAd* FindAttrDef(const std::string& name, int objectType, int valueType) const override;
    VAttrValAd* CreateAttributeValue(VDataAdRoot& object, VAttrDefAd& definition) override;
    std::vector<VNetworkAd*> GetNetworkAds() const override;
    std::vector<VMessageAd*> GetMessageAds() const override;
    std::vector<VMessageAd*> GetNetworkTxMessages(const VNetworkAd& network) const override;
    bool IsMessageReceived(const VMessageAd& message) const override;
    bool IsMessageTransmitted(const VMessageAd& message) const override;
    bool IsMessageSignalReceived(const VMessageSignalAd& messageSignal) const override;
    bool GetLinkedValueTable(const VSignalAd& signal, std::vector<long long>& rawValues) const override;
    /// In attribute mode the send-type enumeration; else none (the DBC provider's column is read-only).
    bool HasMessageTxType() const override;
    bool IsExtMultiplexingInUse() const override { return multiplexExts.size() > 0; }
    void LinkMultiplexExt() override;
    void MarkMultiplexLinksStale() override { mLinksStale = true; }
    bool AllowsLargeMultiplexorValues() const override { return mLargeValues; }
    void AllowLargeMultiplexorValues() override { mLargeValues = true; }
    bool HasRelationAttributes() const override { return true; }

    std::vector<VNodeAd*> GetNodeAds() const override { return { nodes.begin(), nodes.end() }; }
    VDataAdRoot* FindNodeAd(const VSgbKey& key) const override;
    std::vector<VControlUnitAd*> GetControlUnitAds() const override
    {
        return { controlUnits.begin(), controlUnits.end() };
    }
    std::vector<VNetworkNodeAd*> GetNetworkNodeAds() const override
    {
        return { networkNodes.begin(), networkNodes.end() };
    }
    std::vector<VControlUnitNodeAd*> GetControlUnitNodeAds() const override
    {
        return { controlUnitNodes.begin(), controlUnitNodes.end() };
    }
    std::vector<VNodeTxMsgAd*> GetNodeTxMsgAds() const override
    {
        return { nodeTxMessages.begin(), nodeTxMessages.end() };
    }
    std::vector<VNodeRxSignalAd*> GetNodeRxSignalAds() const override
    {
        return { nodeRxSignals.begin(), nodeRxSignals.end() };
    }
    std::vector<VValueTableAd*> GetValueTableAds() const override
    {
        return { valueTables.begin(), valueTables.end() };
    }
    std::vector<VValueDescriptionAd*> GetValueDescriptionAds() const override
    {
        return { valueDescriptions.begin(), valueDescriptions.end() };
    }
    std::vector<VVehicleNetworkAd*> GetVehicleNetworkAds() const override
    {
        return { vehicleNetworks.begin(), vehicleNetworks.end() };
    }
    std::vector<VVehicleControlUnitAd*> GetVehicleControlUnitAds() const override
    {
        return { vehicleControlUnits.begin(), vehicleControlUnits.end() };
    }
    std::vector<VNetworkNodeGroupAd*> GetNetworkNodeGroupAds() const override
    {
        return { networkNodeGroups.begin(), networkNodeGroups.end() };
    }
    std::vector<VNodeGroupNodeAd*> GetNodeGroupNodeAds() const override
    {
        return { nodeGroupNodes.begin(), nodeGroupNodes.end() };
    }
    std::vector<VSignalSubsignalAd*> GetSignalSubsignalAds() const override
    {
        return { signalSubsignals.begin(), signalSubsignals.end() };
    }
    VMessageSignalAd* FindItem(const VSgbKey& message, const VSgbKey& signal) const override;
    VSgbVersionInfoRowset* GetVersionInfoRowset() const override { return versionInfo.get(); }

    /// Default rows of networks, nodes, messages, signals, value tables and vehicles; network-node
    /// relations; a warning or failure when a test asks for one.
    VValidationResult CreateDataAdImp(const VSgbCreateRequest& request, VDataAdRoot*& newObject) override;
    VValidationResult CopyDataAdImp(const VDataAdRoot& source, VDataAdRoot*& newObject) override;
    VValidationResult DeleteDataAdImp(VDataAdRoot& object) override;
    VDataAdRoot* FindLiveObject(const VDataAdRoot& copy) const override;
    VDataAdRoot* FindLiveRow(int objectType, const std::function<bool(const VDataAdRoot&)>& same,
        const std::function<VDataAdRoot*()>& ownList) const override;
    void AddVirtualMessageSignals(VMessageAd&, VSignalAd&) override { calls.push_back("virtual ms"); }
    void AddVirtualNodeRxSignals(VNodeAd&, VMessageSignalAd&) override { calls.push_back("virtual rx"); }
    void RemoveVirtualMessageSignals(VMessageSignalAd&) override { calls.push_back("remove virtual ms"); }
    void RemoveVirtualNodeRxSignals(VNodeAd&, VMessageSignalAd&) override
    {
        calls.push_back("remove virtual rx");
    }

    int assignments = 0;

protected:
    /// Called at the end of Open, after the tables are read: derived suites build their adapters.
    virtual HRESULT ReadAdapters() { return platform::com::S_OK; }
    /// Copies rows of the kinds a derived suite adds; false when it does not know the kind.
    virtual bool AssignRow(VDataAdRoot& /*lhs*/, const VDataAdRoot& /*rhs*/, bool /*setPrimaryKeys*/)
    {
        return false;
    }

private:
    void BuildRelationAdapters();

    ProviderConnection mConnection;
    ProviderConnection mExtra;
    std::map<const VAttrValAd*, std::string> mFiles;
    bool mLinksStale = true;
    bool mLargeValues = false;
};

/// Copies rhs's row into lhs when both are Ad; keys stay lhs's unless setPrimaryKeys.
template <typename Ad> bool AssignRowOf(VDataAdRoot& lhs, const VDataAdRoot& rhs, bool setPrimaryKeys)
{
    auto* target = dynamic_cast<Ad*>(&lhs);
    const auto* source = dynamic_cast<const Ad*>(&rhs);
    if (!target || !source)
        return false;
    auto row = source->GetRow();
    if (!setPrimaryKeys) {
        auto keys = target->GetRow();
        // Key columns keep the target's values: copy the source's non-key columns over the target's row.
        auto dst = keys.Columns();
        auto src = row.Columns();
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            (
                [&] {
                    if constexpr (!std::is_same_v<std::decay_t<decltype(std::get<I>(dst))>, VSgbKey>)
                        std::get<I>(dst) = std::get<I>(src);
                }(),
                ...);
        }
        (std::make_index_sequence<std::tuple_size_v<decltype(dst)>>());
        row = keys;
    }
    target->GetRow() = row;
    return true;
}

/// The document of the tests: its database, its modified flag and the update hints it was sent.
class SuiteDocument : public VSgbDocument
{
public:
    struct Hint
    {
        long hint;
        const VDataAdRoot* object;
    };

    /// Opens the database, then resets the new-key counters, so new objects of each table count from 1.
    HRESULT Open(const std::string& path);

    bool IsModified() const override { return mModified; }
    void SetModifiedFlag(bool modified) override
    {
        mModified = modified;
        modifiedHistory.push_back(modified);
    }
    VSgbDatabase& GetDatabase() override { return *database; }
    void UpdateAllViews(const VSgbUpdateHint& hint) override { hints.push_back({ hint.GetKind(), &hint.GetObject() }); }

    explicit SuiteDocument(std::unique_ptr<SuiteDatabase> db = std::make_unique<SuiteDatabase>())
        : database(std::move(db))
    {
    }

    std::unique_ptr<SuiteDatabase> database;
    std::vector<bool> modifiedHistory;
    std::vector<Hint> hints;

private:
    bool mModified = false;
};

/// A DBC text written into a scratch folder of the test; its path.
std::string WriteScratchDbc(const std::string& text, const std::string& fileName = "suite.dbc");

} // namespace editor::testing
