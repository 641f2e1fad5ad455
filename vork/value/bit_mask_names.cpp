#include "vork/value/bit_mask_names.h"

#include <algorithm>

namespace vork {

bool BitMaskNameTable::lookup(std::uint64_t value, String& name) const
{
    if (mask != 0)
        value &= mask;
    for (const BitMaskName& entry : sorted) {
        const bool match = exact ? value == entry.mask : (value & entry.mask) == entry.mask;
        if (match) {
            name = entry.name;
            return true;
        }
    }
    return false;
}

void BitMaskNameTable::rebuildSorted()
{
    sorted = entries;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const BitMaskName& a, const BitMaskName& b) { return a.priority < b.priority; });
}

} // namespace vork
