// A map of small keys (pointers, pairs of them) to small values in one open addressed table, for maps
// of hundreds of thousands of objects: no allocation per entry.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace editor {

/// The hash of a pointer-sized key: its bits mixed so that aligned addresses spread over the table.
struct VFlatMapHash
{
    static std::uint64_t Mix(std::uint64_t value)
    {
        value = (value ^ (value >> 31)) * 0x7fb5d329728ea185ULL;
        value = (value ^ (value >> 27)) * 0x81dadef4bc2dd44dULL;
        return value ^ (value >> 33);
    }
    template <typename T> std::uint64_t operator()(T* pointer) const
    {
        return Mix(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer)));
    }
    template <typename A, typename B> std::uint64_t operator()(const std::pair<A, B>& key) const
    {
        return Mix((*this)(key.first) * 0x9E3779B97F4A7C15ULL ^ (*this)(key.second));
    }
    std::uint64_t operator()(std::uintptr_t value) const { return Mix(value); }
    std::uint64_t operator()(std::int32_t value) const { return Mix(static_cast<std::uint32_t>(value)); }
};

/// find() gives a pointer to the entry (first: the key, second: the value) or end(), which is null;
/// operator[] adds a value-initialised entry for a new key. The table stays at most half full. An
/// entry's place holds until the next entry is added or erased.
template <typename Key, typename Value, typename Hash = VFlatMapHash> class VFlatMap
{
public:
    using value_type = std::pair<Key, Value>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    std::size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }

    /// Room for count entries without growing.
    void reserve(std::size_t count)
    {
        if (count * 2 > mSlots.size())
            Grow(count * 2);
    }

    const_iterator end() const { return nullptr; }

    iterator find(const Key& key)
    {
        if (mCount == 0)
            return nullptr;
        const std::size_t slot = SlotOf(key);
        return mUsed[slot] ? &mSlots[slot] : nullptr;
    }
    const_iterator find(const Key& key) const { return const_cast<VFlatMap*>(this)->find(key); }

    Value& operator[](const Key& key) { return emplace(key, Value()).first->second; }

    /// Adds the entry unless the key has one: the key's entry, and whether it is new.
    std::pair<iterator, bool> emplace(const Key& key, const Value& value)
    {
        if ((mCount + 1) * 2 > mSlots.size())
            Grow((mCount + 1) * 2);
        const std::size_t slot = SlotOf(key);
        const bool added = !mUsed[slot];
        if (added) {
            mUsed[slot] = 1;
            mSlots[slot] = value_type(key, value);
            ++mCount;
        }
        return { &mSlots[slot], added };
    }

    /// Removes the entry; the entries after it in its run move up, so that no lookup stops short.
    void erase(const_iterator entry)
    {
        const std::size_t mask = mSlots.size() - 1;
        std::size_t hole = static_cast<std::size_t>(entry - mSlots.data());
        mUsed[hole] = 0;
        --mCount;
        for (std::size_t next = (hole + 1) & mask; mUsed[next]; next = (next + 1) & mask) {
            // An entry whose own slot lies after the hole, up to where it is, stays.
            const std::size_t home = static_cast<std::size_t>(Hash()(mSlots[next].first)) & mask;
            const bool stays = hole <= next ? hole < home && home <= next : hole < home || home <= next;
            if (stays)
                continue;
            mSlots[hole] = std::move(mSlots[next]);
            mUsed[hole] = 1;
            mUsed[next] = 0;
            hole = next;
        }
    }
    /// Calls visit(key, value) for every entry, in no particular order.
    template <typename Visit> void ForEach(const Visit& visit) const
    {
        for (std::size_t i = 0; i < mSlots.size(); ++i)
            if (mUsed[i])
                visit(mSlots[i].first, mSlots[i].second);
    }
    /// Removes every entry; the table keeps its size.
    void clear()
    {
        std::fill(mUsed.begin(), mUsed.end(), 0);
        mCount = 0;
    }

private:
    /// The slot of key, or the free slot where it belongs.
    std::size_t SlotOf(const Key& key) const
    {
        const std::size_t mask = mSlots.size() - 1;
        std::size_t slot = static_cast<std::size_t>(Hash()(key)) & mask;
        while (mUsed[slot] && !(mSlots[slot].first == key))
            slot = (slot + 1) & mask;
        return slot;
    }
    void Grow(std::size_t least)
    {
        std::size_t size = 16;
        while (size < least)
            size *= 2;
        std::vector<value_type> slots(size);
        std::vector<unsigned char> used(size, 0);
        slots.swap(mSlots);
        used.swap(mUsed);
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (used[i]) {
                const std::size_t slot = SlotOf(slots[i].first);
                mUsed[slot] = 1;
                mSlots[slot] = std::move(slots[i]);
            }
    }

    std::vector<value_type> mSlots;
    std::vector<unsigned char> mUsed;
    std::size_t mCount = 0;
};

} // namespace editor
