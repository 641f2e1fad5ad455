// Number formatting and parsing are members of vork::String: String::number, toInt, toUInt, toInt64,
// toUInt64, toFloat, parseBool and toBool. Failures throw vork::BadStringConversion.
#pragma once

#include <cstdint>

#include "vork/base/exception.h"
#include "vork/base/string.h"

namespace vork {

/// The value in base 2, 8, 10 or 16 (digits above 9 as capitals, no leading zeros); any other base
/// gives "???" followed by the decimal digits.
String toStringBase(std::uint64_t value, int base);

} // namespace vork
