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

class VSgbDiffLookups
{
public:
    /// The value tables linked to the object (its type 10 signal, 20 variable), in link order.
    std::vector<VDataAdRoot*> ValueTablesOf(VSgbDatabase& database, int linkedType, const VDataAdRoot& object);
    /// The value descriptions of the table, in list order.
    std::vector<VDataAdRoot*> DescriptionsOf(VSgbDatabase& database, const VDataAdRoot& table);
    /// The nodes with a transmission relation to the message, in relation order.
    std::vector<VDataAdRoot*> TransmittersOf(VSgbDatabase& database, const VDataAdRoot& message);
    /// The node in its role of a transmitter, one per node for the whole comparison (the lookups
    /// hold a reference on it until they are cleared).
    VDataAdRoot* TxNodeOf(VDataAdRoot& node);
    VSgbDiffLookups() = default;
    ~VSgbDiffLookups();
    VSgbDiffLookups(const VSgbDiffLookups&) = delete;
    VSgbDiffLookups& operator=(const VSgbDiffLookups&) = delete;
    void Clear();

private:
    struct Index
    {
        std::unordered_map<std::int64_t, std::vector<VDataAdRoot*>> tables;
        std::unordered_map<std::int64_t, std::vector<VDataAdRoot*>> descriptions;
        std::unordered_map<std::int64_t, std::vector<VDataAdRoot*>> transmitters;
    };
    Index& IndexOf(VSgbDatabase& database);

    std::unordered_map<const VSgbDatabase*, Index> mDatabases;
    std::unordered_map<const VDataAdRoot*, VDataAdRoot*> mTxNodes;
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
