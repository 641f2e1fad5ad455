// Indexes of one comparison over the databases it reads: the value tables linked to an object and
// the value descriptions of a table, built once per database while a comparison runs, instead of
// one walk over the whole link list per compared object.
#pragma once

#include "editor/data/keys.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace editor {

class VDataAdRoot;
class VSgbDatabase;
class VValueTableAd;

/// The objects a node's record pairs, as its database lists them for that node.
struct VSgbDiffNodeLists
{
    std::vector<VDataAdRoot*> txRelations; // transmission relations of the node
    std::vector<VDataAdRoot*> txMessages; // messages it sends
    std::vector<VDataAdRoot*> receptions; // its signal receptions
    std::vector<VDataAdRoot*> rxSignals; // its rx signal links
    std::vector<VDataAdRoot*> txSignals; // its tx signal links
    std::vector<VDataAdRoot*> descriptions; // value-description entries it sends or receives
    std::vector<VDataAdRoot*> fromNode; // receptions from it as the transmitting node
};

/// The node lists by a direct walk over the database's lists.
VSgbDiffNodeLists CollectDiffNodeLists(VSgbDatabase& database, VDataAdRoot& node);

class VSgbDiffLookups
{
public:
    /// The lists of the node, from one walk over the database's lists for all of its nodes.
    const VSgbDiffNodeLists& NodeListsOf(VSgbDatabase& database, VDataAdRoot& node);
    // The lists below stay valid until Clear (an empty one for none).
    /// The value tables linked to the object (its type 10 signal, 20 variable), in link order.
    const std::vector<VDataAdRoot*>& ValueTablesOf(VSgbDatabase& database, int linkedType, const VDataAdRoot& object);
    /// The value descriptions of the table, in list order.
    const std::vector<VDataAdRoot*>& DescriptionsOf(VSgbDatabase& database, const VDataAdRoot& table);
    /// The nodes with a transmission relation to the message, in relation order.
    const std::vector<VDataAdRoot*>& TransmittersOf(VSgbDatabase& database, const VDataAdRoot& message);
    /// The node in its role of a transmitter, one per node for the whole comparison (the lookups
    /// hold a reference on it until they are cleared).
    VDataAdRoot* TxNodeOf(VDataAdRoot& node);
    /// TxNodeOf the message's only transmitting node: the node of its one transmission relation, else
    /// its sender when it has no relation; null for none or several. The last answers are kept (the
    /// receptions of one message are compared one after the other).
    VDataAdRoot* OnlyTxNodeOf(VSgbDatabase& database, VDataAdRoot& message);
    VSgbDiffLookups() = default;
    ~VSgbDiffLookups();
    VSgbDiffLookups(const VSgbDiffLookups&) = delete;
    VSgbDiffLookups& operator=(const VSgbDiffLookups&) = delete;
    void Clear();

private:
    /// Lists by a row's key: gathered in a map, then read through a flat table (one probe, most
    /// often one cache line) while the comparison runs.
    class KeyLists
    {
    public:
        std::vector<VDataAdRoot*>& operator[](std::int64_t key) { return mGathered[key]; }
        void Freeze();
        const std::vector<VDataAdRoot*>& Find(std::int64_t key) const;

    private:
        struct Slot
        {
            std::int64_t key = 0;
            std::uint32_t list = 0; // index plus one, 0 free
        };
        std::unordered_map<std::int64_t, std::vector<VDataAdRoot*>> mGathered;
        std::vector<std::vector<VDataAdRoot*>> mLists;
        std::vector<Slot> mSlots;
        /// One bit per hash of the keys present, eight per key: most keys asked for have no list,
        /// and this small table answers them without a probe of the slots.
        std::vector<std::uint64_t> mPresent;
    };
    struct Index
    {
        KeyLists tables;
        KeyLists descriptions;
        KeyLists transmitters;
        bool nodesBuilt = false;
        std::unordered_map<const VDataAdRoot*, VSgbDiffNodeLists> nodes;
    };
    Index& IndexOf(VSgbDatabase& database);

    std::unordered_map<const VSgbDatabase*, Index> mDatabases;
    std::unordered_map<const VDataAdRoot*, VDataAdRoot*> mTxNodes;
    struct OnlyTxNode
    {
        const VSgbDatabase* database = nullptr;
        const VDataAdRoot* message = nullptr;
        VDataAdRoot* txNode = nullptr;
    };
    static constexpr std::size_t kOnlyTxNodes = 64;
    OnlyTxNode mOnlyTxNodes[kOnlyTxNodes];
};

/// The lookups of the comparison running on this thread, or null outside one.
VSgbDiffLookups* ActiveDiffLookups();

/// Makes the lookups the active ones while it lives.
class VSgbDiffLookupsScope
{
public:
    explicit VSgbDiffLookupsScope(VSgbDiffLookups& lookups);
    ~VSgbDiffLookupsScope();
    VSgbDiffLookupsScope(const VSgbDiffLookupsScope&) = delete;
    VSgbDiffLookupsScope& operator=(const VSgbDiffLookupsScope&) = delete;

private:
    VSgbDiffLookups* mPrevious;
};

} // namespace editor
