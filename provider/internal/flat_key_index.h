// A hash index of unique keys in one array: open addressing with linear probing, erased entries
// closed up by shifting the entries after them back. Built for a whole table at once, it makes no
// allocation per key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace provider {

template <class Key, class Value, class Hash> class VSigbaseFlatKeyIndex
{
public:
    /// Room for count keys without growing.
    void reserve(std::size_t count)
    {
        std::size_t capacity = 16;
        while (capacity * 3 / 4 < count + 1)
            capacity *= 2;
        if (capacity > mSlots.size())
            rehash(capacity);
    }
    std::size_t size() const { return mSize; }

    /// The value of key, null when it is not present.
    Value* find(const Key& key)
    {
        if (mSlots.empty())
            return nullptr;
        for (std::size_t i = home(key);; i = next(i)) {
            Slot& slot = mSlots[i];
            if (!slot.used)
                return nullptr;
            if (slot.key == key)
                return &slot.value;
        }
    }
    /// False, and the index unchanged, when key is present already.
    bool emplace(const Key& key, const Value& value)
    {
        // At most three quarters full: probe runs stay short.
        if ((mSize + 1) * 4 > mSlots.size() * 3)
            rehash(mSlots.empty() ? 16 : mSlots.size() * 2);
        std::size_t i = home(key);
        for (; mSlots[i].used; i = next(i))
            if (mSlots[i].key == key)
                return false;
        mSlots[i] = Slot { key, value, true };
        ++mSize;
        return true;
    }
    /// Removes key; false when it is not present.
    bool erase(const Key& key)
    {
        if (mSlots.empty())
            return false;
        std::size_t hole = home(key);
        for (;; hole = next(hole)) {
            if (!mSlots[hole].used)
                return false;
            if (mSlots[hole].key == key)
                break;
        }
        // Entries after the hole that may not stay past it move back into it.
        for (std::size_t i = next(hole); mSlots[i].used; i = next(i)) {
            const std::size_t want = home(mSlots[i].key);
            const bool mayStay = hole < i ? (want > hole && want <= i) : (want > hole || want <= i);
            if (!mayStay) {
                mSlots[hole] = mSlots[i];
                hole = i;
            }
        }
        mSlots[hole].used = false;
        --mSize;
        return true;
    }

private:
    struct Slot
    {
        Key key {};
        Value value {};
        bool used = false;
    };

    // Fibonacci hashing: the product's high bits pick the slot, so keys that differ in high bits only
    // still spread.
    std::size_t home(const Key& key) const
    {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(Hash()(key)) * 0x9E3779B97F4A7C15ull) >> mShift);
    }
    std::size_t next(std::size_t i) const { return (i + 1) & (mSlots.size() - 1); }
    void rehash(std::size_t capacity)
    {
        std::vector<Slot> old(capacity);
        old.swap(mSlots);
        mShift = 64;
        for (std::size_t c = capacity; c > 1; c /= 2)
            --mShift;
        mSize = 0;
        for (const Slot& slot : old)
            if (slot.used)
                emplace(slot.key, slot.value);
    }

    std::vector<Slot> mSlots; ///< a power of two of them
    std::size_t mSize = 0;
    unsigned mShift = 64; ///< 64 less the bits of a slot number
};

} // namespace provider
