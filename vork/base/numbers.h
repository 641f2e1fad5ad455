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

/// A signed 16-bit value's digits: bases 2, 8 and 16 give those of its 16-bit pattern ("FFFF" for -1),
/// base 10 the signed decimal, any other base "???" and the signed decimal. No prefix, no fill.
String int16Text(std::int16_t value, int base);

/// Base-2 digits of the first 64 characters (the rest is ignored) up to the first white space. A "1"
/// at position i of those n characters sets bit n - 1 - i, so "101 " gives 10. With `ok` it is true
/// unless a character other than 0 and 1 was met (those are passed over); without it such a
/// character throws vork::BadStringConversion. Empty text gives 0.
std::uint64_t base2ToUInt64(const String& text, bool* ok = nullptr);

} // namespace vork
