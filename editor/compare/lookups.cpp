// The comparison's indexes of value tables and value descriptions.
#include "editor/compare/internal/lookups.h"

#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"

namespace editor {

namespace {

thread_local VSgbDiffLookups* tActiveLookups = nullptr;

std::int64_t LookupKey(std::int64_t type, const VSgbKey& key)
{
    return (type << 33) | (static_cast<std::int64_t>(key.status == DBSTATUS_S_OK) << 32)
        | static_cast<std::uint32_t>(key.id);
}

} // namespace

VSgbDiffLookups* ActiveDiffLookups()
{
    return tActiveLookups;
}

VSgbDiffLookupsScope::VSgbDiffLookupsScope(VSgbDiffLookups& lookups)
    : mPrevious(tActiveLookups)
{
    tActiveLookups = &lookups;
}

VSgbDiffLookupsScope::~VSgbDiffLookupsScope()
{
    tActiveLookups = mPrevious;
}

VSgbDiffLookups::Index& VSgbDiffLookups::IndexOf(VSgbDatabase& database)
{
    auto found = mDatabases.find(&database);
    if (found != mDatabases.end())
        return found->second;
    Index& index = mDatabases[&database];
    for (VObjectValueTableAd* link : database.GetObjectValueTableList()) {
        VValueTableAd* table = database.FindValueTable(*link->GetValueTableKey());
        if (table)
            index.tables[LookupKey(link->GetLinkedObjectType(), *link->GetObjectKey())].push_back(table);
    }
    for (VNodeTxMsgAd* relation : database.GetNodeTxMsgList())
        index.transmitters[LookupKey(0, relation->GetMessageKey())].push_back(&relation->GetNodeAd());
    for (VValueDescriptionAd* description : database.GetValueDescriptionList())
        index.descriptions[LookupKey(0, *description->GetValueTableKey())].push_back(description);
    return index;
}

std::vector<VDataAdRoot*> VSgbDiffLookups::ValueTablesOf(VSgbDatabase& database, int linkedType, const VDataAdRoot& object)
{
    const Index& index = IndexOf(database);
    const auto found = index.tables.find(LookupKey(linkedType, *object.GetDbID()));
    return found == index.tables.end() ? std::vector<VDataAdRoot*>() : found->second;
}

std::vector<VDataAdRoot*> VSgbDiffLookups::DescriptionsOf(VSgbDatabase& database, const VDataAdRoot& table)
{
    const Index& index = IndexOf(database);
    const auto found = index.descriptions.find(LookupKey(0, *table.GetDbID()));
    return found == index.descriptions.end() ? std::vector<VDataAdRoot*>() : found->second;
}

VSgbDiffLookups::~VSgbDiffLookups()
{
    Clear();
}

void VSgbDiffLookups::Clear()
{
    mDatabases.clear();
    for (auto& entry : mTxNodes)
        entry.second->Release();
    mTxNodes.clear();
}

VDataAdRoot* VSgbDiffLookups::TxNodeOf(VDataAdRoot& node)
{
    VDataAdRoot*& shared = mTxNodes[&node];
    if (!shared) {
        shared = new VTxNodeAd(static_cast<VNodeAd&>(node));
        shared->AddRef();
    }
    return shared;
}

std::vector<VDataAdRoot*> VSgbDiffLookups::TransmittersOf(VSgbDatabase& database, const VDataAdRoot& message)
{
    const Index& index = IndexOf(database);
    const auto found = index.transmitters.find(LookupKey(0, *message.GetDbID()));
    return found == index.transmitters.end() ? std::vector<VDataAdRoot*>() : found->second;
}

} // namespace editor
