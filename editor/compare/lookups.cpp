// The comparison's indexes of value tables and value descriptions.
#include "editor/compare/internal/lookups.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"

namespace editor {

namespace {

// One pointer per thread, so comparisons on different threads do not see each other's lookups. It
// is null until a scope is opened on the thread.
thread_local VSgbDiffLookups* tActiveLookups = nullptr;
// Shared empty result: Find returns a reference, so a miss needs a vector that outlives the call.
const std::vector<VDataAdRoot*> kNoDiffObjects;

// Packs type, status and id into one integer: the id in bits 0 to 31, the OK flag in bit 32, the
// type from bit 33 up. Type 10 with an OK status and id 5 gives 85899345920 + 4294967296 + 5 =
// 90194313221. The cast to 32 unsigned bits keeps a negative id from overwriting the flag and the
// type. Statuses other than OK share the flag value 0, so among those only type and id tell keys
// apart.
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

// The previous pointer is kept so that scopes can nest. They must end in reverse order on the
// thread that opened them, and the lookups must outlive the scope.
VSgbDiffLookupsScope::VSgbDiffLookupsScope(VSgbDiffLookups& lookups)
    : mPrevious(tActiveLookups)
{
    tActiveLookups = &lookups;
}

VSgbDiffLookupsScope::~VSgbDiffLookupsScope()
{
    tActiveLookups = mPrevious;
}

namespace {

std::uint64_t DiffKeyHash(std::int64_t key)
{
    std::uint64_t hash = static_cast<std::uint64_t>(key);
    // The shift folds the status flag and the type, which sit from bit 32 up, into the low bits
    // before the multiplication, because a product only carries upwards. The arithmetic is
    // unsigned so that it wraps and the shift fills with zeros.
    return (hash ^ (hash >> 31)) * 0x94d049bb133111ebULL;
}

std::size_t DiffKeySlot(std::uint64_t hash, std::size_t mask)
{
    // Takes hash bits from 29 up, while the presence bit is taken from 11 up, so in small tables
    // two keys sharing a presence bit need not share a slot. The mask must be a power of two minus
    // one.
    return static_cast<std::size_t>(hash >> 29) & mask;
}

/// The bit of the presence table (bits a power of two) for the hash.
std::size_t DiffKeyBit(std::uint64_t hash, std::size_t bits)
{
    return static_cast<std::size_t>(hash >> 11) & (bits - 1);
}

} // namespace

// Moves the gathered lists into the flat table. It must run after the last operator[], since Find
// does not look into mGathered.
void VSgbDiffLookups::KeyLists::Freeze()
{
    std::size_t size = 16;
    // Keeps the table at most half full, so a probe always reaches a free slot and ends. Eight
    // keys fit in 16 slots; nine need 18 and get 32, with 128 presence bits in two words.
    while (size < mGathered.size() * 2)
        size *= 2;
    mSlots.assign(size, Slot());
    const std::size_t bits = size * 4;
    mPresent.assign(bits / 64, 0);
    mLists.reserve(mGathered.size());
    for (auto& gathered : mGathered) {
        const std::uint64_t hash = DiffKeyHash(gathered.first);
        const std::size_t bit = DiffKeyBit(hash, bits);
        mPresent[bit / 64] |= std::uint64_t(1) << (bit % 64);
        std::size_t i = DiffKeySlot(hash, size - 1);
        // Linear probing that wraps at the end of the table. A slot is free by its list number,
        // not its key, because 0 is also a possible key (type 0, status not OK, id 0).
        while (mSlots[i].list != 0)
            i = (i + 1) & (size - 1);
        mLists.push_back(std::move(gathered.second));
        mSlots[i].key = gathered.first;
        mSlots[i].list = static_cast<std::uint32_t>(mLists.size());
    }
    mGathered.clear();
}

const std::vector<VDataAdRoot*>& VSgbDiffLookups::KeyLists::Find(std::int64_t key) const
{
    if (mSlots.empty())
        return kNoDiffObjects;
    const std::uint64_t hash = DiffKeyHash(key);
    const std::size_t bit = DiffKeyBit(hash, mPresent.size() * 64);
    // A clear bit proves the key absent. A set bit may come from another key, so the slots still
    // decide.
    if (!(mPresent[bit / 64] >> (bit % 64) & 1))
        return kNoDiffObjects;
    const std::size_t mask = mSlots.size() - 1;
    for (std::size_t i = DiffKeySlot(hash, mask);; i = (i + 1) & mask) {
        const Slot& slot = mSlots[i];
        // Insertion took the first free slot on this same path, so reaching a free one means the
        // key is not there.
        if (slot.list == 0)
            return kNoDiffObjects;
        if (slot.key == key)
            return mLists[slot.list - 1];
    }
}

// Builds the index at the first request for a database and reuses it until Clear, so later changes
// to the database's lists do not show in it. The returned reference survives the adding of further
// databases, as an unordered_map does not move its elements.
VSgbDiffLookups::Index& VSgbDiffLookups::IndexOf(VSgbDatabase& database)
{
    auto found = mDatabases.find(&database);
    if (found != mDatabases.end())
        return found->second;
    Index& index = mDatabases[&database];
    for (VObjectValueTableAd* link : database.GetObjectValueTableList()) {
        VValueTableAd* table = database.FindValueTable(*link->GetValueTableKey());
        // Links whose table is not found are left out; an object linked twice to one table gets it
        // twice.
        if (table)
            index.tables[LookupKey(link->GetLinkedObjectType(), *link->GetObjectKey())].push_back(table);
    }
    // Type 0 serves both transmitters and descriptions without a clash, because each has its own
    // KeyLists. The finding methods must pass the same 0.
    for (VNodeTxMsgAd* relation : database.GetNodeTxMsgList())
        index.transmitters[LookupKey(0, relation->GetMessageKey())].push_back(&relation->GetNodeAd());
    for (VValueDescriptionAd* description : database.GetValueDescriptionList())
        index.descriptions[LookupKey(0, *description->GetValueTableKey())].push_back(description);
    index.tables.Freeze();
    index.transmitters.Freeze();
    index.descriptions.Freeze();
    return index;
}

const std::vector<VDataAdRoot*>& VSgbDiffLookups::ValueTablesOf(VSgbDatabase& database, int linkedType, const VDataAdRoot& object)
{
    const Index& index = IndexOf(database);
    return index.tables.Find(LookupKey(linkedType, *object.GetDbID()));
}

const std::vector<VDataAdRoot*>& VSgbDiffLookups::DescriptionsOf(VSgbDatabase& database, const VDataAdRoot& table)
{
    const Index& index = IndexOf(database);
    return index.descriptions.Find(LookupKey(0, *table.GetDbID()));
}

VSgbDiffLookups::~VSgbDiffLookups()
{
    Clear();
}

void VSgbDiffLookups::Clear()
{
    // The kept answers point to nodes released below, so they are dropped too. Lists handed out
    // earlier are no longer valid after this.
    for (OnlyTxNode& kept : mOnlyTxNodes)
        kept = OnlyTxNode();
    mDatabases.clear();
    for (auto& entry : mTxNodes)
        entry.second->Release();
    mTxNodes.clear();
}

VDataAdRoot* VSgbDiffLookups::TxNodeOf(VDataAdRoot& node)
{
    // A reference to the map's entry, null when just inserted, so creating the node fills the map
    // in place. The node passed in must be a VNodeAd.
    VDataAdRoot*& shared = mTxNodes[&node];
    if (!shared) {
        shared = new VTxNodeAd(static_cast<VNodeAd&>(node));
        shared->AddRef();
    }
    return shared;
}

VDataAdRoot* VSgbDiffLookups::OnlyTxNodeOf(VSgbDatabase& database, VDataAdRoot& message)
{
    const std::uint64_t hash = DiffKeyHash(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(&message)));
    // Each message maps to one of 64 entries, and a newcomer simply replaces what is there. The
    // entry is therefore checked for both message and database before it is used.
    OnlyTxNode& kept = mOnlyTxNodes[(hash >> 40) % kOnlyTxNodes];
    if (kept.message == &message && kept.database == &database)
        return kept.txNode;
    VNodeAd* only = nullptr;
    const std::vector<VDataAdRoot*>& related = TransmittersOf(database, message);
    // One relation decides by itself, and the sender is asked only when there is none. With two or
    // more, only stays null, and that null is kept as an answer like any other.
    if (related.size() == 1)
        only = static_cast<VNodeAd*>(related.front());
    else if (related.empty())
        only = dynamic_cast<VNodeAd*>(static_cast<VMessageAd&>(message).GetTransmitterAd(database));
    kept.database = &database;
    kept.message = &message;
    kept.txNode = only ? TxNodeOf(*only) : nullptr;
    return kept.txNode;
}

const std::vector<VDataAdRoot*>& VSgbDiffLookups::TransmittersOf(VSgbDatabase& database, const VDataAdRoot& message)
{
    const Index& index = IndexOf(database);
    return index.transmitters.Find(LookupKey(0, *message.GetDbID()));
}

VSgbDiffNodeLists CollectDiffNodeLists(VSgbDatabase& database, VDataAdRoot& node)
{
    VSgbDiffNodeLists lists;
    const VSgbKey& key = *node.GetDbID();
    for (VNodeTxMsgAd* relation : database.GetNodeTxMsgList())
        if (relation->GetNodeKey() == key)
            lists.txRelations.push_back(relation);
    for (VMessageAd* message : database.GetMessageList())
        if (message->IsTransmitter(node))
            lists.txMessages.push_back(message);
    for (VNodeRxSignalAd* reception : database.GetNodeRxSignalList())
        if (reception->GetNodeKey() == key)
            lists.receptions.push_back(reception);
    // These links carry the node's key as their own id, so GetDbID is compared here.
    for (auto* link : database.GetNodeRxSigList())
        if (*link->GetDbID() == key)
            lists.rxSignals.push_back(link);
    for (auto* link : database.GetNodeTxSigList())
        if (*link->GetDbID() == key)
            lists.txSignals.push_back(link);
    // Entries are matched by the node object itself, not by key. One naming the node on both sides
    // is added once.
    for (VVTEntryAd* entry : database.GetVTEntryList())
        if (entry->GetRxNodeAd() == &node || entry->GetTxNodeAd() == &node)
            lists.descriptions.push_back(entry);
    // HasTxNode is asked before the transmitting node's key is read.
    for (VNodeRxSignalAd* reception : database.GetNodeRxSignalSubObjList())
        if (reception->HasTxNode() && reception->GetTxNodeDbID() == key)
            lists.fromNode.push_back(reception);
    return lists;
}

const VSgbDiffNodeLists& VSgbDiffLookups::NodeListsOf(VSgbDatabase& database, VDataAdRoot& node)
{
    Index& index = IndexOf(database);
    if (!index.nodesBuilt) {
        index.nodesBuilt = true;
        // One walk over each list for every node at once, by the node's key (keys compare whole).
        const auto keyOf = [](const VSgbKey& key) {
            // Unlike LookupKey this keeps the whole status, to agree with the key comparison in
            // CollectDiffNodeLists. Status 3 with id 5 gives 12884901893.
            return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.status)) << 32)
                | static_cast<std::uint32_t>(key.id);
        };
        std::unordered_map<std::uint64_t, std::vector<VSgbDiffNodeLists*>> byKey;
        std::vector<VNodeAd*> nodes;
        for (VNodeAd* each : database.GetNodeList()) {
            nodes.push_back(each);
            // Several nodes may share a key, and each then gets the rows. Indexing also creates an
            // entry for a node without rows, so it is found below instead of being walked again.
            // The stored pointers stay valid while the map grows.
            byKey[keyOf(*each->GetDbID())].push_back(&index.nodes[each]);
        }
        const auto listsOf = [&](const VSgbKey& key) -> const std::vector<VSgbDiffNodeLists*>* {
            const auto found = byKey.find(keyOf(key));
            return found == byKey.end() ? nullptr : &found->second;
        };
        for (VNodeTxMsgAd* relation : database.GetNodeTxMsgList())
            if (const auto* lists = listsOf(relation->GetNodeKey()))
                for (VSgbDiffNodeLists* each : *lists)
                    each->txRelations.push_back(relation);
        // IsTransmitter has to be asked for each message and node, so this step costs their
        // product, unlike the key lookups around it.
        for (VMessageAd* message : database.GetMessageList())
            for (VNodeAd* each : nodes)
                if (message->IsTransmitter(*each))
                    index.nodes[each].txMessages.push_back(message);
        for (VNodeRxSignalAd* reception : database.GetNodeRxSignalList())
            if (const auto* lists = listsOf(reception->GetNodeKey()))
                for (VSgbDiffNodeLists* each : *lists)
                    each->receptions.push_back(reception);
        for (auto* link : database.GetNodeRxSigList())
            if (const auto* lists = listsOf(*link->GetDbID()))
                for (VSgbDiffNodeLists* each : *lists)
                    each->rxSignals.push_back(link);
        for (auto* link : database.GetNodeTxSigList())
            if (const auto* lists = listsOf(*link->GetDbID()))
                for (VSgbDiffNodeLists* each : *lists)
                    each->txSignals.push_back(link);
        for (VVTEntryAd* entry : database.GetVTEntryList()) {
            // Uses find rather than indexing, so a null or unlisted node adds no entry.
            const auto rx = index.nodes.find(entry->GetRxNodeAd());
            if (rx != index.nodes.end())
                rx->second.descriptions.push_back(entry);
            // Adds an entry once when both its nodes are the same, as the direct walk does.
            if (entry->GetTxNodeAd() != entry->GetRxNodeAd()) {
                const auto tx = index.nodes.find(entry->GetTxNodeAd());
                if (tx != index.nodes.end())
                    tx->second.descriptions.push_back(entry);
            }
        }
        for (VNodeRxSignalAd* reception : database.GetNodeRxSignalSubObjList())
            if (reception->HasTxNode())
                if (const auto* lists = listsOf(reception->GetTxNodeDbID()))
                    for (VSgbDiffNodeLists* each : *lists)
                        each->fromNode.push_back(reception);
        // The lists stay for the whole comparison, while the cache fills: no room left from growing.
        for (auto& [each, lists] : index.nodes)
            for (auto* list : { &lists.txRelations, &lists.txMessages, &lists.receptions, &lists.rxSignals,
                     &lists.txSignals, &lists.descriptions, &lists.fromNode })
                list->shrink_to_fit();
    }
    const auto found = index.nodes.find(&node);
    if (found != index.nodes.end())
        return found->second;
    // A node the database does not list: walked for itself.
    VSgbDiffNodeLists& own = index.nodes[&node];
    // Stored under the node's address, so the next request for it is answered by the find above.
    own = CollectDiffNodeLists(database, node);
    return own;
}

} // namespace editor
