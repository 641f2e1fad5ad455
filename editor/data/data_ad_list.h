// The database's per-table lists of adapters and its indexes by DB_ID, with the lookups the commands
// use to find the live adapter of a remembered copy.
#pragma once

#include "editor/data/data_ad.h"

#include <cstddef>
#include <list>
#include <map>

namespace editor {

/// Adapters of one table in reading order; the list holds one reference on each.
template <typename Ad> class VSgbDataAdList
{
public:
    VSgbDataAdList() = default;
    VSgbDataAdList(const VSgbDataAdList&) = delete;
    VSgbDataAdList& operator=(const VSgbDataAdList&) = delete;
    ~VSgbDataAdList() { Clear(); }

    /// Takes a reference and appends the adapter.
    void Append(Ad& adapter)
    {
        adapter.AddRef();
        mAdapters.push_back(&adapter);
    }
    /// Removes the adapter and releases the list's reference; false when it is not in the list.
    bool Remove(Ad& adapter)
    {
        for (auto it = mAdapters.begin(); it != mAdapters.end(); ++it)
            if (*it == &adapter) {
                mAdapters.erase(it);
                adapter.Release();
                return true;
            }
        return false;
    }
    void Clear()
    {
        while (!mAdapters.empty()) {
            Ad* last = mAdapters.back();
            mAdapters.pop_back();
            last->Release();
        }
    }

    /// The first adapter whose first key (DB_ID and status) equals the given adapter's, or null.
    Ad* FindByKey(const VDataAdRoot& adapter) const
    {
        const VSgbKey& key = *adapter.GetDbID();
        for (Ad* candidate : mAdapters)
            if (*candidate->GetDbID() == key)
                return candidate;
        return nullptr;
    }

    std::size_t size() const { return mAdapters.size(); }
    auto begin() const { return mAdapters.begin(); }
    auto end() const { return mAdapters.end(); }

private:
    std::list<Ad*> mAdapters;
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
