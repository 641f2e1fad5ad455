// Adapters of one list grouped by a key of their rows, for lookups that would otherwise walk the
// list once per question. The groups are made when some questions in a row came with nothing
// changed in between (so that a run of changes with a question or two between them keeps walking),
// and are dropped by any change to the list and any row write of the database.
#pragma once

#include "editor/data/data_ad_list.h"
#include "editor/data/keys.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace editor::lookup {

/// The state the groups were made from: the list (its address and version) and the database's
/// count of row writes.
struct Stamp
{
    const void* list = nullptr;
    std::uint64_t version = 0;
    std::uint64_t rowWrites = 0;
    bool operator==(const Stamp&) const = default;
};

/// A key and an object type, as an object's value-table links name their object.
struct TypedKey
{
    DB_ID id = 0;
    DBSTATUS status = 0;
    std::int32_t type = 0;
    bool operator==(const TypedKey&) const = default;
};

struct KeyHash
{
    std::size_t operator()(const VSgbKey& k) const
    {
        return std::hash<std::uint64_t>()(
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.id)) << 32 | k.status) * 0x9E3779B97F4A7C15ull);
    }
    std::size_t operator()(const void* p) const { return std::hash<const void*>()(p); }
    std::size_t operator()(const TypedKey& k) const
    {
        return (*this)(VSgbKey { k.id, k.status }) ^ std::hash<std::int32_t>()(k.type) * 31;
    }
};

template <typename Ad, typename Key> class KeyGroups
{
public:
    /// The adapters of the list whose key is the given one, in list order (an adapter entered twice
    /// twice); null when the caller is to walk the list itself.
    template <typename KeyOf>
    const std::vector<Ad*>* Find(const VSgbDataAdList<Ad>& list, std::uint64_t rowWrites, const Key& key, KeyOf keyOf)
    {
        const Stamp now { &list, list.Version(), rowWrites };
        if (!mMade || !(mStamp == now)) {
            if (!(mAsked == now)) {
                mAsked = now;
                mAskedSince = 0;
                if (mMade) {
                    mMade = false;
                    mGroups.clear();
                }
            }
            if (++mAskedSince < kWalksBeforeGroups)
                return nullptr;
            mGroups.clear();
            for (Ad* adapter : list)
                mGroups[keyOf(*adapter)].push_back(adapter);
            mStamp = now;
            mMade = true;
        }
        const auto found = mGroups.find(key);
        return found == mGroups.end() ? &mNone : &found->second;
    }

private:
    std::unordered_map<Key, std::vector<Ad*>, KeyHash> mGroups;
    const std::vector<Ad*> mNone {};
    Stamp mStamp;
    static constexpr int kWalksBeforeGroups = 8;
    Stamp mAsked;
    int mAskedSince = 0; ///< questions since the last change
    bool mMade = false;
};

} // namespace editor::lookup

namespace editor {
class VMessageAd;
class VMessageSignalAd;
class VNodeTxMsgAd;
class VObjectValueTableAd;
} // namespace editor

namespace editor::lookup {

/// The groups the database's lookups use.
struct DatabaseLookups
{
    KeyGroups<VNodeTxMsgAd, VSgbKey> txMessagesByMessage; ///< transmissions by message key
    KeyGroups<VObjectValueTableAd, TypedKey> valueTableLinksByObject; ///< links by object key and type
    KeyGroups<VMessageSignalAd, const VMessageAd*> mappingsByMessageAd; ///< message signals by message
};

} // namespace editor::lookup
