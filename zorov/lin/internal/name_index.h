// Names of one object kind to their objects: an open-addressed table of hashes (linear probing, at
// most half full) over the entries kept side by side, so that a search runs over hashes and reads the
// entry of a matching hash only.
#pragma once

#include "zorov/ldf/name_hash.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorov_lin {

/// An entry's name: up to 39 bytes in the entry itself, so that a search reads no other block for
/// it; a longer one in a block of its own.
class EntryName
{
    static constexpr std::size_t kInline = 40;

public:
    /// The longest text kept in the entry itself.
    static constexpr std::size_t kInlineLength = kInline - 1;

    EntryName() = default;
    /// The text, with room for that many more bytes.
    EntryName(std::string_view text, std::size_t room)
    {
        reserve(text.size() + room);
        assign(text);
    }
    EntryName(const EntryName& other) { assign(other); }
    EntryName(EntryName&& other) noexcept { take(other); }
    EntryName& operator=(const EntryName& other)
    {
        if (this != &other)
            assign(other);
        return *this;
    }
    EntryName& operator=(EntryName&& other) noexcept
    {
        if (this != &other) {
            delete[] mHeap;
            mHeap = nullptr;
            take(other);
        }
        return *this;
    }
    ~EntryName() { delete[] mHeap; }

    const char* data() const { return mHeap ? mHeap : mInline; }
    const char* c_str() const { return data(); }
    std::size_t size() const { return mSize; }
    /// Bytes a text may have without growing.
    std::size_t capacity() const { return mCapacity; }
    operator std::string_view() const { return { data(), mSize }; }
    friend bool operator==(const EntryName& name, std::string_view text) { return std::string_view(name) == text; }

    void assign(std::string_view text)
    {
        // The text may be this name's own: then it fits, and nothing is taken.
        reserve(text.size());
        std::memmove(buffer(), text.data(), text.size());
        mSize = static_cast<std::uint32_t>(text.size());
        buffer()[mSize] = '\0';
    }
    void append(std::string_view text)
    {
        const std::size_t length = mSize + text.size();
        if (length > mCapacity) {
            // The old block goes only after the copy: the text may lie in it.
            char* grown = new char[length + 1];
            std::memcpy(grown, data(), mSize);
            std::memcpy(grown + mSize, text.data(), text.size());
            delete[] mHeap;
            mHeap = grown;
            mCapacity = static_cast<std::uint32_t>(length);
        } else {
            std::memmove(buffer() + mSize, text.data(), text.size());
        }
        mSize = static_cast<std::uint32_t>(length);
        buffer()[mSize] = '\0';
    }

private:
    char* buffer() { return mHeap ? mHeap : mInline; }
    // Room for a text of that many bytes; a block taken for it holds no text yet.
    void reserve(std::size_t length)
    {
        if (length <= mCapacity)
            return;
        char* grown = new char[length + 1];
        delete[] mHeap;
        mHeap = grown;
        mCapacity = static_cast<std::uint32_t>(length);
    }
    void take(EntryName& other)
    {
        mSize = other.mSize;
        mCapacity = other.mCapacity;
        if (other.mHeap) {
            mHeap = other.mHeap;
            other.mHeap = nullptr;
        } else {
            std::memcpy(mInline, other.mInline, mSize + 1);
        }
        other.mSize = 0;
        other.mCapacity = kInline - 1;
        other.mInline[0] = '\0';
    }

    std::uint32_t mSize = 0;
    std::uint32_t mCapacity = kInline - 1; ///< bytes a text may have without growing
    char* mHeap = nullptr; ///< the text when it does not fit inline
    char mInline[kInline] = {};
};

template <class T> class NameIndex
{
public:
    /// The part of a name's hash a slot keeps: 8-byte slots, twice as many to a cache line.
    using Code = std::uint32_t;
    using key_type = std::string;
    using mapped_type = T*;
    /// One cache line: a search that finds the entry reads its name and object in one.
    struct alignas(64) Entry
    {
        EntryName first;
        T* second = nullptr;
    };
    /// Valid until the next emplace or erase.
    using iterator = Entry*;
    using const_iterator = const Entry*;

    iterator end() { return nullptr; }
    const_iterator end() const { return nullptr; }
    bool empty() const { return mEntries.empty(); }
    std::size_t size() const { return mEntries.size(); }

    /// A name with its hash, for a name searched more than once.
    struct Key
    {
        explicit Key(std::string_view name)
            : text(name)
            , code(codeOf(name))
        {
        }
        std::string_view text;
        Code code;
    };

    iterator find(const Key& name)
    {
        if (mEntries.empty())
            return nullptr;
        const Slot& slot = mSlots[slotOf(name.text, name.code)];
        return slot.code ? &mEntries[slot.entry] : nullptr;
    }
    iterator find(std::string_view name) { return find(Key(name)); }
    const_iterator find(std::string_view name) const { return const_cast<NameIndex*>(this)->find(name); }

    /// Enters name for object unless the name is entered already; the entry of the name and whether
    /// it is new.
    std::pair<iterator, bool> emplace(std::string_view name, T* object) { return emplace(Key(name), object); }
    /// The same for a name hashed already.
    std::pair<iterator, bool> emplace(const Key& key, T* object)
    {
        if ((mEntries.size() + 1) * 2 > mSlots.size())
            grow();
        const std::string_view name = key.text;
        const Code code = key.code;
        Slot& slot = mSlots[slotOf(name, code)];
        if (slot.code)
            return { &mEntries[slot.entry], false };
        slot.code = code;
        slot.entry = static_cast<std::uint32_t>(mEntries.size());
        mEntries.push_back(Entry { EntryName(name, mRoom), object });
        return { &mEntries.back(), true };
    }

    /// Makes the table of hashes big enough for count entries in all, so that emplace rebuilds it no
    /// more until there are more. The entries still grow as they are entered.
    void reserveTable(std::size_t count)
    {
        if (count * 2 <= mSlots.size())
            return;
        std::size_t capacity = std::max(kFirstCapacity, mSlots.size());
        while (count * 2 > capacity)
            capacity *= 2;
        rehash(capacity);
    }
    /// Slots in the table of hashes: the smallest power of two, from 16, of at least twice the entries
    /// it was made for.
    std::size_t tableSize() const { return mSlots.size(); }

    /// The entry at that place in the order entered (but for removals); below size().
    const Entry& at(std::size_t position) const { return mEntries[position]; }
    /// Whether an entered name ends with the text.
    bool anyNameEndsWith(std::string_view text) const
    {
        for (const Entry& entry : mEntries) {
            if (entry.first.size() >= text.size()
                && std::string_view(entry.first).substr(entry.first.size() - text.size()) == text)
                return true;
        }
        return false;
    }
    /// Appends the text to the names of the entries whose places pick takes and enters every name
    /// afresh: what renaming them one at a time gives when none of the new names is entered.
    template <class Pick> void appendToNames(Pick pick, std::string_view text)
    {
        for (std::size_t position = 0; position < mEntries.size(); ++position) {
            if (pick(position))
                mEntries[position].first.append(text);
        }
        std::fill(mSlots.begin(), mSlots.end(), Slot());
        const std::size_t mask = mSlots.size() - 1;
        for (std::size_t position = 0; position < mEntries.size(); ++position) {
            const Code code = codeOf(mEntries[position].first);
            std::size_t slot = code & mask;
            while (mSlots[slot].code)
                slot = (slot + 1) & mask;
            mSlots[slot] = Slot { code, static_cast<std::uint32_t>(position) };
        }
    }

    /// Names entered from now on keep room for that many more bytes (a postfix to come), so that
    /// renaming them to the longer name allocates nothing; 0 ends it.
    void keepRoom(std::size_t bytes) { mRoom = bytes; }

    /// Removes the entry: the last entry takes its place, and the slots after its slot in the run
    /// move up, so that no search stops short.
    void erase(iterator entry)
    {
        const auto index = static_cast<std::uint32_t>(entry - mEntries.data());
        const std::size_t hole = slotOf(entry->first, codeOf(entry->first));
        const auto last = static_cast<std::uint32_t>(mEntries.size() - 1);
        if (index != last) {
            mSlots[slotOfEntry(last)].entry = index;
            mEntries[index] = std::move(mEntries[last]);
        }
        mEntries.pop_back();
        freeSlot(hole);
    }
    /// What erase(entry) and then emplace(name, its object) give: the entry takes the new name where
    /// it is, or, when the name is entered already, is removed and the name keeps its own object.
    void rename(iterator entry, std::string_view name) { rename(entry, Key(entry->first), Key(name)); }
    /// The same, with current the entry's own name.
    void rename(iterator entry, const Key& current, const Key& name)
    {
        if (const Slot& taken = mSlots[slotOf(name.text, name.code)]; taken.code) {
            if (&mEntries[taken.entry] != entry)
                erase(entry);
            return;
        }
        const auto index = static_cast<std::uint32_t>(entry - mEntries.data());
        freeSlot(slotOf(current.text, current.code));
        entry->first.assign(name.text);
        Slot& slot = mSlots[slotOf(name.text, name.code)];
        slot.code = name.code;
        slot.entry = index;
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
        mSlots.clear();
        mEntries.clear();
    }

private:
    struct Slot
    {
        Code code = 0; ///< the name's hash; 0: free
        std::uint32_t entry = 0;
    };

    // A name's hash, never 0.
    static Code codeOf(std::string_view name)
    {
        const auto hash = static_cast<Code>(zorov_ldf::nameHash(name));
        return hash ? hash : 1;
    }
    // The slot of name, or the free slot where it would go.
    std::size_t slotOf(std::string_view name, Code code) const
    {
        const std::size_t mask = mSlots.size() - 1;
        std::size_t at = code & mask;
        while (mSlots[at].code
            && !(mSlots[at].code == code && zorov_ldf::sameName(mEntries[mSlots[at].entry].first, name)))
            at = (at + 1) & mask;
        return at;
    }
    // Empties the slot; the slots after it in the run move up, so that no search stops short.
    void freeSlot(std::size_t hole)
    {
        const std::size_t mask = mSlots.size() - 1;
        for (std::size_t next = (hole + 1) & mask; mSlots[next].code; next = (next + 1) & mask) {
            const std::size_t home = mSlots[next].code & mask;
            // A slot whose home lies after the hole (in probing order) stays where it is.
            if (((next - home) & mask) < ((next - hole) & mask))
                continue;
            mSlots[hole] = mSlots[next];
            hole = next;
        }
        mSlots[hole] = Slot();
    }
    // The slot that holds the entry of that index.
    std::size_t slotOfEntry(std::uint32_t index) const
    {
        const std::size_t mask = mSlots.size() - 1;
        std::size_t at = codeOf(mEntries[index].first) & mask;
        while (mSlots[at].entry != index || !mSlots[at].code)
            at = (at + 1) & mask;
        return at;
    }

    static constexpr std::size_t kFirstCapacity = 16;

    void grow() { rehash(mSlots.empty() ? kFirstCapacity : mSlots.size() * 2); }
    // The slots moved into a table of that many (a power of two, at least twice the entries).
    void rehash(std::size_t capacity)
    {
        std::vector<Slot> slots(capacity);
        const std::size_t mask = capacity - 1;
        for (const Slot& slot : mSlots) {
            if (!slot.code)
                continue;
            std::size_t at = slot.code & mask;
            while (slots[at].code)
                at = (at + 1) & mask;
            slots[at] = slot;
        }
        mSlots.swap(slots);
    }

    static_assert(sizeof(Entry) == 64);
    static_assert(sizeof(Slot) == 8);

    std::vector<Slot> mSlots;
    std::vector<Entry> mEntries; ///< in the order entered, but for removals
    std::size_t mRoom = 0;
};

} // namespace zorov_lin
