// HashSlots: entries by an integer key in one array, open addressing over a power-of-two number of
// slots with at most half of them taken, so a search reads one slot or a few beside it. A key may have
// several entries; entries go only all at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <class Key, class Value> class HashSlots
{
public:
    /// Calls f(value) for the entries of the key, in no particular order, until one call answers true;
    /// true when one did.
    template <class F> bool any(Key key, F&& f) { return anyIn(*this, key, std::forward<F>(f)); }
    template <class F> bool any(Key key, F&& f) const { return anyIn(*this, key, std::forward<F>(f)); }
    /// The first entry of the key, or null.
    Value* find(Key key) { return findIn(*this, key); }
    const Value* find(Key key) const { return findIn(*this, key); }
    /// Adds an entry (beside any others of the key). Throws std::bad_alloc.
    Value& add(Key key, Value value)
    {
        if ((count_ + 1) * 2 > slots_.size())
            grow(count_ + 1);
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = home(key, mask);
        while (slots_[i].used)
            i = (i + 1) & mask;
        slots_[i] = Slot { key, std::move(value), true };
        ++count_;
        return slots_[i].value;
    }
    /// Room for n entries without growing. Throws std::bad_alloc.
    void reserve(std::size_t n)
    {
        if (n * 2 > slots_.size())
            grow(n);
    }
    void clear()
    {
        slots_.clear();
        count_ = 0;
    }
    std::size_t size() const { return count_; }

private:
    struct Slot
    {
        Key key {};
        Value value {};
        bool used = false;
    };
    template <class Self, class F> static bool anyIn(Self& self, Key key, F&& f)
    {
        if (self.slots_.empty())
            return false;
        const std::size_t mask = self.slots_.size() - 1;
        for (std::size_t i = home(key, mask); self.slots_[i].used; i = (i + 1) & mask)
            if (self.slots_[i].key == key && f(self.slots_[i].value))
                return true;
        return false;
    }
    template <class Self> static auto findIn(Self& self, Key key) -> decltype(&self.slots_[0].value)
    {
        decltype(&self.slots_[0].value) found = nullptr;
        anyIn(self, key, [&](auto& v) {
            found = &v;
            return true;
        });
        return found;
    }
    static std::size_t home(Key key, std::size_t mask)
    {
        const std::uint64_t h = static_cast<std::uint64_t>(key) * 0x9e3779b97f4a7c15ull;
        return static_cast<std::size_t>(h ^ (h >> 32)) & mask;
    }
    void grow(std::size_t n)
    {
        std::size_t size = slots_.empty() ? 16 : slots_.size();
        while (n * 2 > size)
            size *= 2;
        std::vector<Slot> slots(size);
        const std::size_t mask = size - 1;
        for (Slot& s : slots_)
            if (s.used) {
                std::size_t i = home(s.key, mask);
                while (slots[i].used)
                    i = (i + 1) & mask;
                slots[i] = std::move(s);
            }
        slots_.swap(slots);
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};
