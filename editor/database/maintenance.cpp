// Small queries over the relation lists, the matching tables and counts beside the transfer, and
// emptying the tables of objects and relations.
#include "editor/data/database.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/internal/source_name.h"
#include "editor/database/session.h"
#include "editor/dialogs/oledb_check.h"
#include "editor/filters/filter.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/strings/res_string.h"

#include "platform/oledb/consumer.h"

#include <cstdio>
#include <set>
#include <string>

namespace editor {

bool VSgbDatabase::IsNodeInControlUnit(const VNodeAd& node) const
{
    for (const VControlUnitNodeAd* link : *mControlUnitNodes)
        if (link->GetRow().second == *node.GetDbID())
            return true;
    return false;
}

bool VSgbDatabase::IsNodeInNetworkNodeGroup(const VNetworkAd& network, const VDataAdRoot& object) const
{
    for (const VNetworkNodeGroupAd* link : *mNetworkNodeGroups) {
        if (!(link->GetRow().parentDbId == *network.GetDbID()))
            continue;
        const VSgbKey& group = link->GetRow().objectDbId;
        for (const VNodeGroupNodeAd* member : *mNodeGroupNodes)
            if (member->GetRow().parentDbId == group && member->GetRow().objectDbId == *object.GetDbID())
                return true;
    }
    return false;
}

// Matching tables and counts.

void VSgbDatabase::CollectMessageSignalsByKey(std::map<std::string, std::vector<VSignalAd*>>& table) const
{
    for (const VMessageAd* message : *mMessages)
        table.emplace(message->GetCompareKey(), std::vector<VSignalAd*>());
    // Each mapping joins the entry of its message's comparison key.
    for (VMessageSignalAd* ms : *mMessageSignals) {
        auto found = table.find(ms->GetMessageAd().GetCompareKey());
        if (found != table.end())
            found->second.push_back(&ms->GetSignalAd());
    }
}

void VSgbDatabase::CollectSignalValueTables(
    std::map<std::int32_t, std::int32_t>& signalTables, std::set<std::int32_t>& unreferenced) const
{
    std::set<std::int32_t> referenced;
    for (const VObjectValueTableAd* link : *mObjectValueTables) {
        const VObjectValueTable& row = link->GetRow();
        referenced.insert(row.valueTable.id);
        if (row.objectType.value == 10)
            signalTables.emplace(row.objectDbId.id, row.valueTable.id);
    }
    for (const VValueTableAd* table : *mValueTables)
        if (!referenced.count(table->GetDbID()->id))
            unreferenced.insert(table->GetDbID()->id);
}

int VSgbDatabase::CountAttrDefsOfObjectType(int objectType) const
{
    int count = 0;
    for (const VAttrDefAd* definition : *mAttrDefs)
        if (definition->GetAttrObjectType() == objectType)
            ++count;
    return count;
}

int VSgbDatabase::CountEnvVarsAccepted(const VSgbFilter& filter) const
{
    int count = 0;
    for (const VEnvVarAd* variable : *mEnvVars)
        if (filter(*variable))
            ++count;
    return count;
}

std::size_t VSgbDatabase::GetObjectValueTableCount() const { return mObjectValueTables->size(); }
std::size_t VSgbDatabase::GetValueDescriptionCount() const { return mValueDescriptions->size(); }
std::size_t VSgbDatabase::GetValueTableCount() const { return mValueTables->size(); }

// Emptying tables.

namespace {

/// The trace of a failed step: text 33153 with the step, the file and the line.
void TraceEmptyingFailed(const char* step, int line)
{
    char text[512];
    std::snprintf(text, sizeof text, VResString(33153).c_str(), step, kDatabaseSource, line);
    OutputDebugText(text);
}

} // namespace

platform::com::HRESULT VSgbDatabase::EmptyTable(VSgbRowsetBase& aRowset)
{
    SgbAssert(aRowset.GetRowset() != nullptr, "&aRowset", kDatabaseSource, __LINE__);
    // One row per fetch, so that the current row is the one deleted; each pass deletes the row at the
    // head and starts from the first row again.
    platform::com::HRESULT hr = aRowset.SeekRow([] { return true; });
    while (hr == platform::com::S_OK) {
        platform::oledb::consumer::ClearErrorInfo();
        hr = aRowset.DeleteCurrent();
        if (CheckOleDbResult(hr, aRowset.GetChangeInterface(), platform::oledb::IRowsetChange::iid, 0))
            return hr;
        hr = aRowset.MoveFirst();
    }
    return platform::com::FAILED(hr) ? hr : platform::com::S_OK;
}

bool VSgbDatabase::EmptyTableOf(VSgbRowsetBase& rowset, const char* ownTest, const char* step, int line)
{
    if (ownTest)
        SgbAssert(rowset.GetRowset() != nullptr, ownTest, kDatabaseSource, line);
    if (EmptyTable(rowset) != platform::com::S_OK) {
        TraceEmptyingFailed(step, line);
        return false;
    }
    return true;
}

#define EDITOR_EMPTY_TABLE(Name, Rowset, ownTest, ...)                                                        \
    bool VSgbDatabase::Name()                                                                                \
    {                                                                                                        \
        if (!EmptyTableOf(mSigbaseSession->Rowset(), ownTest,                                                \
                "EmptyTable(*mSigbaseSession." #Rowset "().GetRowset()) == S_OK", __LINE__))                \
            return false;                                                                                    \
        __VA_ARGS__                                                                                          \
        return true;                                                                                         \
    }
EDITOR_EMPTY_TABLE(EmptyTableVehicleNetwork, GetRowsetVehicleNetwork, nullptr, mVehicleNetworks->RemoveAllDataAd();)
EDITOR_EMPTY_TABLE(
    EmptyTableVehicleControlUnit, GetRowsetVehicleControlUnit, nullptr, mVehicleControlUnits->RemoveAllDataAd();)
EDITOR_EMPTY_TABLE(EmptyTableNetworkNode, GetRowsetNetworkNode, nullptr, mNetworkNodes->RemoveAllDataAd();)
EDITOR_EMPTY_TABLE(EmptyTableNodeRxSignal, GetRowsetNodeRxSignal, "lNodeRxSignalSet",
    mNodeRxSignals->RemoveAllDataAd(); mNodeRxSignalSubObjList->RemoveAllDataAd();)
EDITOR_EMPTY_TABLE(EmptyTableMessageSignal, GetRowsetMessageSignal, "lMessageSignalSet",
    mMessageSignals->RemoveAllDataAd();)
EDITOR_EMPTY_TABLE(EmptyTableSignal, GetRowsetSignal, "lSignalSet", mSignals->RemoveAllDataAd();)
EDITOR_EMPTY_TABLE(EmptyTableMessage, GetRowsetMessage, "lMessageSet", mMessages->RemoveAllDataAd();)
EDITOR_EMPTY_TABLE(EmptyTableNode, GetRowsetNode, "lNodeSet", mNodes->RemoveAllDataAd();)
EDITOR_EMPTY_TABLE(EmptyTableControlUnit, GetRowsetControlUnit, nullptr, mControlUnits->RemoveAllDataAd();)
EDITOR_EMPTY_TABLE(EmptyTableNetwork, GetRowsetNetwork, nullptr, mNetworks->RemoveAllDataAd();)
EDITOR_EMPTY_TABLE(EmptyTableVehicle, GetRowsetVehicle, nullptr, mVehicles->RemoveAllDataAd();)
EDITOR_EMPTY_TABLE(EmptyTableGatewaySignal, GetRowsetGatewaySignal, nullptr, mGatewaySignals->RemoveAllDataAd();)
EDITOR_EMPTY_TABLE(EmptyTableVTEntry, GetRowsetVTEntry, nullptr, mVTEntries->RemoveAllDataAd();)
EDITOR_EMPTY_TABLE(EmptyTableMultiplexExt, GetRowsetMultiplexExt, nullptr, mMultiplexExtensions->RemoveAllDataAd();)
EDITOR_EMPTY_TABLE(EmptyTableVersionInfo, GetRowsetVersioninfo, nullptr)
#undef EDITOR_EMPTY_TABLE

bool VSgbDatabase::EmptyObjectTables()
{
    using Step = bool (VSgbDatabase::*)();
    struct Named
    {
        Step step;
        const char* text;
    };
    static const Named steps[] = {
        { &VSgbDatabase::EmptyTableVehicleNetwork, "EmptyTableVehicleNetwork()" },
        { &VSgbDatabase::EmptyTableVehicleControlUnit, "EmptyTableVehicleControlUnit()" },
        { &VSgbDatabase::EmptyTableNetworkNode, "EmptyTableNetworkNode()" },
        { &VSgbDatabase::EmptyTableNodeRxSignal, "EmptyTableNodeRxSignal()" },
        { &VSgbDatabase::EmptyTableMessageSignal, "EmptyTableMessageSignal()" },
        { &VSgbDatabase::EmptyTableSignal, "EmptyTableSignal()" },
        { &VSgbDatabase::EmptyTableMessage, "EmptyTableMessage()" },
        { &VSgbDatabase::EmptyTableNode, "EmptyTableNode()" },
        { &VSgbDatabase::EmptyTableControlUnit, "EmptyTableControlUnit()" },
        { &VSgbDatabase::EmptyTableNetwork, "EmptyTableNetwork()" },
        { &VSgbDatabase::EmptyTableVehicle, "EmptyTableVehicle()" },
        { &VSgbDatabase::EmptyTableGatewaySignal, "EmptyTableGatewaySignal()" },
        { &VSgbDatabase::EmptyTableVTEntry, "EmptyTableVTEntry()" },
        { &VSgbDatabase::EmptyTableMultiplexExt, "EmptyTableMultiplexExt()" },
    };
    for (const Named& named : steps)
        if (!(this->*named.step)()) {
            TraceEmptyingFailed(named.text, __LINE__);
            return false;
        }
    return true;
}

} // namespace editor
