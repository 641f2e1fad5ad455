// The table of source types: the sensor item types a channel can take its value from, with the
// kind of value each gives (the channel's output type) and the suffix of a new item's name.
#pragma once

#include <cstdint>

struct SourceTypeEntry
{
    std::uint16_t typeId; ///< 0 for the leading "none" entry
    std::uint16_t outputType; ///< 1 numeric, 2 text, 0 none
    const char* suffix; ///< empty unless given
};

/// The 27 entries, "none" first.
const SourceTypeEntry* sourceTypeTable();
inline constexpr int sourceTypeCount = 27;
/// The entry of a type; the "none" entry for a type the table lacks.
const SourceTypeEntry& sourceTypeOf(std::uint16_t typeId);
