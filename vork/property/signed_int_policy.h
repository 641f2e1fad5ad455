// The text form of signed integer properties in a chosen number base.
#pragma once

#include <cstdint>

#include "vork/base/string.h"

namespace vork {

struct SignedIntPolicy
{
    /// 2 gives "0b" and 16 digits, 16 gives "0x" and 4 digits (both of the 16-bit pattern); any other
    /// base is int16Text's form in that base.
    String toText(std::int16_t value) const;

    std::int32_t base = 10;
};

} // namespace vork
