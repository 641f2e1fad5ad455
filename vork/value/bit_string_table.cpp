#include "vork/value/bit_string_table.h"

#include <algorithm>

namespace vork {

void BitStringTable::sort()
{
    sorted = items;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const BitStringItem& a, const BitStringItem& b) { return a.code < b.code; });
}

bool BitStringTable::isDescending()
{
    sort();
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i].value > sorted[i - 1].value)
            return false;
    return true;
}

bool BitStringTable::matches(const BitStringItem& item, std::uint64_t value) const
{
    const std::uint64_t v = mask != 0 ? value & mask : value;
    return exact ? v == item.value : (v & item.value) == item.value;
}

const String* BitStringTable::textFor(std::uint64_t value) const
{
    for (const BitStringItem& item : sorted)
        if (matches(item, value))
            return &item.text;
    return nullptr;
}

} // namespace vork
