// Whole-text readers of a number typed into a cell, and the refusals of a text that is none: a cell
// never takes the leading number of a text, or 0 for letters.
#pragma once

#include "editor/validate/validation_result.h"

#include <cstdint>
#include <string>

namespace editor {

/// A decimal or hexadecimal ("0x...") number, or a fraction "a / b"; blanks around it are allowed.
/// False (value unchanged) for any other text.
bool ReadEntryNumber(const std::string& text, double& value);
/// A whole number: an optional "-" and decimal digits. False (value unchanged) otherwise, also past
/// the range of a 32-bit integer.
bool ReadEntryInteger(const std::string& text, std::int32_t& value);
/// A whole number in the display form of identifiers: hexadecimal digits with or without "0x" in
/// mode 2, else decimal digits or "0x" and hexadecimal digits. False (value unchanged) otherwise.
bool ReadEntryHexOrDecimal(const std::string& text, int mode, std::uint32_t& value);

/// "Value is not a floating point number" (190).
VValidationResultSet NotANumber();
/// "Value is not an integer" (191).
VValidationResultSet NotAnInteger();

} // namespace editor
