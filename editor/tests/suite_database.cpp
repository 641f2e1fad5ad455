/*
 * Loads a DBC file through two providers into row vectors, builds the adapter objects from those
 * rows, and then answers the editor's database calls from the resulting lists. Open starts with
 * Close, reads the tables, and creates the plain objects before the relations that refer to them;
 * Close takes the same graph apart in the opposite direction. Creating, copying and deleting work
 * on the lists in memory, are logged in calls, and can be made to fail or warn once through
 * failNextWith and warnNextWith. Several queries, such as IsMessageReceived, read the stored rows
 * instead of the adapters. A small in-memory version rowset and a document that wraps the database
 * complete the set.
 */
#include "editor/tests/suite_database.h"

#include "editor/adapters/plugin_events.h"
#include "editor/data/data_ad_templates.h"
#include "editor/profile/profile.h"
#include "editor/tests/test_provider.h"

#include "testing/testsupport.h"

#include "platform/oledb/types.h"

#include <utility>

namespace editor::testing {

using platform::com::FAILED;
using platform::com::S_OK;
using platform::com::SUCCEEDED;

namespace {

/// The adapter of the list whose DB_ID is the key's, or null.
template <typename List>
auto FindById(const List& list, const VSgbKey& key) -> std::remove_cvref_t<decltype(*list.begin())>
{
    // Only the numeric id is compared; the key's status is ignored, so a caller that cares about a
    // null key has to check it first.
    for (auto* ad : list)
        if (ad->GetDbID()->id == key.id)
            return ad;
    return nullptr;
}

} // namespace

// Moves only the read position. mCurrent keeps its value, so SetCurrentRow still writes to the row
// last read until ReadNext is called again.
HRESULT SuiteVersionInfoRowset::MoveFirst()
{
    mNext = 0;
    return S_OK;
}

HRESULT SuiteVersionInfoRowset::ReadNext(VVersionInfoRow& row)
{
    if (mNext >= rows.size())
        return platform::oledb::DB_S_ENDOFROWSET;
    // mCurrent remembers the row just handed out while mNext is already one ahead: after the first
    // read mCurrent is 0 and mNext is 1. SetCurrentRow depends on this difference.
    mCurrent = mNext++;
    row = rows[mCurrent];
    return S_OK;
}

// Updates the row that the last ReadNext returned, so a read has to come first. With no rows at
// all, at() throws instead of writing out of bounds.
HRESULT SuiteVersionInfoRowset::SetCurrentRow(const VVersionInfoRow& row)
{
    VVersionInfoRow& current = rows.at(mCurrent);
    // An ignored status keeps the stored key column, which lets a caller update version and
    // modified without supplying the keys again.
    if (row.objectTypeStatus != DBSTATUS_S_IGNORE)
        current.objectType = row.objectType;
    if (row.objectIdStatus != DBSTATUS_S_IGNORE)
        current.objectId = row.objectId;
    current.version = row.version;
    current.modified = row.modified;
    ++updates;
    return S_OK;
}

HRESULT SuiteVersionInfoRowset::InsertRow(const VVersionInfoRow& row)
{
    // The row goes to the end, so a read loop that is still running will reach it too. mCurrent is
    // an index and not a pointer, so it stays valid when the vector grows.
    rows.push_back(row);
    ++inserts;
    return S_OK;
}

SuiteDatabase::~SuiteDatabase()
{
    Close();
}

// Returns the first failing result. Relation adapters can only be built once both of their ends
// exist, so the order of the steps below matters.
HRESULT SuiteDatabase::Open(const std::string& path)
{
    // Makes reopening possible, and also wipes the call log, the planned failure and warning codes
    // and linkedValueTables. Set those after Open, not before.
    Close();
    HRESULT hr = RegisterSigbaseProvider();
    if (SUCCEEDED(hr))
        hr = mConnection.Open(kSigbaseProgId, path);
    if (FAILED(hr))
        return hr;

    // Definitions and values are needed only to build their adapters, so their rows stay local;
    // the other tables keep their rows in members that later queries use.
    std::vector<VAttrDef> defs;
    std::vector<VAttrVal> values;
    // Keeps the first failure: once hr has failed, later results no longer replace it. The
    // argument is evaluated before the call, so the remaining tables are still read after a
    // failure.
    const auto read = [&](HRESULT step) {
        if (SUCCEEDED(hr))
            hr = step;
    };
    read(ReadRecords<VAttrDef, VAttrDefColumns>(
        mConnection, u"Sgb_Attribute_Definition", columns::AttrDef(), defs));
    read(ReadRecords<VAttrVal, VAttrValColumns>(
        mConnection, u"Sgb_Attribute_Value", columns::AttrVal(), values));
    read(
        ReadRecords<VNetwork, VNetworkColumns>(mConnection, u"Sgb_Network", columns::Network(), networkRows));
    read(
        ReadRecords<VMessage, VMessageColumns>(mConnection, u"Sgb_Message", columns::Message(), messageRows));
    read(ReadRecords<VSignal, VSignalColumns>(mConnection, u"Sgb_Signal", columns::Signal(), signalRows));
    read(ReadRecords<VNode, VNodeColumns>(mConnection, u"Sgb_Node", columns::Node(), nodeRows));
    read(ReadRecords<VMessageSignal>(
        mConnection, u"Sgb_Message_Signal", columns::MessageSignal(), messageSignalRows));
    read(ReadRecords<VMultiplexExt, VMultiplexExtColumns>(
        mConnection, u"Sgb_Multiplexing_Ext", columns::MultiplexExt(), multiplexExtRows));
    read(ReadRecords<VNodeTxMsg>(
        mConnection, u"Sgb_Node_TxMessage", columns::NodeTxMessage(), nodeTxMessageRows));
    read(ReadRecords<VNodeRxSignal>(
        mConnection, u"Sgb_Node_RxSignal", columns::NodeRxSignal(), nodeRxSignalRows));
    read(ReadRecords<VControlUnit, VNamedColumns>(mConnection, u"Sgb_ECU", columns::Vehicle(), controlUnitRows));
    read(ReadRecords<VNetworkNode>(mConnection, u"Sgb_Network_Node", columns::NetworkNode(), networkNodeRows));
    read(ReadRecords<VControlUnitNode>(
        mConnection, u"Sgb_ECU_Node", columns::ControlUnitNode(), controlUnitNodeRows));
    read(ReadRecords<VValueTable, VNamedColumns>(
        mConnection, u"Sgb_Valuetable", columns::Vehicle(), valueTableRows));
    read(ReadRecords<VValueDescription, VValueDescriptionColumns>(
        mConnection, u"Sgb_Value_Description", columns::ValueDescription(), valueDescriptionRows));
    read(ReadRecords<VEnvVar, VEnvVarColumns>(mConnection, u"Sgb_EnvVar", columns::EnvVar(), envVarRows));
    read(ReadRecords<VAttrVal, VAttrValColumns>(
        mConnection, u"Sgb_AttributeRel_Value", columns::AttrRelVal(), values));
    // Nothing has been built from the rows yet; Close drops the ones already read, so a failed
    // open leaves no half-filled tables behind.
    if (FAILED(hr)) {
        Close();
        return hr;
    }
    // Definitions come before values because a value adapter takes a reference to its definition.
    for (const VAttrDef& row : defs) {
        auto* def = new VAttrDefAd(row, nullptr, *this);
        attrDefs.Append(*def);
    }
    for (const VAttrVal& row : values) {
        VAttrDefAd* def = nullptr;
        for (VAttrDefAd* candidate : attrDefs)
            if (candidate->GetDbID()->id == row.attributeDefinition.id)
                def = candidate;
        // A value whose definition id is not in the file gets no adapter and is dropped silently.
        if (!def)
            continue;
        auto* value = new VAttrValAd(row, *def, nullptr, *this);
        attrValues.Append(*value);
    }

    // The adapters; after each network the global protocol values follow it.
    for (const VNetwork& row : networkRows) {
        auto* network = new VNetworkAd(row, nullptr, *this);
        networks.Append(*network);
        // These settings are global, so with several networks the last row decides what remains in
        // force.
        SetGlobalProtocolKind(network->GetProtocol());
        if (ProviderCanSave())
            SetGlobalProtocolType(network->GetProtocolType());
    }
    for (const VMessage& row : messageRows)
        messages.Append(*new VMessageAd(row, nullptr, *this));
    for (const VSignal& row : signalRows)
        signals.Append(*new VSignalAd(row, nullptr, *this));
    // Same id-only lookup as FindById, returning a null pointer of the list's element type when
    // nothing matches.
    auto byKey = [](const auto& list, const VSgbKey& key) {
        for (auto* ad : list)
            if (ad->GetDbID()->id == key.id)
                return ad;
        return decltype(*list.begin())(nullptr);
    };
    for (const VMessageSignal& row : messageSignalRows) {
        VMessageAd* message = byKey(messages, row.message);
        VSignalAd* signal = byKey(signals, row.signal);
        // A row that names an unknown message or signal is skipped, since the adapter needs
        // references to both.
        if (!message || !signal)
            continue;
        auto* ms = new VMessageSignalAd(row, *message, *signal, nullptr, *this);
        messageSignals.Append(*ms);
        // The message and the signal each keep a pointer to the link besides the list's own. Close
        // has to remove both before messageSignals is cleared.
        message->AddMessageSignal(ms);
        signal->AddMessageSignal(ms);
    }
    // Finds the two message signals a multiplexing row connects. For a row with message 5, signal
    // 12 and multiplexor signal 9, the link (5, 12) becomes multiplexed and the link (5, 9)
    // becomes multiplexor; links of other messages are passed over.
    for (const VMultiplexExt& row : multiplexExtRows) {
        VMessageSignalAd* multiplexed = nullptr;
        VMessageSignalAd* multiplexor = nullptr;
        for (VMessageSignalAd* ms : messageSignals) {
            if (ms->GetDbID()->id != row.message.id)
                continue;
            if (ms->GetOptID1()->id == row.signal.id)
                multiplexed = ms;
            if (ms->GetOptID1()->id == row.multiplexorSignal.id)
                multiplexor = ms;
        }
        // Both ends must be present in the same message, otherwise the row yields no adapter.
        if (multiplexed && multiplexor) {
            auto* ext = new VMultiplexExtAd(row, *multiplexed, *multiplexor, nullptr, *this);
            multiplexExts.Append(*ext);
            // Stays true once one row has large values; only Close sets it back.
            mLargeValues = mLargeValues || ext->HasLargeValues();
        }
    }
    // The pointers from message signals to these rows are not set here; LinkMultiplexExt does it
    // on its first call after this.
    mLinksStale = true;

    RegisterTestTablesProvider();
    // The vehicle tables come from a second provider opened on the same path, through its own
    // connection.
    hr = mExtra.Open(CLSID_TestTables, path);
    if (SUCCEEDED(hr))
        hr = ReadRecords<VVehicle, VNamedColumns>(mExtra, u"Sgb_Vehicle", columns::Vehicle(), vehicleRows);
    if (SUCCEEDED(hr))
        hr = ReadRecords<VVehicleNetwork>(
            mExtra, u"Sgb_Vehicle_Network", columns::VehicleNetwork(), vehicleNetworkRows);
    if (SUCCEEDED(hr))
        hr = ReadRecords<VVehicleControlUnit>(mExtra, u"Sgb_Vehicle_ECU", { u"Vehicle", u"ECU" }, vehicleControlUnitRows);
    // Needs the networks, messages and message signals built above as well as the vehicle rows
    // just read.
    if (SUCCEEDED(hr))
        BuildRelationAdapters();
    if (SUCCEEDED(hr))
        hr = ReadAdapters();
    // A late failure also throws away the adapters that were already built; hr still holds the
    // reason for the caller.
    if (FAILED(hr))
        Close();
    return hr;
}

// Builds the remaining objects and relations from the rows. In each case the plain objects go
// first, because the relations look up both ends by id and are left out when one is missing.
void SuiteDatabase::BuildRelationAdapters()
{
    for (const VNode& row : nodeRows)
        nodes.Append(*new VNodeAd(row, nullptr, *this));
    for (const VControlUnit& row : controlUnitRows)
        controlUnits.Append(*new VControlUnitAd(row, nullptr, *this));
    for (const VNetworkNode& row : networkNodeRows) {
        VNetworkAd* network = FindById(networks, row.first);
        VNodeAd* node = FindById(nodes, row.second);
        if (network && node)
            networkNodes.Append(*new VNetworkNodeAd(row, *network, *node, nullptr, *this));
    }
    for (const VControlUnitNode& row : controlUnitNodeRows) {
        VControlUnitAd* unit = FindById(controlUnits, row.first);
        VNodeAd* node = FindById(nodes, row.second);
        if (unit && node)
            controlUnitNodes.Append(*new VControlUnitNodeAd(row, *unit, *node, nullptr, *this));
    }
    for (const VNodeTxMsg& row : nodeTxMessageRows) {
        VNodeAd* node = FindById(nodes, row.first);
        VMessageAd* message = FindById(messages, row.second);
        if (node && message)
            nodeTxMessages.Append(*new VNodeTxMsgAd(row, *node, *message, nullptr, *this));
    }
    // Taken by value because the transmitter key may be replaced below; the stored row in
    // nodeRxSignalRows keeps what the file gave.
    for (VNodeRxSignal row : nodeRxSignalRows) {
        VNodeAd* node = FindById(nodes, row.node);
        // A reception refers to a signal within a certain message, so the pair of keys is looked
        // up and not the signal alone.
        VMessageSignalAd* ms = FindItem(row.message, row.signal);
        if (!node || !ms)
            continue;
        // The file's receptions hold no transmitter: base objects for all transmitters.
        if (row.txNode.status != DBSTATUS_S_OK)
            row.txNode = { VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithoutTxNodes, DBSTATUS_S_OK };
        auto* relation = new VNodeRxSignalAd(row, *node, *ms, nullptr, *this);
        nodeRxSignals.Append(*relation);
        // The node holds a second pointer to the reception. DeleteDataAdImp and Close take it out
        // again before the reception leaves its list.
        node->AddRxSignal(relation);
    }
    for (const VValueTable& row : valueTableRows)
        valueTables.Append(*new VValueTableAd(row, nullptr, *this));
    for (const VValueDescription& row : valueDescriptionRows)
        valueDescriptions.Append(*new VValueDescriptionAd(row, nullptr, *this));
    for (const VEnvVar& row : envVarRows)
        envVars.Append(*new VEnvVarAd(row, nullptr, *this));
    for (const VVehicle& row : vehicleRows)
        vehicles.Append(*new VVehicleAd(row, nullptr, *this));
    for (const VVehicleNetwork& row : vehicleNetworkRows) {
        VVehicleAd* vehicle = FindById(vehicles, row.first);
        VNetworkAd* network = FindById(networks, row.second);
        if (vehicle && network)
            vehicleNetworks.Append(*new VVehicleNetworkAd(row, *vehicle, *network, nullptr, *this));
    }
    for (const VVehicleControlUnit& row : vehicleControlUnitRows) {
        VVehicleAd* vehicle = FindById(vehicles, row.first);
        VControlUnitAd* unit = FindById(controlUnits, row.second);
        if (vehicle && unit)
            vehicleControlUnits.Append(*new VVehicleControlUnitAd(row, *vehicle, *unit, nullptr, *this));
    }
}

VDataAdRoot* SuiteDatabase::FindNodeAd(const VSgbKey& key) const
{
    return FindById(nodes, key);
}

// A message signal is identified by two keys: its DB_ID is the message's and its first optional id
// is the signal's. Returns null when the pair does not exist.
VMessageSignalAd* SuiteDatabase::FindItem(const VSgbKey& message, const VSgbKey& signal) const
{
    for (VMessageSignalAd* ms : messageSignals)
        if (*ms->GetDbID() == message && *ms->GetOptID1() == signal)
            return ms;
    return nullptr;
}

VNodeAd* SuiteDatabase::FindNode(const std::string& name) const
{
    for (VNodeAd* ad : nodes)
        if (ad->GetName() == name)
            return ad;
    return nullptr;
}

VValueTableAd* SuiteDatabase::FindValueTable(const std::string& name) const
{
    for (VValueTableAd* ad : valueTables)
        if (ad->GetName() == name)
            return ad;
    return nullptr;
}

// Does not look for an existing link, so calling it twice with the same network and node appends
// two.
VNetworkNodeAd& SuiteDatabase::AddNetworkNode(VNetworkAd& network, VNodeAd& node)
{
    auto* link = new VNetworkNodeAd(nullptr, network, node, *this);
    networkNodes.Append(*link);
    return *link;
}

namespace {

/// A default object of the kind the list holds, appended to it.
template <typename Ad> VDataAdRoot* CreateIn(VSgbDataAdList<Ad>& list, VSgbDatabase& database)
{
    // Null in place of a row makes a new object with default contents, unlike the adapters that
    // Open builds from file rows.
    auto* object = new Ad(nullptr, database);
    list.Append(*object);
    return object;
}

// Appends a renamed copy of source with a key of its own, or returns null when source is not of
// the list's class.
template <typename Ad> VDataAdRoot* CopyIn(VSgbDataAdList<Ad>& list, const VDataAdRoot& source)
{
    const auto* typed = dynamic_cast<const Ad*>(&source);
    if (!typed)
        return nullptr;
    auto* object = new Ad(nullptr, *source.GetDatabase());
    // The row assignment below brings the source's key along, so the fresh key is saved first and
    // put back afterwards. If the new object has id 21 and the source id 4, the copy ends up with
    // 21 and the two remain distinguishable.
    VSgbKey key = *object->GetDbID();
    object->GetRow() = typed->GetRow();
    object->SetKey(key.id, key.status);
    // A source called "Speed" gives "Speed_copy". Copying the same source twice gives the same
    // name twice, as no uniqueness check is made.
    object->SetName(typed->GetName() + "_copy");
    list.Append(*object);
    return object;
}

// False means the object is of another class or is not in this list, which lets DeleteDataAdImp
// try one list after the other.
template <typename Ad> bool RemoveFrom(VSgbDataAdList<Ad>& list, VDataAdRoot& object)
{
    auto* typed = dynamic_cast<Ad*>(&object);
    return typed && list.Remove(*typed);
}

} // namespace

VValidationResult SuiteDatabase::CreateDataAdImp(const VSgbCreateRequest& request, VDataAdRoot*& newObject)
{
    // Logged before anything can fail, so refused and unsupported requests appear in calls too.
    calls.push_back("create " + std::to_string(request.objectType));
    // Reading the code also resets it, so exactly one call is refused. A planned warning is left
    // in place for the next call that succeeds.
    if (const int code = std::exchange(failNextWith, 0))
        return VValidationResult(code);
    // The object types handled here are 0 vehicle, 2 network, 3 network node, 6 node, 7 node
    // reception, 8 message, 10 signal and 22 value table. FindLiveObject and FindLiveRow use the
    // same numbers and have to be kept in step.
    switch (request.objectType) {
    case 2:
        newObject = CreateIn(networks, *this);
        break;
    case 6:
        newObject = CreateIn(nodes, *this);
        break;
    case 8:
        newObject = CreateIn(messages, *this);
        break;
    case 10:
        newObject = CreateIn(signals, *this);
        break;
    case 22:
        newObject = CreateIn(valueTables, *this);
        break;
    case 0:
        newObject = CreateIn(vehicles, *this);
        break;
    case 3: {
        // The parts must come as network, then node, and be of those classes, because the cast
        // results are dereferenced unchecked. Too few parts make at() throw.
        auto* network = dynamic_cast<VNetworkAd*>(request.parts.at(0));
        auto* node = dynamic_cast<VNodeAd*>(request.parts.at(1));
        newObject = &AddNetworkNode(*network, *node);
        break;
    }
    // Expects the receiving node, then the message signal. A third part is optional and names the
    // transmitting node.
    case 7: {
        auto* node = dynamic_cast<VNodeAd*>(request.parts.at(0));
        auto* ms = dynamic_cast<VMessageSignalAd*>(request.parts.at(1));
        auto* relation = new VNodeRxSignalAd(nullptr, *node, *ms, *this);
        if (request.parts.size() > 2)
            relation->SetTxNode(*dynamic_cast<VNodeAd*>(request.parts[2]));
        nodeRxSignals.Append(*relation);
        // Registers the reception with its node as Open does, so that deleting and closing find
        // the same structure whichever way it was made.
        node->AddRxSignal(relation);
        newObject = relation;
        break;
    }
    default:
        return VValidationResult(282);
    }
    // The object has been created even when this carries a warning code. The code is used up here;
    // without one the result is 0.
    return VValidationResult(std::exchange(warnNextWith, 0));
}

// Supports networks, nodes, messages and signals; other types give 282 and leave newObject
// untouched. Failure and warning codes are used up in the same way as for creation.
VValidationResult SuiteDatabase::CopyDataAdImp(const VDataAdRoot& source, VDataAdRoot*& newObject)
{
    calls.push_back("copy " + std::to_string(source.GetObjectType()));
    if (const int code = std::exchange(failNextWith, 0))
        return VValidationResult(code);
    switch (source.GetObjectType()) {
    case 2:
        newObject = CopyIn(networks, source);
        break;
    case 6:
        newObject = CopyIn(nodes, source);
        break;
    case 8:
        newObject = CopyIn(messages, source);
        break;
    case 10:
        newObject = CopyIn(signals, source);
        break;
    default:
        return VValidationResult(282);
    }
    return VValidationResult(std::exchange(warnNextWith, 0));
}

VValidationResult SuiteDatabase::DeleteDataAdImp(VDataAdRoot& object)
{
    calls.push_back("delete " + std::to_string(object.GetObjectType()));
    // Runs while the object is still in its list, and before the planned failure is read. The
    // callback can therefore inspect the object, or set failNextWith to refuse this very deletion.
    if (onDelete)
        onDelete(object);
    if (const int code = std::exchange(failNextWith, 0))
        return VValidationResult(code);
    // The node's own pointer has to go first, while the reception and its node can still be
    // reached; otherwise the node would keep a pointer to an object no longer in the list.
    if (auto* relation = dynamic_cast<VNodeRxSignalAd*>(&object))
        relation->GetNodeAd().RemoveRxSignal(relation);
    // The chain stops at the first list that held the object, and object is not used after that.
    const bool removed = RemoveFrom(networks, object) || RemoveFrom(nodes, object) || RemoveFrom(messages, object)
        || RemoveFrom(signals, object) || RemoveFrom(valueTables, object) || RemoveFrom(vehicles, object)
        || RemoveFrom(networkNodes, object) || RemoveFrom(nodeRxSignals, object);
    // An object found in none of the lists gives 282 and leaves the planned warning for a later
    // call.
    return VValidationResult(removed ? std::exchange(warnNextWith, 0) : 282);
}

// Finds the object in the lists that a detached copy stands for. The type picks the list and all
// three keys have to agree; null if there is none or the type has no list here.
VDataAdRoot* SuiteDatabase::FindLiveObject(const VDataAdRoot& copy) const
{
    const auto match = [&copy](const auto& list) -> VDataAdRoot* {
        for (auto* ad : list)
            if (*ad->GetDbID() == *copy.GetDbID() && *ad->GetOptID1() == *copy.GetOptID1()
                && *ad->GetOptID2() == *copy.GetOptID2())
                return ad;
        return nullptr;
    };
    switch (copy.GetObjectType()) {
    case 0:
        return match(vehicles);
    case 2:
        return match(networks);
    case 3:
        return match(networkNodes);
    case 6:
        return match(nodes);
    case 7:
        return match(nodeRxSignals);
    case 8:
        return match(messages);
    case 10:
        return match(signals);
    case 22:
        return match(valueTables);
    default:
        return nullptr;
    }
}

// Like FindLiveObject, but the caller's predicate decides what counts as the same object. The
// first match in list order wins, and the last parameter is not used.
VDataAdRoot* SuiteDatabase::FindLiveRow(int objectType, const std::function<bool(const VDataAdRoot&)>& same,
    const std::function<VDataAdRoot*()>&) const
{
    const auto match = [&same](const auto& list) -> VDataAdRoot* {
        for (auto* ad : list)
            if (same(*ad))
                return ad;
        return nullptr;
    };
    switch (objectType) {
    case 0:
        return match(vehicles);
    case 2:
        return match(networks);
    case 3:
        return match(networkNodes);
    case 6:
        return match(nodes);
    case 7:
        return match(nodeRxSignals);
    case 8:
        return match(messages);
    case 10:
        return match(signals);
    case 22:
        return match(valueTables);
    default:
        return nullptr;
    }
}

// Empties the database in dependency order: back pointers first, then relations, then the objects
// they refer to. Can be called repeatedly, as Open and the destructor do. onDelete and the
// assignments counter are not touched.
void SuiteDatabase::Close()
{
    // Each removal changes the list being read, so the front element is taken until none is left
    // instead of iterating over it.
    for (VNodeAd* node : nodes)
        while (!node->GetRxSignals().empty())
            node->RemoveRxSignal(node->GetRxSignals().front());
    // Relations hold references to nodes, networks, vehicles and control units, so they are
    // cleared before those lists.
    nodeRxSignals.Clear();
    vehicleNetworks.Clear();
    vehicleControlUnits.Clear();
    networkNodeGroups.Clear();
    nodeGroupNodes.Clear();
    signalSubsignals.Clear();
    networkNodes.Clear();
    controlUnitNodes.Clear();
    nodeTxMessages.Clear();
    nodeGroups.Clear();
    signalGroups.Clear();
    controlUnitGroups.Clear();
    valueDescriptions.Clear();
    valueTables.Clear();
    envVars.Clear();
    vehicles.Clear();
    controlUnits.Clear();
    nodes.Clear();
    versionInfo.reset();
    controlUnitRows.clear();
    networkNodeRows.clear();
    controlUnitNodeRows.clear();
    valueTableRows.clear();
    valueDescriptionRows.clear();
    envVarRows.clear();
    vehicleNetworkRows.clear();
    vehicleControlUnitRows.clear();
    calls.clear();
    failNextWith = 0;
    warnNextWith = 0;
    // Undoes the links made by Open and LinkMultiplexExt while messages, signals and message
    // signals all still exist.
    for (VMessageSignalAd* ms : messageSignals) {
        ms->ClearMultiplexLinks();
        ms->GetMessageAd().RemoveMessageSignal(ms);
        ms->GetSignalAd().RemoveMessageSignal(ms);
    }
    // Multiplexing adapters refer to message signals, and these refer to signals and messages,
    // which fixes the order of the next four lines.
    multiplexExts.Clear();
    messageSignals.Clear();
    signals.Clear();
    messages.Clear();
    networks.Clear();
    nodeTxMessageRows.clear();
    nodeRxSignalRows.clear();
    linkedValueTables.clear();
    mLargeValues = false;
    // Values go before definitions because each value refers to its definition.
    attrValues.Clear();
    attrDefs.Clear();
    networkRows.clear();
    messageRows.clear();
    signalRows.clear();
    nodeRows.clear();
    messageSignalRows.clear();
    multiplexExtRows.clear();
    vehicleRows.clear();
    // The keys are addresses of attribute values that are now gone. A stale entry could otherwise
    // be taken for the file of a new value at the same address.
    mFiles.clear();
    mExtra.Close();
    mConnection.Close();
}

VAttrDefAd* SuiteDatabase::FindAttrDef(const std::string& name) const
{
    for (VAttrDefAd* def : attrDefs)
        if (def->GetName() == name)
            return def;
    return nullptr;
}

std::vector<VAttrDefAd*> SuiteDatabase::CollectAttrDefsOfObjectType(int objectType) const
{
    std::vector<VAttrDefAd*> out;
    for (VAttrDefAd* def : attrDefs)
        if (def->GetAttrObjectType() == objectType)
            out.push_back(def);
    return out;
}

// Returns the first value stored for the object and definition. Only ids are compared, so the
// object's type counts only through the definition.
VAttrValAd* SuiteDatabase::FindAttributeValue(
    const VSgbKey& object, const VSgbKey& attrDef, const VSgbKey& optId1, const VSgbKey& optId2) const
{
    for (VAttrValAd* value : attrValues) {
        const VAttrVal& row = value->GetRow();
        if (row.objectId.id == object.id && row.attributeDefinition.id == attrDef.id
            && (row.optObjectId1.status != DBSTATUS_S_OK || row.optObjectId1.id == optId1.id)
            && (row.optObjectId2.status != DBSTATUS_S_OK || row.optObjectId2.id == optId2.id))
            return value;
    }
    return nullptr;
}

VValidationResult SuiteDatabase::AssignDataAdImp(
    VDataAdRoot& lhs, const VDataAdRoot& rhs, bool setPrimaryKeys)
{
    // Counts attempts, including those that end with 120.
    ++assignments;
    // Tries one class after another until one accepts the pair; the general AssignRow comes last,
    // for objects that none of the named classes took.
    if (AssignRowOf<VAttrValAd>(lhs, rhs, setPrimaryKeys) || AssignRowOf<VNetworkAd>(lhs, rhs, setPrimaryKeys)
        || AssignRowOf<VMessageAd>(lhs, rhs, setPrimaryKeys)
        || AssignRowOf<VSignalAd>(lhs, rhs, setPrimaryKeys)
        || AssignRowOf<VMessageSignalAd>(lhs, rhs, setPrimaryKeys)
        || AssignRowOf<VMultiplexExtAd>(lhs, rhs, setPrimaryKeys) || AssignRow(lhs, rhs, setPrimaryKeys))
        return VValidationResult(0);
    return VValidationResult(120);
}

VValidationResultSet SuiteDatabase::AssignAttrDefImp(
    VDataAdRoot& lhs, const VDataAdRoot& rhs, bool setPrimaryKeys)
{
    ++assignments;
    auto* target = dynamic_cast<VAttrDefAd*>(&lhs);
    const auto* source = dynamic_cast<const VAttrDefAd*>(&rhs);
    if (!target || !source)
        return VValidationResultSet(VValidationResult(120));
    // Copied by value, because the assignment below may overwrite the key that GetDbID points to.
    const VSgbKey key = *target->GetDbID();
    *target = *source;
    // Without setPrimaryKeys the target keeps its identity and takes over only the contents: a
    // target with id 3 assigned from a definition with id 8 still has id 3.
    if (!setPrimaryKeys)
        target->SetKey(key.id, key.status);
    return {};
}

// Names can repeat across object types, so this overload also checks the type. A negative
// valueType accepts any value type.
VAttrDefAd* SuiteDatabase::FindAttrDef(const std::string& name, int objectType, int valueType) const
{
    for (VAttrDefAd* def : attrDefs)
        if (def->GetName() == name && def->GetAttrObjectType() == objectType
            && (valueType < 0 || def->GetValueType() == valueType))
            return def;
    return nullptr;
}

VAttrValAd* SuiteDatabase::CreateAttributeValue(VDataAdRoot& object, VAttrDefAd& definition)
{
    // The new value starts with the number held by its definition.
    auto* value = new VAttrValAd(object, definition, definition.GetNumberValue(), "", nullptr, *this);
    attrValues.Append(*value);
    return value;
}

std::vector<VNetworkAd*> SuiteDatabase::GetNetworkAds() const
{
    // A copy of the pointers, so the caller can go on iterating while objects are added to the
    // list.
    return { networks.begin(), networks.end() };
}

std::vector<VMessageAd*> SuiteDatabase::GetMessageAds() const
{
    return { messages.begin(), messages.end() };
}

std::vector<VMessageAd*> SuiteDatabase::GetNetworkTxMessages(const VNetworkAd&) const
{
    // A DBC file has one network: every node transmits on it.
    std::vector<VMessageAd*> out;
    // One entry per transmission row, not per message: a message sent by two nodes is returned
    // twice.
    for (const VNodeTxMsg& row : nodeTxMessageRows)
        for (VMessageAd* message : messages)
            if (message->GetDbID()->id == row.second.id)
                out.push_back(message);
    return out;
}

bool SuiteDatabase::HasMessageTxType() const
{
    // Needs attribute mode and an enum definition for messages (type 8) under the name given by
    // the profile; a definition of that name with another value type does not count.
    return IsAttributeMode() && FindAttrDef(GetSgbProfile().GetAttrMsgSendType(), 8, AttrValueType_Enum);
}

// Answers from the rows Open read, so receptions added or deleted through the database calls do
// not change the result.
bool SuiteDatabase::IsMessageReceived(const VMessageAd& message) const
{
    for (const VNodeRxSignal& row : nodeRxSignalRows)
        if (row.message.id == message.GetDbID()->id)
            return true;
    return false;
}

bool SuiteDatabase::IsMessageTransmitted(const VMessageAd& message) const
{
    for (const VNodeTxMsg& row : nodeTxMessageRows)
        if (row.second.id == message.GetDbID()->id)
            return true;
    return false;
}

bool SuiteDatabase::IsMessageSignalReceived(const VMessageSignalAd& ms) const
{
    // Both ids must match, since the same signal can be placed in several messages and be received
    // in only one of them.
    for (const VNodeRxSignal& row : nodeRxSignalRows)
        if (row.message.id == ms.GetDbID()->id && row.signal.id == ms.GetOptID1()->id)
            return true;
    return false;
}

// The table is looked up by the signal's id. On false rawValues is left as it was, so the caller
// must check the result before using it.
bool SuiteDatabase::GetLinkedValueTable(const VSignalAd& signal, std::vector<long long>& rawValues) const
{
    const auto it = linkedValueTables.find(signal.GetDbID()->id);
    if (it == linkedValueTables.end())
        return false;
    rawValues = it->second;
    return true;
}

void SuiteDatabase::LinkMultiplexExt()
{
    // Linking is done once per Open; further calls return at once and keep the links that exist.
    if (!mLinksStale)
        return;
    mLinksStale = false;
    // Old links are cleared from all message signals before new ones are set, because
    // AddMultiplexorExtAd adds to what is there.
    for (VMessageSignalAd* ms : messageSignals)
        ms->ClearMultiplexLinks();
    for (VMultiplexExtAd* ext : multiplexExts) {
        // A multiplexed signal holds one such row, so a later row replaces an earlier one, while a
        // multiplexor collects the rows of all signals it switches.
        ext->GetMultiplexedSignalAd().SetMultiplexExtAd(ext);
        ext->GetMultiplexorAd().AddMultiplexorExtAd(ext);
    }
}

VNetworkAd* SuiteDatabase::FindNetwork(const std::string& name) const
{
    for (VNetworkAd* ad : networks)
        if (ad->GetName() == name)
            return ad;
    return nullptr;
}

VMessageAd* SuiteDatabase::FindMessage(const std::string& name) const
{
    for (VMessageAd* ad : messages)
        if (ad->GetName() == name)
            return ad;
    return nullptr;
}

VSignalAd* SuiteDatabase::FindSignal(const std::string& name) const
{
    for (VSignalAd* ad : signals)
        if (ad->GetName() == name)
            return ad;
    return nullptr;
}

VMessageSignalAd* SuiteDatabase::FindMessageSignal(
    const std::string& message, const std::string& signal) const
{
    // Compares the current names of the adapters, so after a rename the new name has to be given.
    for (VMessageSignalAd* ms : messageSignals)
        if (ms->GetMessageAd().GetName() == message && ms->GetSignalAd().GetName() == signal)
            return ms;
    return nullptr;
}

// Contents are kept in memory under the address of the value object, so a copy of the value does
// not find them. A value never written gives an empty string.
std::string SuiteDatabase::ReadAttributeFile(const VAttrValAd& value)
{
    const auto it = mFiles.find(&value);
    return it == mFiles.end() ? std::string() : it->second;
}

void SuiteDatabase::WriteAttributeFile(const VAttrValAd& value, const std::string& bytes)
{
    mFiles[&value] = bytes;
}

HRESULT SuiteDocument::Open(const std::string& path)
{
    const HRESULT hr = database->Open(path);
    // Done after loading, and also when loading failed.
    ResetNewKeyCounters();
    return hr;
}

// Returns the full path in the form that Open takes, so a test can write its DBC text and load it
// in one expression.
std::string WriteScratchDbc(const std::string& text, const std::string& fileName)
{
    const auto path = qor::testing::scratchFolder() / fileName;
    qor::testing::writeFile(path, text);
    return path.string();
}

} // namespace editor::testing
