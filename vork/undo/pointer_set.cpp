// The pointer set: probing, growth and removal.
#include "vork/undo/pointer_set.h"

#include <cstdint>

namespace vork {

std::size_t PointerSet::home(const void* p) const
{
    // The multiplication spreads the address into the upper bits and the shift folds them down
    // again, because the mask keeps low bits alone. slots_ must not be empty here.
    const std::uint64_t h
        = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)) * 0x9e3779b97f4a7c15ull;
    return static_cast<std::size_t>(h ^ (h >> 32)) & (slots_.size() - 1);
}

bool PointerSet::contains(const void* p) const
{
    if (slots_.empty() || !p)
        return false;
    const std::size_t mask = slots_.size() - 1;
    // Ends at a null slot, which exists because at most half the slots are taken.
    for (std::size_t i = home(p); slots_[i]; i = (i + 1) & mask)
        if (slots_[i] == p)
            return true;
    return false;
}

void PointerSet::insert(const void* p)
{
    if (!p || contains(p))
        return;
    // With 64 slots the 33rd entry gives 66 > 64 and doubles them to 128. The new array is
    // allocated before the swap, so a bad_alloc leaves the set as it was.
    if ((count_ + 1) * 2 > slots_.size()) {
        std::vector<const void*> old(slots_.empty() ? 64 : slots_.size() * 2, nullptr);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const void* q : old)
            if (q) {
                std::size_t i = home(q);
                while (slots_[i])
                    i = (i + 1) & mask;
                slots_[i] = q;
            }
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(p);
    while (slots_[i])
        i = (i + 1) & mask;
    slots_[i] = p;
    ++count_;
}

void PointerSet::erase(const void* p)
{
    if (slots_.empty() || !p)
        return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(p);
    while (slots_[i] != p) {
        if (!slots_[i])
            return;
        i = (i + 1) & mask;
    }
    // the entries after the gap move back into it when their home lies at or before it
    for (std::size_t j = (i + 1) & mask; slots_[j]; j = (j + 1) & mask) {
        const std::size_t h = home(slots_[j]);
        // Distances wrap around. With 64 slots, a gap at 62 and an entry at 1, home 61 gives 4 >=
        // 3 and the entry moves; home 0 gives 1 >= 3 and it stays, since a search from 0 would
        // miss it at 62.
        if (((j - h) & mask) >= ((j - i) & mask)) {
            slots_[i] = slots_[j];
            i = j;
        }
    }
    slots_[i] = nullptr;
    --count_;
}

void PointerSet::clear()
{
    slots_.clear();
    count_ = 0;
}

} // namespace vork
