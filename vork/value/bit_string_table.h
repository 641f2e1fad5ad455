// Bit-string tables: raw integer values shown as texts, matched against (code, value, text) items
// either exactly or as a set of bits.
#pragma once

#include "vork/base/string.h"

#include <cstdint>
#include <vector>

namespace vork {

struct BitStringItem
{
    std::uint16_t code = 0;
    std::uint64_t value = 0;
    String text;
};

class BitStringTable
{
public:
    void add(const BitStringItem& item) { items.push_back(item); }
    /// Truncates, or extends with empty items.
    void resize(std::size_t count) { items.resize(count); }
    /// Rebuilds `sorted` from `items`, ascending by code.
    void sort();
    /// Sorts, then tells whether the values never increase along `sorted`.
    bool isDescending();
    /// The text of the first sorted item that matches, or null (also when `sorted` is empty). The
    /// pointer stays valid until `sorted` changes.
    const String* textFor(std::uint64_t value) const;
    /// Whether one item matches the value (after the mask), by the table's rule.
    bool matches(const BitStringItem& item, std::uint64_t value) const;

    std::vector<BitStringItem> items;
    std::vector<BitStringItem> sorted;
    /// True: a value must equal an item's value; false: all of the item's bits must be set.
    bool exact = false;
    /// Applied to raw values before matching when not 0.
    std::uint64_t mask = 0;
};

} // namespace vork
