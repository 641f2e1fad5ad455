// A map from record addresses to small values for the load's many lookups: open addressing in one
// block (no node per entry), found by a multiplicative hash of the address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace provider {

template <class Value> class VAddressMap
{
public:
    struct Entry
    {
        const void* first = nullptr; ///< null: a free slot
        Value second {};
    };

    /// The entry of key and true when it was added; the present entry and false when key was there.
    std::pair<Entry*, bool> emplace(const void* key, const Value& value)
    {
        if (!key) {
            if (mHasNull)
                return { &mNull, false };
            mHasNull = true;
            mNull.second = value;
            ++mSize;
            return { &mNull, true };
        }
        if ((mUsed + 1) * 2 > mSlots.size())
            rehash(mSlots.empty() ? 64 : mSlots.size() * 2);
        Entry* slot = probe(key);
        if (slot->first)
            return { slot, false };
        slot->first = key;
        slot->second = value;
        ++mUsed;
        ++mSize;
        return { slot, true };
    }

    /// The entry of key, or end().
    const Entry* find(const void* key) const
    {
        if (!key)
            return mHasNull ? &mNull : end();
        if (mSlots.empty())
            return end();
        const Entry* slot = const_cast<VAddressMap*>(this)->probe(key);
        return slot->first ? slot : end();
    }
    const Entry* end() const { return nullptr; }
    std::size_t size() const { return mSize; }

    /// Room for count keys without growing.
    void reserve(std::size_t count)
    {
        std::size_t slots = mSlots.empty() ? 64 : mSlots.size();
        while (count * 2 > slots)
            slots *= 2;
        if (slots > mSlots.size())
            rehash(slots);
    }

private:
    Entry* probe(const void* key)
    {
        const std::size_t mask = mSlots.size() - 1;
        std::size_t i = static_cast<std::size_t>(
            (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull)
            >> mShift);
        while (mSlots[i].first && mSlots[i].first != key)
            i = (i + 1) & mask;
        return &mSlots[i];
    }

    // slots is a power of two.
    void rehash(std::size_t slots)
    {
        std::vector<Entry> old(slots);
        old.swap(mSlots);
        mShift = 64;
        for (std::size_t n = slots; n > 1; n >>= 1)
            --mShift;
        for (const Entry& entry : old) {
            if (entry.first)
                *probe(entry.first) = entry;
        }
    }

    std::vector<Entry> mSlots;
    int mShift = 64;
    std::size_t mUsed = 0; ///< slots taken
    std::size_t mSize = 0; ///< keys, the null key included
    bool mHasNull = false;
    Entry mNull;
};

} // namespace provider
