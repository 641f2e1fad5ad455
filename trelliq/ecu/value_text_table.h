// The value-text table of a logged channel: texts for raw values, numbered in order, in two lists,
// with two status words. An ECU enumeration fills the first list.
#pragma once

#include <cstdint>
#include <vector>

#include "vork/base/string.h"

namespace zdm {

struct ValueTextEntry
{
    std::uint16_t sequence = 0;
    std::uint64_t payload = 0;
    vork::String text;
};

struct ValueTextTable
{
    std::vector<ValueTextEntry> entries;
    std::vector<ValueTextEntry> secondEntries;
    std::uint32_t firstStatus = 0;
    std::uint32_t secondStatus = 0;
};

} // namespace zdm
