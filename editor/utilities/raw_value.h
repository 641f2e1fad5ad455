// Converting a signal's physical value into its raw value with the signal's factor and offset.
#pragma once

#include <cstdint>

namespace editor {

/// Rounds to a number of decimal places, halves away from zero.
double RoundToDecimals(double value, int digits);

/// (value - offset) / factor when convert is set, else the value; not rounded.
double PhysicalToRawValue(double value, double factor, double offset, bool convert);

/// The raw value's 32 bits: with convert set the value is first converted and rounded to an integer.
/// Value type 1 and 5: unsigned (truncated); 2: the IEEE single-precision pattern; 3: the low half of
/// the IEEE double-precision pattern; any other: signed, truncated toward zero. A value outside the
/// integer range gives 0x80000000 as signed and its low 32 bits as unsigned (0 beyond 64 bits).
std::uint32_t PhysicalToRawBits(double value, double factor, double offset, bool convert, int valueType);

} // namespace editor
