// HashSlots: entries by an integer or pointer key in one array, open addressing over a power-of-two
// number of slots with at most half of them taken, so a search reads one slot or a few beside it. A
// key may have several entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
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
    bool contains(Key key) const { return find(key) != nullptr; }
    /// Adds an entry (beside any others of the key). Throws std::bad_alloc.
    Value& add(Key key, Value value)
    {
        if ((taken_ + 1) * 2 > slots_.size())
            grow(count_ + 1);
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = home(key, mask);
        while (slots_[i].state == kUsed)
            i = (i + 1) & mask;
        if (slots_[i].state == kEmpty)
            ++taken_;
        slots_[i] = Slot { key, std::move(value), kUsed };
        ++count_;
        return slots_[i].value;
    }
    /// The entry of the key, added with the value when the key has none. Throws std::bad_alloc.
    Value& addOnce(Key key, Value value)
    {
        if (Value* v = find(key))
            return *v;
        return add(key, std::move(value));
    }
    /// Removes the entries of the key for which pred(value) answers true.
    template <class P> void eraseIf(Key key, P&& pred)
    {
        if (slots_.empty())
            return;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = home(key, mask); slots_[i].state != kEmpty; i = (i + 1) & mask)
            if (slots_[i].state == kUsed && slots_[i].key == key && pred(slots_[i].value)) {
                slots_[i] = Slot { Key {}, Value {}, kGone };
                --count_;
            }
    }
    void erase(Key key)
    {
        eraseIf(key, [](const Value&) { return true; });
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
        count_ = taken_ = 0;
    }
    std::size_t size() const { return count_; }

private:
    enum State : std::uint8_t { kEmpty, kUsed, kGone };
    struct Slot
    {
        Key key {};
        Value value {};
        State state = kEmpty;
    };
    template <class Self, class F> static bool anyIn(Self& self, Key key, F&& f)
    {
        if (self.slots_.empty())
            return false;
        const std::size_t mask = self.slots_.size() - 1;
        for (std::size_t i = home(key, mask); self.slots_[i].state != kEmpty; i = (i + 1) & mask)
            if (self.slots_[i].state == kUsed && self.slots_[i].key == key && f(self.slots_[i].value))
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
        std::uint64_t k = 0;
        if constexpr (std::is_pointer_v<Key>)
            k = reinterpret_cast<std::uintptr_t>(key);
        else
            k = static_cast<std::uint64_t>(key);
        const std::uint64_t h = k * 0x9e3779b97f4a7c15ull;
        return static_cast<std::size_t>(h ^ (h >> 32)) & mask;
    }
    // Room for n live entries (the slots never get fewer); the removed ones are dropped on the way.
    void grow(std::size_t n)
    {
        std::size_t size = slots_.empty() ? 16 : slots_.size();
        while (n * 2 > size)
            size *= 2;
        std::vector<Slot> slots(size);
        const std::size_t mask = size - 1;
        for (Slot& s : slots_)
            if (s.state == kUsed) {
                std::size_t i = home(s.key, mask);
                while (slots[i].state != kEmpty)
                    i = (i + 1) & mask;
                slots[i] = std::move(s);
            }
        slots_.swap(slots);
        taken_ = count_;
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0; // live entries
    std::size_t taken_ = 0; // live and removed entries: slots a search passes
};
