// Names of one object kind to their objects in one open-addressed table: linear probing, at most
// half full, each slot's hash in an array of its own, so that a search runs over hashes and reads
// the entry of a matching hash only.
#pragma once

#include "zorov/ldf/name_hash.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorov_lin {

template <class T> class NameIndex
{
public:
    using key_type = std::string;
    using mapped_type = T*;
    struct Entry
    {
        std::string first;
        T* second = nullptr;
    };
    /// Valid until the next emplace or erase.
    using iterator = Entry*;
    using const_iterator = const Entry*;

    iterator end() { return nullptr; }
    const_iterator end() const { return nullptr; }
    bool empty() const { return mSize == 0; }
    std::size_t size() const { return mSize; }

    iterator find(std::string_view name) { return mSize ? at(slotOf(name, codeOf(name))) : nullptr; }
    const_iterator find(std::string_view name) const
    {
        return mSize ? const_cast<NameIndex*>(this)->find(name) : nullptr;
    }

    /// Enters name for object unless the name is entered already; the entry of the name and whether
    /// it is new.
    std::pair<iterator, bool> emplace(std::string_view name, T* object)
    {
        if ((mSize + 1) * 2 > mCodes.size())
            grow();
        const std::uint64_t code = codeOf(name);
        const std::size_t slot = slotOf(name, code);
        if (mCodes[slot])
            return { &mEntries[slot], false };
        mCodes[slot] = code;
        mEntries[slot].first.assign(name);
        mEntries[slot].second = object;
        ++mSize;
        return { &mEntries[slot], true };
    }

    /// Removes the entry; the entries after it in its run move up, so that no search stops short.
    void erase(iterator entry)
    {
        const std::size_t mask = mCodes.size() - 1;
        std::size_t hole = static_cast<std::size_t>(entry - mEntries.data());
        for (std::size_t next = (hole + 1) & mask; mCodes[next]; next = (next + 1) & mask) {
            const std::size_t home = mCodes[next] & mask;
            // An entry whose home lies after the hole (in probing order) stays where it is.
            if (((next - home) & mask) < ((next - hole) & mask))
                continue;
            mCodes[hole] = mCodes[next];
            mEntries[hole] = std::move(mEntries[next]);
            hole = next;
        }
        mCodes[hole] = 0;
        mEntries[hole] = Entry();
        --mSize;
    }
    /// Removes the entry of name; the number of entries removed.
    std::size_t erase(std::string_view name)
    {
        const iterator entry = find(name);
        if (!entry)
            return 0;
        erase(entry);
        return 1;
    }

    void clear()
    {
        mCodes.clear();
        mEntries.clear();
        mSize = 0;
    }

private:
    // A name's hash, never 0 (0 marks a free slot).
    static std::uint64_t codeOf(std::string_view name)
    {
        const std::uint64_t hash = zorov_ldf::nameHash(name);
        return hash ? hash : 1;
    }
    // The slot of name, or the free slot where it would go.
    std::size_t slotOf(std::string_view name, std::uint64_t code) const
    {
        const std::size_t mask = mCodes.size() - 1;
        std::size_t slot = code & mask;
        while (mCodes[slot] && !(mCodes[slot] == code && mEntries[slot].first == name))
            slot = (slot + 1) & mask;
        return slot;
    }
    iterator at(std::size_t slot) { return mCodes[slot] ? &mEntries[slot] : nullptr; }

    void grow()
    {
        const std::size_t capacity = mCodes.empty() ? 16 : mCodes.size() * 2;
        std::vector<std::uint64_t> codes(capacity, 0);
        std::vector<Entry> entries(capacity);
        const std::size_t mask = capacity - 1;
        for (std::size_t i = 0; i < mCodes.size(); ++i) {
            if (!mCodes[i])
                continue;
            std::size_t slot = mCodes[i] & mask;
            while (codes[slot])
                slot = (slot + 1) & mask;
            codes[slot] = mCodes[i];
            entries[slot] = std::move(mEntries[i]);
        }
        mCodes.swap(codes);
        mEntries.swap(entries);
    }

    std::vector<std::uint64_t> mCodes;
    std::vector<Entry> mEntries;
    std::size_t mSize = 0;
};

} // namespace zorov_lin
