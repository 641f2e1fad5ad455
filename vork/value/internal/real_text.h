// Decimal reals as text and back for the value types, always in the C locale.
#pragma once

#include "vork/base/string.h"

namespace vork::value_internal {

/// Reads a decimal real as a number stream would: leading blanks skipped, reading stops at the first
/// character that does not fit. With ok a failure gives 0 and clears *ok; without it a failure
/// throws vork::BadStringConversion naming typeName.
double parseReal(const String& text, bool* ok, const char* typeName = "double");

/// A real the way a default wide stream writes it: six significant digits, exponent where needed.
String streamReal(double value);

/// Truncates toward zero; NaN and values outside the signed 64-bit range give its minimum.
long long truncToInt64(double value);

} // namespace vork::value_internal
