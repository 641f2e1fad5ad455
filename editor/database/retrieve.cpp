// Reading every table of an open database into its adapter lists.
#include "editor/data/database.h"
#include "editor/database/internal/pending_receptions.h"
#include "editor/database/internal/source_name.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/globals/code_texts.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/db_info_ad.h"
#include "editor/database/internal/version_rowset.h"
#include "editor/database/session.h"
#include "editor/dialogs/oledb_check.h"
#include "editor/globals/code_texts.h"
#include "editor/globals/editor_context.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/strings/res_string.h"

#include "platform/ui/ui.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace editor {

using namespace platform::oledb;
using platform::com::HRESULT;

namespace {


unsigned Milliseconds()
{
    using namespace std::chrono;
    return static_cast<unsigned>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

/// How one table's rows were read.
enum class ReadState { Absent, Empty, Read, Failed };

/// Opens the wrapper's table, sets its present flag and hands each row to onRow. A failure while
/// moving between rows fails the table: reading on as though it ended there would let a later save
/// drop the rows not read.
template <typename Wrapper, typename OnRow>
ReadState ReadTable(Wrapper& wrapper, bool& present, int level, int line, OnRow&& onRow)
{
    consumer::Table* table = wrapper.GetRowset();
    present = table != nullptr;
    if (!table)
        return ReadState::Absent;
    consumer::ClearErrorInfo();
    HRESULT hr = wrapper.MoveFirst();
    CheckOleDbResult(hr, table->Rowset(), IRowset::iid, level);
    if (hr == DB_S_ENDOFROWSET)
        return ReadState::Empty;
    auto trace = [line](HRESULT code) {
        char text[256];
        std::snprintf(text, sizeof text, VResString(33152).c_str(), kDatabaseSource, line, static_cast<int>(code));
        OutputDebugText(text);
    };
    if (hr != platform::com::S_OK) {
        trace(0);
        return ReadState::Failed;
    }
    do {
        if (!onRow(wrapper.Current()))
            break;
        hr = wrapper.MoveNext();
    } while (hr == platform::com::S_OK);
    if (FAILED(hr)) {
        trace(hr);
        return ReadState::Failed;
    }
    return ReadState::Read;
}

/// The reader's answer: absent and empty tables as the table's rule says.
bool Answer(ReadState state, bool absent, bool empty)
{
    switch (state) {
    case ReadState::Absent:
        return absent;
    case ReadState::Empty:
        return empty;
    case ReadState::Read:
        return true;
    default:
        return false;
    }
}

/// Shows the broken-reference message and raises the assertion; never returns.
[[noreturn]] void BrokenForeignKey(const std::string& table, const std::string& referenced, DB_ID id, int line)
{
    VResString text(33253);
    text.Arg(table).Arg(referenced).Arg(std::to_string(id)).Arg(kDatabaseSource).Arg(std::to_string(line));
    platform::ui::messageBox(text.str(), {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
    AssertFailed("0", kDatabaseSource, line);
}

/// The row a foreign key names; a missing one is a broken key that ends the read.
template <class T, class Rowset, class Referenced>
T* Required(T* found, const Rowset& rowset, const Referenced& referenced, DB_ID id, int line)
{
    if (!found)
        BrokenForeignKey(rowset.GetTableName(), referenced.GetTableName(), id, line);
    return found;
}

[[noreturn]] void BrokenForeignKey2(const std::string& table, const std::string& referenced, DB_ID id1, DB_ID id2,
    int line)
{
    VResString text(33254);
    text.Arg(table).Arg(referenced).Arg(std::to_string(id1)).Arg(std::to_string(id2)).Arg(kDatabaseSource).Arg(
        std::to_string(line));
    platform::ui::messageBox(text.str(), {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
    AssertFailed("0", kDatabaseSource, line);
}

} // namespace

VMessageSignalAd* VSgbDatabase::LookupMessageSignalByIds(DB_ID message, DB_ID signal) const
{
    const std::pair<DB_ID, DB_ID> ids { message, signal };
    // The first of equal keys wins: the entry after the hint answers only when the hint's differs.
    const std::size_t next = mMessageSignalHint + 1;
    if (next < mMessageSignalIndex.size() && mMessageSignalIndex[next].first == ids
        && mMessageSignalIndex[mMessageSignalHint].first < ids) {
        mMessageSignalHint = next;
        return mMessageSignalIndex[next].second;
    }
    const auto found = std::lower_bound(mMessageSignalIndex.begin(), mMessageSignalIndex.end(), ids,
        [](const auto& entry, const std::pair<DB_ID, DB_ID>& key) { return entry.first < key; });
    if (found == mMessageSignalIndex.end() || found->first != ids)
        return nullptr;
    mMessageSignalHint = static_cast<std::size_t>(found - mMessageSignalIndex.begin());
    return found->second;
}

VValidationResultSet VSgbDatabase::RetrieveTables()
{
    OutputDebugText("RetrieveTables starts \n");
    const unsigned start = Milliseconds();
    CreateRoots();
    mReadFailed = false;

    RetrieveDbInfo();
    if (VDbInfoAd* info = GetDbInfoAd(); info && info->GetEditorVersion() > 3) {
        VValidationResult entry(277);
        entry.AddParam(info->GetEditorVersion());
        VValidationResultSet result(entry);
        result.ShowMessage(5);
        return result;
    }
    HasAttrRelValTable() = mSigbaseSession->GetRowsetAttrRelVal().GetRowset() != nullptr;
    mVersionInfoRowset.reset();
    if (mSigbaseSession->GetRowsetVersioninfo().GetRowset())
        mVersionInfoRowset = std::make_unique<VVersionInfoRowsetOverTable>(mSigbaseSession->GetRowsetVersioninfo());

    struct Reader
    {
        bool (VSgbDatabase::*read)();
        bool required;
    };
    const Reader readers[] = {
        { &VSgbDatabase::RetrieveAttrDefs, true },
        { &VSgbDatabase::RetrieveAttrValues2, true },
        { &VSgbDatabase::RetrieveAttrRelValues, false },
        { &VSgbDatabase::RetrieveVehicles, false },
        { &VSgbDatabase::RetrieveNetworks, true },
        { &VSgbDatabase::RetrieveControlUnits, true },
        { &VSgbDatabase::RetrieveNodes, true },
        { &VSgbDatabase::RetrieveMessages, true },
        { &VSgbDatabase::RetrieveSignals, true },
        { &VSgbDatabase::RetrieveEnvVars, true },
        { &VSgbDatabase::RetrieveValueTables, true },
        { &VSgbDatabase::RetrieveValueDescriptions, true },
        { &VSgbDatabase::RetrieveObjectValueTables, true },
        { &VSgbDatabase::RetrieveVehicleNetworks, false },
        { &VSgbDatabase::RetrieveVehicleControlUnits, false },
        { &VSgbDatabase::RetrieveNetworkNodes, true },
        { &VSgbDatabase::RetrieveMessageSignals, true },
        { &VSgbDatabase::RetrieveNodeRxSignals, true },
        { &VSgbDatabase::RetrieveNodeRxSigs, false },
        { &VSgbDatabase::RetrieveNodeTxSigs, false },
        { &VSgbDatabase::RetrieveNodeTxMsgs, false },
        { &VSgbDatabase::RetrieveControlUnitNodes, true },
        { &VSgbDatabase::RetrieveControlUnitEnvVars, true },
        { &VSgbDatabase::RetrieveGroups, false },
        { &VSgbDatabase::RetrieveGroupObjects, false },
        { &VSgbDatabase::RetrieveVersionInfo, false },
        { &VSgbDatabase::RetrieveGatewaySignals, false },
        { &VSgbDatabase::RetrieveVTEntries, false },
        { &VSgbDatabase::RetrieveMultiplexExtensions, false },
    };
    for (const Reader& reader : readers) {
        const bool ok = (this->*reader.read)();
        if (reader.read == &VSgbDatabase::RetrieveMessageSignals) {
            // The reader entered its rows in list order; a list that held adapters before is indexed whole.
            mMessageSignalHint = 0;
            if (!mMessageSignalIndexOfRows || mMessageSignalIndex.size() != mMessageSignals->size()) {
                mMessageSignalIndex.clear();
                mMessageSignalIndex.reserve(mMessageSignals->size());
                for (VMessageSignalAd* ms : *mMessageSignals)
                    mMessageSignalIndex.emplace_back(
                        std::make_pair(ms->GetDbID()->id, ms->GetOptID1()->id), ms);
            }
            // Usually read in order already.
            const auto byIds = [](const auto& a, const auto& b) { return a.first < b.first; };
            mMessageSignalIndexInListOrder
                = std::is_sorted(mMessageSignalIndex.begin(), mMessageSignalIndex.end(), byIds);
            if (!mMessageSignalIndexInListOrder)
                std::stable_sort(mMessageSignalIndex.begin(), mMessageSignalIndex.end(), byIds);
        }
        if ((reader.required && !ok) || mReadFailed) {
            decltype(mMessageSignalIndex)().swap(mMessageSignalIndex);
            mMessageSignalIndexInListOrder = false;
            return VValidationResultSet(VValidationResult(276));
        }
        if (reader.read == &VSgbDatabase::RetrieveVTEntries) {
            BuildVirtMessageSignals();
            BuildVirtNodeRxSignals();
        }
    }
    CheckNodeRxSignalConsistency();
    BuildValueTableUsageTexts();
    decltype(mMessageSignalIndex)().swap(mMessageSignalIndex);
    mMessageSignalIndexInListOrder = false;
    char trace[96];
    std::snprintf(trace, sizeof trace, "RetrieveTables consumed: %u ms \n", Milliseconds() - start);
    OutputDebugText(trace);
    return VValidationResultSet();
}

// A reader marks a mid-table failure so that the whole opening fails.
#define EDITOR_READ(wrapper, flag, level, ...)                                                              \
    [&] {                                                                                                    \
        const ReadState state = ReadTable(wrapper, flag, level, __LINE__, __VA_ARGS__);                         \
        if (state == ReadState::Failed)                                                                      \
            mReadFailed = true;                                                                              \
        return state;                                                                                        \
    }()

bool VSgbDatabase::RetrieveDbInfo()
{
    bool present = false;
    auto& rowset = mSigbaseSession->GetRowsetDbInfo();
    const ReadState state = ReadTable(rowset, present, 5, __LINE__, [&](const VDbInfo& row) {
        auto* info = new VDbInfoAd(row, &rowset, *this);
        mDbInfos->AddDataAd(*info);
        return false; // the first row only
    });
    HasDbInfoTable() = present;
    return state == ReadState::Read;
}

bool VSgbDatabase::RetrieveAttrDefs()
{
    auto& rowset = mSigbaseSession->GetRowsetAttrDef();
    mSkippedAttrDefs.clear();
    const ReadState state = EDITOR_READ(rowset, HasAttrDefTable(), 5, [&](const VAttrDef& row) {
        if (IsAttrDefObjectType(row.objectType.value, *this))
            mAttrDefs->AddDataAd(*new VAttrDefAd(row, &rowset, *this));
        else
            mSkippedAttrDefs.insert(row.dbId.id);
        return true;
    });
    // Object type first, then key (stable).
    std::vector<VAttrDefAd*> sorted(mAttrDefs->begin(), mAttrDefs->end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const VAttrDefAd* a, const VAttrDefAd* b) {
        if (a->GetAttrObjectType() != b->GetAttrObjectType())
            return a->GetAttrObjectType() < b->GetAttrObjectType();
        return a->GetDbID()->id < b->GetDbID()->id;
    });
    for (VAttrDefAd* def : sorted)
        def->AddRef();
    mAttrDefs->RemoveAllDataAd();
    for (VAttrDefAd* def : sorted) {
        mAttrDefs->AddDataAd(*def);
        def->Release();
    }
    return Answer(state, false, true);
}

bool VSgbDatabase::RetrieveAttrValues(bool relations)
{
    auto& rowset = relations ? mSigbaseSession->GetRowsetAttrRelVal() : mSigbaseSession->GetRowsetAttrVal();
    bool& flag = relations ? HasAttrRelValTable() : HasAttrValTable();
    const ReadState state = EDITOR_READ(rowset, flag, 5, [&](const VAttrVal& row) {
        VAttrDefAd* definition = FindAttrDefByKey(row.attributeDefinition);
        if (!definition) {
            // Values of definitions left out for their object type are left out with them.
            if (!mSkippedAttrDefs.count(row.attributeDefinition.id))
                BrokenForeignKey(rowset.GetTableName(), mSigbaseSession->GetRowsetAttrDef().GetTableName(),
                    row.attributeDefinition.id, __LINE__);
            return true;
        }
        auto* value = new VAttrValAd(row, *definition, &rowset, *this);
        mAttrVals->AddDataAd(*value);
        definition->AddValue(*value);
        return true;
    });
    return Answer(state, relations, true);
}

bool VSgbDatabase::RetrieveAttrValues2() { return RetrieveAttrValues(false); }
bool VSgbDatabase::RetrieveAttrRelValues() { return RetrieveAttrValues(true); }

bool VSgbDatabase::RetrieveVehicles()
{
    auto& rowset = mSigbaseSession->GetRowsetVehicle();
    return Answer(EDITOR_READ(rowset, HasVehicleTable(), 10, [&](const VVehicle& row) {
        auto* vehicle = new VVehicleAd(row, &rowset, *this);
        vehicle->SetRowset(mVersionInfoRowset.get());
        mVehicles->AddDataAd(*vehicle);
        return true;
    }), false, true);
}

bool VSgbDatabase::RetrieveNetworks()
{
    auto& rowset = mSigbaseSession->GetRowsetNetwork();
    const ReadState state = EDITOR_READ(rowset, HasNetworkTable(), 10, [&](const VNetwork& row) {
        auto* network = new VNetworkAd(row, &rowset, *this);
        network->SetRowset(mVersionInfoRowset.get());
        mNetworks->AddDataAd(*network);
        SetGlobalProtocolKind(network->GetProtocol());
        if (ProviderCanSave())
            SetGlobalProtocolType(network->GetProtocolType());
        return true;
    });
    return Answer(state, false, true);
}

bool VSgbDatabase::RetrieveControlUnits()
{
    auto& rowset = mSigbaseSession->GetRowsetControlUnit();
    return Answer(EDITOR_READ(rowset, HasControlUnitTable(), 5, [&](const VControlUnit& row) {
        auto* unit = new VControlUnitAd(row, &rowset, *this);
        unit->SetRowset(mVersionInfoRowset.get());
        mControlUnits->AddDataAd(*unit);
        return true;
    }), false, true);
}

bool VSgbDatabase::RetrieveNodes()
{
    auto& rowset = mSigbaseSession->GetRowsetNode();
    return Answer(EDITOR_READ(rowset, HasNodeTable(), 5, [&](const VNode& row) {
        mNodes->AddDataAd(*new VNodeAd(row, &rowset, *this));
        return true;
    }), false, true);
}

bool VSgbDatabase::RetrieveMessages()
{
    auto& rowset = mSigbaseSession->GetRowsetMessage();
    return Answer(EDITOR_READ(rowset, HasMessageTable(), 5, [&](const VMessage& row) {
        if (row.sender.status != DBSTATUS_S_ISNULL && !FindNodeByKey(row.sender))
            BrokenForeignKey(rowset.GetTableName(), mSigbaseSession->GetRowsetNode().GetTableName(), row.sender.id,
                __LINE__);
        mMessages->AddDataAd(*new VMessageAd(row, &rowset, *this));
        return true;
    }), false, true);
}

bool VSgbDatabase::RetrieveSignals()
{
    auto& rowset = mSigbaseSession->GetRowsetSignal();
    return Answer(EDITOR_READ(rowset, HasSignalTable(), 5, [&](const VSignal& row) {
        mSignals->AddDataAd(*new VSignalAd(row, &rowset, *this));
        return true;
    }), false, true);
}

bool VSgbDatabase::RetrieveEnvVars()
{
    auto& rowset = mSigbaseSession->GetRowsetEnvVar();
    mHasEnvVars = false;
    return Answer(EDITOR_READ(rowset, HasEnvVarTable(), 5, [&](const VEnvVar& row) {
        mEnvVars->AddDataAd(*new VEnvVarAd(row, &rowset, *this));
        mHasEnvVars = true;
        return true;
    }), false, true);
}

bool VSgbDatabase::RetrieveValueTables()
{
    auto& rowset = mSigbaseSession->GetRowsetValueTable();
    return Answer(EDITOR_READ(rowset, HasValueTableTable(), 5, [&](const VValueTable& row) {
        mValueTables->AddDataAd(*new VValueTableAd(row, &rowset, *this));
        return true;
    }), false, true);
}

bool VSgbDatabase::RetrieveValueDescriptions()
{
    auto& rowset = mSigbaseSession->GetRowsetValueDescription();
    return Answer(EDITOR_READ(rowset, HasValueDescriptionTable(), 5, [&](const VValueDescription& row) {
        if (!FindValueTable(row.valueTable))
            BrokenForeignKey(rowset.GetTableName(), mSigbaseSession->GetRowsetValueTable().GetTableName(),
                row.valueTable.id, __LINE__);
        mValueDescriptions->AddDataAd(*new VValueDescriptionAd(row, &rowset, *this));
        return true;
    }), false, true);
}

bool VSgbDatabase::RetrieveObjectValueTables()
{
    auto& rowset = mSigbaseSession->GetRowsetObjectValueTable();
    return Answer(EDITOR_READ(rowset, HasObjectValueTableTable(), 5, [&](const VObjectValueTable& row) {
        if (!FindValueTable(row.valueTable))
            BrokenForeignKey(rowset.GetTableName(), mSigbaseSession->GetRowsetValueTable().GetTableName(),
                row.valueTable.id, __LINE__);
        const int type = row.objectType.value;
        const bool known = type == 10 ? FindSignalByKey(row.objectDbId) != nullptr
            : type == 20              ? FindEnvVarByKey(row.objectDbId) != nullptr
                                      : false;
        if (!known)
            BrokenForeignKey(rowset.GetTableName(), GetObjectTypeText(type), row.objectDbId.id, __LINE__);
        mObjectValueTables->AddDataAd(*new VObjectValueTableAd(row, &rowset, *this));
        return true;
    }), false, true);
}

bool VSgbDatabase::RetrieveVehicleNetworks()
{
    auto& rowset = mSigbaseSession->GetRowsetVehicleNetwork();
    return Answer(EDITOR_READ(rowset, HasVehicleNetworkTable(), 10, [&](const VVehicleNetwork& row) {
        VVehicleAd* vehicle = Required(
            FindVehicleByKey(row.first), rowset, mSigbaseSession->GetRowsetVehicle(), row.first.id, __LINE__);
        VNetworkAd* network = Required(
            FindNetworkByKey(row.second), rowset, mSigbaseSession->GetRowsetNetwork(), row.second.id, __LINE__);
        mVehicleNetworks->AddDataAd(*new VVehicleNetworkAd(row, *vehicle, *network, &rowset, *this));
        return true;
    }), false, true);
}

bool VSgbDatabase::RetrieveVehicleControlUnits()
{
    auto& rowset = mSigbaseSession->GetRowsetVehicleControlUnit();
    return Answer(EDITOR_READ(rowset, HasVehicleControlUnitTable(), 10, [&](const VVehicleControlUnit& row) {
        VVehicleAd* vehicle = Required(
            FindVehicleByKey(row.first), rowset, mSigbaseSession->GetRowsetVehicle(), row.first.id, __LINE__);
        VControlUnitAd* unit = Required(
            FindControlUnitByKey(row.second), rowset, mSigbaseSession->GetRowsetControlUnit(), row.second.id, __LINE__);
        mVehicleControlUnits->AddDataAd(*new VVehicleControlUnitAd(row, *vehicle, *unit, &rowset, *this));
        return true;
    }), false, true);
}

bool VSgbDatabase::RetrieveNetworkNodes()
{
    auto& rowset = mSigbaseSession->GetRowsetNetworkNode();
    return Answer(EDITOR_READ(rowset, HasNetworkNodeTable(), 10, [&](const VNetworkNode& row) {
        VNetworkAd* network = Required(
            FindNetworkByKey(row.first), rowset, mSigbaseSession->GetRowsetNetwork(), row.first.id, __LINE__);
        VNodeAd* node = Required(
            FindNodeByKey(row.second), rowset, mSigbaseSession->GetRowsetNode(), row.second.id, __LINE__);
        mNetworkNodes->AddDataAd(*new VNetworkNodeAd(row, *network, *node, &rowset, *this));
        return true;
    }), false, true);
}

bool VSgbDatabase::RetrieveMessageSignals()
{
    auto& rowset = mSigbaseSession->GetRowsetMessageSignal();
    // A message's rows come one after another: the message found last is asked first (the message
    // list does not change while the table is read).
    VSgbKey lastKey;
    VMessageAd* lastMessage = nullptr;
    // The index of the mappings by their ids is entered here, in list order, while the rows are at
    // hand (see RetrieveTables).
    mMessageSignalIndex.clear();
    mMessageSignalIndexInListOrder = false;
    mMessageSignalIndexOfRows = mMessageSignals->empty();
    // Nearly every signal is in one message: room for as many mappings as signals.
    if (mMessageSignalIndexOfRows) {
        mMessageSignals->Reserve(mSignals->size());
        mMessageSignalIndex.reserve(mSignals->size());
    }
    const ReadState state = EDITOR_READ(rowset, HasMessageSignalTable(), 5, [&](const VMessageSignal& row) {
        if (!lastMessage || !(lastKey == row.message)) {
            lastMessage = Required(FindMessageByKey(row.message), rowset, mSigbaseSession->GetRowsetMessage(),
                row.message.id, __LINE__);
            lastKey = row.message;
        }
        VMessageAd* message = lastMessage;
        VSignalAd* signal = Required(
            FindSignalByKey(row.signal), rowset, mSigbaseSession->GetRowsetSignal(), row.signal.id, __LINE__);
        auto* ms = new VMessageSignalAd(row, *message, *signal, &rowset, *this);
        mMessageSignals->AddDataAd(*ms);
        if (mMessageSignalIndexOfRows)
            mMessageSignalIndex.emplace_back(std::make_pair(row.message.id, row.signal.id), ms);
        message->AddMessageSignal(ms);
        signal->AddMessageSignal(ms);
        return true;
    });
    return Answer(state, false, true);
}

bool VSgbDatabase::RetrieveNodeRxSignals()
{
    DropPendingReceptions();
    auto& rowset = mSigbaseSession->GetRowsetNodeRxSignal();
    // A table without the transmitter column holds base objects only (receptions from any transmitter).
    const bool withTxNode = rowset.GetRowset() && rowset.IsBound(3);
    mNodeRxSignalHasTxNode = withTxNode;
    bool first = true;
    std::pair<DB_ID, DB_ID> lastIds;
    VMessageSignalAd* lastMapping = nullptr;
    // The rows are checked now and made into adapters when first asked for.
    auto pending = std::make_unique<PendingReceptions>(&rowset);
    // The nodes found so far by their keys (the node list does not change while the table is read).
    std::array<std::pair<VSgbKey, VNodeAd*>, 64> nodesFound {};
    const ReadState state = EDITOR_READ(rowset, HasNodeRxSignalTable(), 10, [&](const VNodeRxSignal& row) {
        // The statuses are checked first, as a copy of the row checks them.
        for (const VSgbKey* key : { &row.node, &row.message, &row.signal, &row.txNode })
            CheckColumnStatusValue(key->status);
        if (std::exchange(first, false))
            GetEditorContext().SetSheetExtensionsOn(withTxNode);
        auto& found = nodesFound[static_cast<std::uint32_t>(row.node.id) % nodesFound.size()];
        if (!found.second || !(found.first == row.node))
            found = { row.node,
                Required(FindNodeByKey(row.node), rowset, mSigbaseSession->GetRowsetNode(), row.node.id,
                    __LINE__) };
        VNodeAd* node = found.second;
        // A mapping's receivers come one after another: the last lookup is asked first.
        if (!lastMapping || lastIds != std::make_pair(row.message.id, row.signal.id)) {
            lastIds = { row.message.id, row.signal.id };
            lastMapping = LookupMessageSignalByIds(row.message.id, row.signal.id);
        }
        VMessageSignalAd* ms = lastMapping;
        if (!ms)
            BrokenForeignKey2(rowset.GetTableName(), mSigbaseSession->GetRowsetMessageSignal().GetTableName(),
                row.message.id, row.signal.id, __LINE__);
        pending->Add(row, *node, *ms, withTxNode);
        return true;
    });
    if (pending->size() != 0) {
        mPendingReceptions = std::move(pending);
        const auto maker = [this] { MakePendingReceptions(); };
        mNodeRxSignals->SetPendingMaker(maker);
        mNodeRxSignalSubObjList->SetPendingMaker(maker);
        // The records point at their mappings: they are made before one leaves the list.
        mMessageSignals->SetPendingMaker(maker, false);
    }
    return Answer(state, false, true);
}

VSgbDatabase::PendingReceptions::~PendingReceptions()
{
    for (VNodeAd* node : nodes)
        node->Release();
}

namespace {

/// Blocks of records given back by the databases, kept for the next open with their pages present.
struct KeptChunks
{
    static constexpr std::size_t kMost = 4;
    std::mutex mutex;
    std::vector<void*> chunks;
};

KeptChunks& Kept()
{
    static KeptChunks* kept = new KeptChunks;
    return *kept;
}

} // namespace

VSgbDatabase::PendingReceptions::Record* VSgbDatabase::PendingReceptions::NewChunk(bool hugePages)
{
    {
        KeptChunks& kept = Kept();
        std::lock_guard lock(kept.mutex);
        if (!kept.chunks.empty()) {
            void* chunk = kept.chunks.back();
            kept.chunks.pop_back();
            return static_cast<Record*>(chunk);
        }
    }
    void* area = mmap(nullptr, 2 * kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (start + kChunkBytes - 1) & ~std::uintptr_t(kChunkBytes - 1);
    if (aligned > start)
        munmap(area, aligned - start);
    const std::uintptr_t end = start + 2 * kChunkBytes;
    if (aligned + kChunkBytes < end)
        munmap(reinterpret_cast<void*>(aligned + kChunkBytes), end - aligned - kChunkBytes);
    if (hugePages)
        madvise(reinterpret_cast<void*>(aligned), kChunkBytes, MADV_HUGEPAGE);
    return reinterpret_cast<Record*>(aligned);
}

void VSgbDatabase::PendingReceptions::ChunkUnmap::operator()(Record* chunk) const
{
    KeptChunks& kept = Kept();
    {
        std::lock_guard lock(kept.mutex);
        if (kept.chunks.size() < KeptChunks::kMost) {
            kept.chunks.push_back(chunk);
            return;
        }
    }
    munmap(chunk, kChunkBytes);
}

void VSgbDatabase::PendingReceptions::Add(
    const VNodeRxSignal& row, VNodeAd& node, VMessageSignalAd& mapping, bool withTxNode)
{
    // Nodes are few and rows name them in turn: a small table by address comes before the map.
    const std::size_t hint = (reinterpret_cast<std::uintptr_t>(&node) >> 4) % kRecentNodes;
    if (recentNodes[hint].first != &node) {
        const auto [entry, added] = nodeIndex.emplace(&node, static_cast<std::uint32_t>(nodes.size()));
        if (added) {
            nodes.push_back(&node);
            node.AddRef();
        }
        recentNodes[hint] = { &node, entry->second };
    }
    if (count % kChunkRecords == 0)
        chunks.emplace_back(NewChunk(!chunks.empty()));
    Record& record = chunks.back()[count % kChunkRecords];
    record.mapping = &mapping;
    record.node = recentNodes[hint].second;
    const VSgbKey* keys[4] = { &row.node, &row.message, &row.signal, &row.txNode };
    for (int i = 0; i < 4; ++i) {
        record.ids[i] = keys[i]->id;
        record.statuses[i] = static_cast<std::uint8_t>(keys[i]->status);
    }
    if (!withTxNode) {
        record.ids[3] = VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithoutTxNodes;
        record.statuses[3] = DBSTATUS_S_OK;
    }
    ++count;
}

const std::vector<VMessageAd*>& VSgbDatabase::PendingReceptions::MessagesOf(const VNodeAd& node) const
{
    static const std::vector<VMessageAd*> none;
    if (!messagesOfNodesMade) {
        messagesOfNodes.assign(nodes.size(), {});
        // The last message entered for each node: a message's rows come together.
        std::vector<VMessageAd*> last(nodes.size(), nullptr);
        std::vector<VFlatMap<VMessageAd*, bool>> seen(nodes.size());
        const VMessageSignalAd* lastMapping = nullptr;
        VMessageAd* message = nullptr;
        for (std::size_t i = 0; i < count; ++i) {
            const Record& record = At(i);
            if (record.mapping != lastMapping) {
                lastMapping = record.mapping;
                message = &record.mapping->GetMessageAd();
            }
            if (last[record.node] == message)
                continue;
            last[record.node] = message;
            if (seen[record.node].emplace(message, true).second)
                messagesOfNodes[record.node].push_back(message);
        }
        messagesOfNodesMade = true;
    }
    const auto found = nodeIndex.find(const_cast<VNodeAd*>(&node));
    return found == nodeIndex.end() ? none : messagesOfNodes[found->second];
}

bool VSgbDatabase::PendingReceptions::IsReceived(const VMessageSignalAd& mapping) const
{
    if (!receivedMappingsMade) {
        const VMessageSignalAd* last = nullptr;
        for (std::size_t i = 0; i < count; ++i) {
            const Record& record = At(i);
            if (record.mapping == last
                || !VSgbDatabase::IsReservedTxNodeId({ record.ids[3], record.statuses[3] }))
                continue;
            last = record.mapping;
            receivedMappings.emplace(record.mapping, true);
        }
        receivedMappingsMade = true;
    }
    return receivedMappings.find(&mapping) != receivedMappings.end();
}

VNodeRxSignal VSgbDatabase::PendingReceptions::RowAt(std::size_t index) const
{
    const Record& record = At(index);
    VNodeRxSignal row;
    VSgbKey* keys[4] = { &row.node, &row.message, &row.signal, &row.txNode };
    for (int i = 0; i < 4; ++i)
        *keys[i] = { record.ids[i], static_cast<DBSTATUS>(record.statuses[i]) };
    return row;
}

void VSgbDatabase::MakeReceptionsNow() const
{
    // Taken out first: the lists and accessors reached below find nothing pending any more.
    const std::unique_ptr<PendingReceptions> pending
        = std::move(const_cast<VSgbDatabase*>(this)->mPendingReceptions);
    mNodeRxSignals->DropPendingMaker();
    mNodeRxSignalSubObjList->DropPendingMaker();
    mMessageSignals->DropPendingMaker();
    auto& self = const_cast<VSgbDatabase&>(*this);
    for (std::size_t i = 0; i < pending->size(); ++i) {
        const PendingReceptions::Record& record = pending->At(i);
        VNodeAd& node = pending->NodeOf(record);
        VMessageSignalAd& ms = *record.mapping;
        auto* relation = new VNodeRxSignalAd(pending->RowAt(i), node, ms, pending->rowset, self);
        if (relation->IsBaseObj()) {
            mNodeRxSignals->AddDataAd(*relation);
            node.AddRxSignal(relation);
            ms.AddRxSignal(relation);
        } else {
            mNodeRxSignalSubObjList->AddDataAd(*relation);
        }
    }
}

std::optional<std::size_t> VSgbDatabase::VisitPendingReceptions(
    const std::function<bool(VNodeAd& node, VMessageSignalAd& mapping, bool baseObject)>& visit) const
{
    const PendingReceptions* pending = mPendingReceptions.get();
    if (!pending)
        return std::nullopt;
    // What the adapters made of the records would answer: a base object by its transmitter column.
    std::size_t visited = 0;
    while (visited < pending->size()) {
        const PendingReceptions::Record& record = pending->At(visited);
        const DB_ID txNode = record.ids[3];
        const bool baseObject = txNode == VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithoutTxNodes
            || txNode == VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithTxNodes;
        ++visited;
        // A visit that made the receptions ends the walk: the records are gone.
        if (!visit(pending->NodeOf(record), *record.mapping, baseObject) || mPendingReceptions.get() != pending)
            break;
    }
    return visited;
}

void VSgbDatabase::DropPendingReceptions()
{
    mNodeRxSignals->DropPendingMaker();
    mNodeRxSignalSubObjList->DropPendingMaker();
    mMessageSignals->DropPendingMaker();
    mPendingReceptions.reset();
}

bool VSgbDatabase::RetrieveNodeRxSigs()
{
    auto& rowset = mSigbaseSession->GetRowsetNodeRxSig();
    return Answer(EDITOR_READ(rowset, HasNodeRxSigTableFlag(), 10, [&](const VNodeSig& row) {
        VNodeAd* node = Required(
            FindNodeByKey(row.first), rowset, mSigbaseSession->GetRowsetNode(), row.first.id, __LINE__);
        VSignalAd* signal = Required(
            FindSignalByKey(row.second), rowset, mSigbaseSession->GetRowsetSignal(), row.second.id, __LINE__);
        mNodeRxSigs->AddDataAd(*new VNodeRxSigAd(row, *node, *signal, &rowset, *this));
        return true;
    }), false, true);
}

bool VSgbDatabase::RetrieveNodeTxSigs()
{
    auto& rowset = mSigbaseSession->GetRowsetNodeTxSig();
    return Answer(EDITOR_READ(rowset, HasNodeTxSigTableFlag(), 10, [&](const VNodeSig& row) {
        VNodeAd* node = Required(
            FindNodeByKey(row.first), rowset, mSigbaseSession->GetRowsetNode(), row.first.id, __LINE__);
        VSignalAd* signal = Required(
            FindSignalByKey(row.second), rowset, mSigbaseSession->GetRowsetSignal(), row.second.id, __LINE__);
        mNodeTxSigs->AddDataAd(*new VNodeTxSigAd(row, *node, *signal, &rowset, *this));
        return true;
    }), false, true);
}

bool VSgbDatabase::RetrieveNodeTxMsgs()
{
    auto& rowset = mSigbaseSession->GetRowsetNodeTxMsg();
    return Answer(EDITOR_READ(rowset, HasNodeTxMsgTable(), 10, [&](const VNodeTxMsg& row) {
        VNodeAd* node = Required(
            FindNodeByKey(row.first), rowset, mSigbaseSession->GetRowsetNode(), row.first.id, __LINE__);
        VMessageAd* message = Required(
            FindMessageByKey(row.second), rowset, mSigbaseSession->GetRowsetMessage(), row.second.id, __LINE__);
        mNodeTxMsgs->AddDataAd(*new VNodeTxMsgAd(row, *node, *message, &rowset, *this));
        return true;
    }), false, true);
}

bool VSgbDatabase::RetrieveControlUnitNodes()
{
    auto& rowset = mSigbaseSession->GetRowsetControlUnitNode();
    return Answer(EDITOR_READ(rowset, HasControlUnitNodeTable(), 5, [&](const VControlUnitNode& row) {
        VControlUnitAd* unit = Required(
            FindControlUnitByKey(row.first), rowset, mSigbaseSession->GetRowsetControlUnit(), row.first.id, __LINE__);
        VNodeAd* node = Required(
            FindNodeByKey(row.second), rowset, mSigbaseSession->GetRowsetNode(), row.second.id, __LINE__);
        mControlUnitNodes->AddDataAd(*new VControlUnitNodeAd(row, *unit, *node, &rowset, *this));
        return true;
    }), false, true);
}

bool VSgbDatabase::RetrieveControlUnitEnvVars()
{
    auto& rowset = mSigbaseSession->GetRowsetControlUnitEnvVar();
    return Answer(EDITOR_READ(rowset, HasControlUnitEnvVarTable(), 5, [&](const VControlUnitEnvVar& row) {
        VControlUnitAd* unit = Required(
            FindControlUnitByKey(row.first), rowset, mSigbaseSession->GetRowsetControlUnit(), row.first.id, __LINE__);
        VEnvVarAd* variable = Required(
            FindEnvVarByKey(row.second), rowset, mSigbaseSession->GetRowsetEnvVar(), row.second.id, __LINE__);
        mControlUnitEnvVars->AddDataAd(*new VControlUnitEnvVarAd(row, *unit, *variable, &rowset, *this));
        return true;
    }), false, true);
}

bool VSgbDatabase::RetrieveGatewaySignals()
{
    auto& rowset = mSigbaseSession->GetRowsetGatewaySignal();
    return Answer(EDITOR_READ(rowset, HasGatewaySignalTable(), 5, [&](const VGatewaySignal& row) {
        const VGatewaySignalAd::Parts parts { FindSignalByKey(row.destSignal), FindNetworkByKey(row.destNetwork),
            FindNodeByKey(row.destTxNode), FindControlUnitByKey(row.gatewayEcu), FindSignalByKey(row.srcSignal),
            FindNetworkByKey(row.srcNetwork), FindNodeByKey(row.srcRxNode) };
        for (VDataAdRoot* part : parts)
            if (!part) {
                // A route whose ends are gone is removed from the table.
                rowset.DeleteCurrent();
                return true;
            }
        mGatewaySignals->AddDataAd(*new VGatewaySignalAd(row, parts, &rowset, *this));
        return true;
    }), false, false);
}

bool VSgbDatabase::RetrieveVTEntries()
{
    auto& rowset = mSigbaseSession->GetRowsetVTEntry();
    return Answer(EDITOR_READ(rowset, HasVTEntryTable(), 5, [&](const VVTEntry& row) {
        VNodeAd* node = FindNodeByKey(row.node);
        VMessageSignalAd* ms = FindItem(row.message, row.signal);
        VValueTableAd* table = FindValueTable(row.valueTable);
        VValueDescriptionAd* description = nullptr;
        if (table)
            for (VValueDescriptionAd* d : *mValueDescriptions)
                if (d->BelongsTo(*table) && d->GetValue() == row.value.value) {
                    description = d;
                    break;
                }
        VNodeAd* rxNode = FindNodeByKey(row.rxNode);
        if (!node || !ms || !description || !rxNode) {
            rowset.DeleteCurrent();
            return true;
        }
        mVTEntries->AddDataAd(*new VVTEntryAd(row, *node, *ms, *description, *rxNode, &rowset, *this));
        return true;
    }), false, false);
}

bool VSgbDatabase::RetrieveMultiplexExtensions()
{
    UnlinkMultiplexExtensions();
    auto& rowset = mSigbaseSession->GetRowsetMultiplexExt();
    return Answer(EDITOR_READ(rowset, HasMultiplexExtTable(), 5, [&](const VMultiplexExt& row) {
        VMessageSignalAd* multiplexed = LookupMessageSignalByIds(row.message.id, row.signal.id);
        VMessageSignalAd* multiplexor = LookupMessageSignalByIds(row.message.id, row.multiplexorSignal.id);
        if (!multiplexed || !multiplexor) {
            rowset.DeleteCurrent();
            return true;
        }
        mMultiplexExtensions->AddDataAd(
            *new VMultiplexExtAd(row, *multiplexed, *multiplexor, &rowset, *this));
        return true;
    }), false, false);
}

bool VSgbDatabase::RetrieveGroups()
{
    auto& rowset = mSigbaseSession->GetRowsetGroup();
    return Answer(EDITOR_READ(rowset, HasGroupTable(), 5, [&](const VGroup& row) {
        // The members' object type tells the three kinds apart; other kinds are left out.
        if (row.objectType.status != DBSTATUS_S_OK)
            return true;
        switch (row.objectType.value) {
        case 4:
            mControlUnitGroups->AddDataAd(*new VControlUnitGroupAd(row, &rowset, *this));
            break;
        case 6:
            mNodeGroups->AddDataAd(*new VNodeGroupAd(row, &rowset, *this));
            break;
        case 9:
            mSignalGroups->AddDataAd(*new VSignalGroupAd(row, &rowset, *this));
            break;
        default:
            break;
        }
        return true;
    }), false, true);
}

bool VSgbDatabase::RetrieveGroupObjects()
{
    auto& rowset = mSigbaseSession->GetRowsetGroupObject();
    return Answer(EDITOR_READ(rowset, HasGroupObjectTable(), 5, [&](const VGroupObject& row) {
        const int parent = row.parentType.status == DBSTATUS_S_OK ? row.parentType.value : -1;
        const int object = row.objectType.status == DBSTATUS_S_OK ? row.objectType.value : -1;
        if (parent == 0 && object == 29)
            RetrieveVehicleControlUnitGroup(rowset);
        else if (parent == 2 && object == 14)
            RetrieveNetworkNodeGroup(rowset);
        else if (parent == 8 && object == 17)
            RetrieveMessageSignalGroup(rowset);
        else if (parent == 10 && object == 10)
            RetrieveSignalSubsignal(rowset);
        else if (parent == 14 && object == 6)
            RetrieveNodeGroupNode(rowset);
        else if (parent == 17 && object == 9)
            RetrieveSignalGroupSignal(rowset);
        else if (parent == 17 && object == 17)
            RetrieveSignalGroupSignalGroup(rowset);
        else if (parent == 29 && object == 4)
            RetrieveControlUnitGroupControlUnit(rowset);
        else
            AssertFailed("false", kDatabaseSource, __LINE__);
        return true;
    }), false, true);
}

bool VSgbDatabase::RetrieveVersionInfo()
{
    auto& rowset = mSigbaseSession->GetRowsetVersioninfo();
    return Answer(EDITOR_READ(rowset, HasVersionInfoTable(), 5, [&](const VVersioninfo& row) {
        VSgbVersionInfoMixin* object = GetVersionInfoOf(row.objectType.value, row.objectId);
        if (object && mVersionInfoRowset) {
            object->SetRowset(mVersionInfoRowset.get());
            object->ReadRow(ToVersionInfoRow(row));
        }
        return true;
    }), false, true);
}

#undef EDITOR_READ

} // namespace editor
