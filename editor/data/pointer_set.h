// Whether an object was met before, for lists that run to thousands of objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace editor {

/// A set of pointers in an open addressed table kept at most half full; null counts as a pointer.
class VPointerSet
{
public:
    /// Room for about as many pointers as given without growing.
    explicit VPointerSet(std::size_t expected = 512)
    {
        std::size_t size = 4;
        while (size < expected * 2)
            size *= 2;
        mSlots.assign(size, nullptr);
    }

    /// Adds the pointer; false when it was in the set already.
    bool Insert(const void* pointer)
    {
        if (!pointer) {
            const bool first = !mNullSeen;
            mNullSeen = true;
            return first;
        }
        if ((mUsed + 1) * 2 > mSlots.size())
            Rehash(mSlots.size() * 2);
        const std::size_t slot = SlotOf(pointer);
        if (mSlots[slot])
            return false;
        mSlots[slot] = pointer;
        ++mUsed;
        return true;
    }

private:
    std::size_t SlotOf(const void* pointer) const
    {
        const std::size_t mask = mSlots.size() - 1;
        std::uint64_t hash = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
        hash = (hash ^ (hash >> 29)) * 0xbf58476d1ce4e5b9ULL;
        std::size_t slot = static_cast<std::size_t>(hash >> 32) & mask;
        while (mSlots[slot] && mSlots[slot] != pointer)
            slot = (slot + 1) & mask;
        return slot;
    }
    void Rehash(std::size_t size)
    {
        std::vector<const void*> old(size, nullptr);
        old.swap(mSlots);
        for (const void* pointer : old)
            if (pointer)
                mSlots[SlotOf(pointer)] = pointer;
    }

    std::vector<const void*> mSlots;
    std::size_t mUsed = 0;
    bool mNullSeen = false;
};

} // namespace editor
