// Names of bit patterns of a logged value: entries of a bit mask, a priority and a name, looked up
// in priority order.
#pragma once

#include "vork/base/string.h"

#include <cstdint>
#include <vector>

namespace vork {

struct BitMaskName
{
    std::uint16_t priority = 0;
    std::uint64_t mask = 0;
    String name;
};

struct BitMaskNameTable
{
    std::vector<BitMaskName> entries; ///< in stored order
    std::vector<BitMaskName> sorted; ///< by ascending priority; the lookup walks these
    /// An entry matches a value equal to its mask; otherwise a value holding all of its mask's bits.
    bool exact = false;
    /// When not 0, values are ANDed with it before matching.
    std::uint64_t mask = 0;

    /// The name of the first matching entry in priority order; false (name untouched) for none.
    bool lookup(std::uint64_t value, String& name) const;
    /// Copies the entries into sorted and orders them by priority.
    void rebuildSorted();
};

} // namespace vork
