// The database's per-table lists of adapters and its indexes by DB_ID, with the lookups the commands
// use to find the live adapter of a remembered copy.
#pragma once

#include "editor/data/data_ad.h"
#include "editor/data/flat_map.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace editor {

/// The copy-name rule of the keyed lists: the source name, the infix of string 33192 and a counter from
/// 1, cut to the last 255 characters when longer, until taken() answers false. 279 (with the debugger
/// trace) when the counter wraps round.
int MakeFreeCopyName(
    const std::string& source, std::string& newName, const std::function<bool(const std::string&)>& taken);

/// Adapters by DB_ID, the first entered winning: the small non-negative ids most tables use in a
/// table, any other in a hash map.
template <typename Ad> class VSgbDbIdIndex
{
public:
    void Insert(DB_ID id, Ad* adapter)
    {
        if (IsDense(id) && (mSparse.empty() || mSparse.find(id) == mSparse.end())) {
            const auto slot = static_cast<std::size_t>(id);
            if (slot >= mDense.size())
                mDense.resize(slot + 1, nullptr);
            if (!mDense[slot]) {
                mDense[slot] = adapter;
                ++mCount;
            }
            return;
        }
        if (!Find(id) && mSparse.emplace(id, adapter).second)
            ++mCount;
    }
    Ad* Find(DB_ID id) const
    {
        if (id >= 0 && static_cast<std::size_t>(id) < mDense.size() && mDense[static_cast<std::size_t>(id)])
            return mDense[static_cast<std::size_t>(id)];
        if (mSparse.empty())
            return nullptr;
        const auto found = mSparse.find(id);
        return found == mSparse.end() ? nullptr : found->second;
    }
    /// Removes the entry of the id when it is that adapter's.
    void Erase(DB_ID id, const Ad* adapter)
    {
        if (id >= 0 && static_cast<std::size_t>(id) < mDense.size()
            && mDense[static_cast<std::size_t>(id)] == adapter) {
            mDense[static_cast<std::size_t>(id)] = nullptr;
            --mCount;
            return;
        }
        const auto found = mSparse.find(id);
        if (found != mSparse.end() && found->second == adapter) {
            mSparse.erase(found);
            --mCount;
        }
    }
    void Clear()
    {
        mDense.clear();
        mSparse.clear();
        mCount = 0;
    }

private:
    /// A table of at most a few times the entries (and 4096 slots at least) stays small.
    bool IsDense(DB_ID id) const
    {
        return id >= 0 && static_cast<std::size_t>(id) < std::max<std::size_t>(4096, 4 * mCount + 16);
    }

    std::vector<Ad*> mDense;
    std::unordered_map<DB_ID, Ad*> mSparse;
    std::size_t mCount = 0;
};

/// Adapters of one table in reading order; the list holds one reference on each. A keyed list (the
/// lists of objects with a DB_ID of their own) also indexes its adapters by DB_ID, the first added
/// winning; the index keeps the key an adapter had when it was added. RemoveDataAd only notes the
/// adapter (it finds it through a count of each adapter's entries, made at the first removal); the
/// list drops the noted entries in one pass before anything else reads or changes it. A list can be
/// given entries still to make (SetPendingMaker): the maker runs once, before anything reads or changes
/// the list.
template <typename Ad> class VSgbDataAdList
{
public:
    explicit VSgbDataAdList(bool keyed = false)
        : mKeyed(keyed)
    {
    }
    VSgbDataAdList(const VSgbDataAdList&) = delete;
    VSgbDataAdList& operator=(const VSgbDataAdList&) = delete;
    /// A pending maker is not run: its owner goes with the list.
    ~VSgbDataAdList()
    {
        mMakePending = nullptr;
        Clear();
    }

    /// Takes a reference and appends the adapter; a keyed list also indexes it.
    void Append(Ad& adapter)
    {
        MakePending();
        // A new adapter at a released one's address; the emptiness test spares the lookup's hashing
        // on every append of an open.
        if (!mDropped.empty() && mDropped.count(&adapter))
            Compact();
        adapter.AddRef();
        ++mVersion;
        mAdapters.push_back(&adapter);
        if (mEntriesCounted)
            ++mEntries[&adapter];
        if (mKeyed)
            mIndex.Insert(adapter.GetDbID()->id, &adapter);
        if (mPairIndexBuilt && !IndexPair(PairOf(adapter), adapter))
            DropPairIndex(true);
    }
    void AddDataAd(Ad& adapter) { Append(adapter); }
    /// Room for that many adapters in all, so that appending them moves nothing.
    void Reserve(std::size_t count) { mAdapters.reserve(count); }
    /// Moves the adapter's index entry from the DB_ID it had to the one it has now (its row got a new
    /// key); the list's order stays.
    void Reindex(Ad& adapter, DB_ID oldId)
    {
        MakePending();
        ++mVersion;
        if (!mKeyed)
            return;
        mIndex.Erase(oldId, &adapter);
        mIndex.Insert(adapter.GetDbID()->id, &adapter);
    }
    /// Removes the adapter and releases the list's reference; false when it is not in the list.
    bool Remove(Ad& adapter)
    {
        MakePendingForRemoval();
        Compact();
        const auto it = std::find(mAdapters.begin(), mAdapters.end(), &adapter);
        if (it == mAdapters.end())
            return false;
        mAdapters.erase(it);
        ++mVersion;
        if (mEntriesCounted)
            UncountOne(adapter);
        EraseIndex(adapter);
        ErasePair(adapter);
        adapter.Release();
        return true;
    }
    /// Removes every entry of the adapter and its index entry, then releases one reference.
    bool RemoveDataAd(Ad& adapter)
    {
        MakePendingForRemoval();
        EraseIndex(adapter);
        ErasePair(adapter);
        CountEntries();
        const auto entries = mEntries.find(&adapter);
        if (entries == mEntries.end())
            return true;
        const bool onlyLast = entries->second == 1 && mDropped.empty() && !mAdapters.empty() && mAdapters.back() == &adapter;
        mEntries.erase(entries);
        ++mVersion;
        // The newest adapter leaves at once (undoing creations in turn): no pass over the list later.
        if (onlyLast)
            mAdapters.pop_back();
        else
            mDropped.insert(&adapter);
        adapter.Release();
        return true;
    }
    void Clear()
    {
        MakePendingForRemoval();
        Compact();
        ++mVersion;
        mIndex.Clear();
        DropPairIndex(false);
        mEntries.clear();
        mEntriesCounted = false;
        // Taken out first: a release may reach this list again.
        std::vector<Ad*> held;
        held.swap(mAdapters);
        for (Ad* adapter : held)
            adapter->Release();
    }
    bool RemoveAllDataAd()
    {
        Clear();
        return true;
    }

    /// The first adapter whose first key (DB_ID and status) equals the given adapter's, or null.
    Ad* FindByKey(const VDataAdRoot& adapter) const
    {
        MakePending();
        const VSgbKey& key = *adapter.GetDbID();
        Compact();
        for (Ad* candidate : mAdapters)
            if (*candidate->GetDbID() == key)
                return candidate;
        return nullptr;
    }
    /// Keyed lists: null for a key whose status is not 0, or when the indexed adapter's key no longer
    /// has status 0.
    Ad* Find(const VSgbKey& key) const
    {
        MakePending();
        if (key.status != DBSTATUS_S_OK)
            return nullptr;
        Compact();
        Ad* found = mIndex.Find(key.id);
        if (!found || found->GetDbID()->status != DBSTATUS_S_OK)
            return nullptr;
        return found;
    }
    /// The first adapter whose first, second (and third) keys equal the given ones. Two keys are
    /// looked up in an index of the adapters' first two keys while no two adapters share them (an
    /// entry is checked against the adapter's keys as they are now; a miss walks the list).
    Ad* FindByKeys(const VSgbKey& key1, const VSgbKey& key2) const
    {
        MakePending();
        const PairKey pair { key1.id, key1.status, key2.id, key2.status };
        Compact();
        if (BuildPairIndex()) {
            const auto found = mPairIndex.find(pair);
            if (found != mPairIndex.end() && *found->second->GetDbID() == key1 && *found->second->GetOptID1() == key2)
                return found->second;
        }
        for (Ad* candidate : mAdapters) {
            if (*candidate->GetDbID() == key1 && *candidate->GetOptID1() == key2) {
                if (mPairIndexBuilt)
                    ReindexPair(pair, *candidate); // its keys changed since it was indexed
                return candidate;
            }
        }
        return nullptr;
    }
    Ad* FindByKeys(const VSgbKey& key1, const VSgbKey& key2, const VSgbKey& key3) const
    {
        MakePending();
        Compact();
        for (Ad* candidate : mAdapters)
            if (*candidate->GetDbID() == key1 && *candidate->GetOptID1() == key2
                && *candidate->GetOptID2() == key3)
                return candidate;
        return nullptr;
    }
    /// Whether some adapter's name equals the text byte for byte.
    bool ContainsName(const std::string& name) const
    {
        MakePending();
        Compact();
        for (Ad* candidate : mAdapters)
            if (candidate->GetName() == name)
                return true;
        return false;
    }
    /// False when an adapter other than the given one has exactly that name.
    bool IsNameUnique(const VDataAdRoot* adapter, const std::string& name) const
    {
        MakePending();
        Compact();
        for (Ad* candidate : mAdapters)
            if (candidate != adapter && candidate->GetName() == name)
                return false;
        return true;
    }
    /// A free name "<source><infix><n>" for a copy (n from 1; at most the last 255 characters kept);
    /// 0, or 279 when the counter runs out.
    int MakeCopyName(const std::string& source, std::string& newName) const
    {
        return MakeFreeCopyName(source, newName, [this](const std::string& name) { return ContainsName(name); });
    }

    /// Orders the adapters by the comparison, equal ones keeping their order; the index stays.
    template <typename Less> void Sort(Less less)
    {
        MakePending();
        Compact();
        ++mVersion;
        std::stable_sort(mAdapters.begin(), mAdapters.end(), [&less](const Ad* a, const Ad* b) { return less(*a, *b); });
    }

    std::size_t size() const
    {
        MakePending();
        Compact();
        return mAdapters.size();
    }
    bool empty() const
    {
        MakePending();
        Compact();
        return mAdapters.empty();
    }
    auto begin() const
    {
        MakePending();
        Compact();
        return std::as_const(mAdapters).begin();
    }
    auto end() const
    {
        MakePending();
        Compact();
        return std::as_const(mAdapters).end();
    }
    /// Changes whenever an adapter is added, removed, reindexed or moved.
    std::uint64_t Version() const
    {
        MakePending();
        return mVersion;
    }

    /// Sets what makes the list's pending entries, or entries elsewhere that hold on to this list's
    /// adapters (beforeReads false); it runs once, before the list is next read or changed (only
    /// before an adapter leaves it when beforeReads is false), and must not leave itself set. Null:
    /// none pending.
    void SetPendingMaker(std::function<void()> maker, bool beforeReads = true)
    {
        mMakePending = std::move(maker);
        mPendingBeforeReads = beforeReads;
    }
    /// Forgets the maker without running it (its owner made or dropped the entries itself).
    void DropPendingMaker() { mMakePending = nullptr; }
    bool HasPendingMaker() const { return static_cast<bool>(mMakePending); }
    Ad* front() const
    {
        MakePending();
        Compact();
        return mAdapters.empty() ? nullptr : mAdapters.front();
    }

private:
    void MakePending() const
    {
        if (mMakePending && mPendingBeforeReads) [[unlikely]]
            RunPendingMaker();
    }
    void MakePendingForRemoval() const
    {
        if (mMakePending) [[unlikely]]
            RunPendingMaker();
    }
    void RunPendingMaker() const
    {
        const std::function<void()> maker = std::move(mMakePending);
        mMakePending = nullptr;
        maker();
    }

    struct PairKey
    {
        DB_ID id1;
        DBSTATUS status1;
        DB_ID id2;
        DBSTATUS status2;
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash
    {
        std::uint64_t operator()(const PairKey& k) const
        {
            const auto a = static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.id1)) << 32 | static_cast<std::uint32_t>(k.id2);
            const auto b = static_cast<std::uint64_t>(k.status1) << 32 | k.status2;
            return VFlatMapHash::Mix(a * 0x9E3779B97F4A7C15ull ^ b);
        }
    };

    /// Drops the entries of the adapters RemoveDataAd noted (their pointers are not followed: those
    /// adapters may be gone), keeping the order of the others.
    void Compact() const
    {
        if (mDropped.empty())
            return;
        std::erase_if(mAdapters, [this](Ad* adapter) { return mDropped.count(adapter) != 0; });
        mDropped.clear();
    }
    /// Counts each adapter's entries once; Append, Remove and RemoveDataAd keep the counts.
    void CountEntries()
    {
        if (mEntriesCounted)
            return;
        Compact();
        mEntries.reserve(mAdapters.size());
        for (Ad* adapter : mAdapters)
            ++mEntries[adapter];
        mEntriesCounted = true;
    }
    void UncountOne(Ad& adapter)
    {
        const auto entries = mEntries.find(&adapter);
        if (entries != mEntries.end() && --entries->second == 0)
            mEntries.erase(entries);
    }
    void EraseIndex(const Ad& adapter) { mIndex.Erase(adapter.GetDbID()->id, &adapter); }
    static PairKey PairOf(const Ad& adapter)
    {
        const VSgbKey& k1 = *adapter.GetDbID();
        const VSgbKey& k2 = *adapter.GetOptID1();
        return PairKey { k1.id, k1.status, k2.id, k2.status };
    }
    /// Builds the pair index when missing; false while two adapters share their first two keys.
    bool BuildPairIndex() const
    {
        if (mPairIndexBuilt)
            return true;
        if (mPairsRepeat)
            return false;
        mPairIndex.reserve(mAdapters.size());
        mPairOf.reserve(mAdapters.size());
        for (Ad* adapter : mAdapters) {
            if (!IndexPair(PairOf(*adapter), *adapter)) {
                DropPairIndex(true);
                return false;
            }
        }
        mPairIndexBuilt = true;
        return true;
    }
    /// Enters the adapter under the pair; false when another adapter holds it.
    bool IndexPair(const PairKey& pair, Ad& adapter) const
    {
        if (!mPairIndex.emplace(pair, &adapter).second)
            return false;
        mPairOf[&adapter] = pair;
        return true;
    }
    /// Moves the adapter's one entry to the pair (taking it from whichever adapter held it).
    void ReindexPair(const PairKey& pair, Ad& adapter) const
    {
        if (const auto old = mPairOf.find(&adapter); old != mPairOf.end()) {
            if (const auto entry = mPairIndex.find(old->second); entry != mPairIndex.end() && entry->second == &adapter)
                mPairIndex.erase(entry);
        }
        mPairIndex[pair] = &adapter;
        mPairOf[&adapter] = pair;
    }
    /// Removes the adapter's entry: every adapter in the index is in the list.
    void ErasePair(const Ad& adapter)
    {
        if (!mPairIndexBuilt)
            return;
        Ad* key = const_cast<Ad*>(&adapter);
        const auto old = mPairOf.find(key);
        if (old == mPairOf.end())
            return;
        if (const auto entry = mPairIndex.find(old->second); entry != mPairIndex.end() && entry->second == key)
            mPairIndex.erase(entry);
        mPairOf.erase(old);
    }
    void DropPairIndex(bool repeat) const
    {
        mPairIndex.clear();
        mPairOf.clear();
        mPairIndexBuilt = false;
        mPairsRepeat = repeat;
    }

    bool mKeyed;
    mutable std::function<void()> mMakePending;
    bool mPendingBeforeReads = true;
    mutable std::vector<Ad*> mAdapters;
    /// Removed adapters whose entries are still in mAdapters; the pointers are only compared.
    mutable std::unordered_set<const Ad*> mDropped;
    /// The number of entries of each adapter in the list (with the noted ones taken off), once made.
    std::unordered_map<Ad*, std::uint32_t> mEntries;
    bool mEntriesCounted = false;
    std::uint64_t mVersion = 0;
    VSgbDbIdIndex<Ad> mIndex;
    /// Adapters by their first two keys as they were when entered, and each entered adapter's pair.
    mutable VFlatMap<PairKey, Ad*, PairHash> mPairIndex;
    mutable VFlatMap<Ad*, PairKey> mPairOf;
    mutable bool mPairIndexBuilt = false;
    mutable bool mPairsRepeat = false; ///< two adapters shared their first two keys when last looked
};

/// An ordered index of adapters by DB_ID; holds no references.
template <typename Ad> class ObjectIdIndex
{
public:
    void insert(Ad& adapter) { mIndex[adapter.GetDbID()->id] = &adapter; }
    void erase(const Ad& adapter) { mIndex.erase(adapter.GetDbID()->id); }

    /// Null when the key's status is not 0, when the DB_ID is not indexed, or when the adapter found
    /// has a key status other than 0.
    Ad* find(const VSgbKey& key) const
    {
        if (key.status != DBSTATUS_S_OK)
            return nullptr;
        auto found = mIndex.find(key.id);
        if (found == mIndex.end() || found->second->GetDbID()->status != DBSTATUS_S_OK)
            return nullptr;
        return found->second;
    }

private:
    std::map<DB_ID, Ad*> mIndex;
};

} // namespace editor
