// Hexadecimal digits and bytes, OEM code-page text, radix prefixes and decimal trailing zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ios>
#include <string>

#include "vork/base/string.h"

namespace vork {

/// 0-15 for '0'-'9', 'A'-'F', 'a'-'f'; 0 for anything else.
int hexDigitValue(wchar_t c);
/// False when c is not a hexadecimal digit (value untouched).
bool parseHexDigit(wchar_t c, int& value);
/// High digit first; false when either is not a hexadecimal digit (byte untouched).
bool parseHexByte(wchar_t high, wchar_t low, std::uint8_t& byte);
/// High digit first; non-digits count as 0.
std::uint8_t hexPairValue(wchar_t high, wchar_t low);

/// 2 * count lower-case digits, high nibble first.
std::string toHex(const void* bytes, std::size_t count);
/// Writes 2 * count lower-case digits and a NUL into `out` (room for 2 * count + 1 chars).
void toHex(const void* bytes, std::size_t count, char* out);
/// 40 upper-case digits of a 20-byte digest.
String digestToHex(const std::uint8_t* digest20);

/// OEM (code page 437) text to wide; null is empty.
String fromOem(const char* oem);
/// Wide text to OEM; unmappable characters become '?'.
std::string toOem(const String& text);

/// The base of a radix prefix: b/B or 0b/0B before 0 or 1 gives 2, $ or 0x/0X gives 16, a leading digit
/// or '-' gives 10, anything else (also empty text) 0. `rest` receives the text after the prefix (empty
/// for base 0).
int detectRadix(const String& text, String& rest);
int detectRadix(const String& text);

/// Removes trailing zeros after the decimal point, then a trailing decimal point: 1.2500 -> 1.25,
/// 3.000 -> 3; an exponent stays (1.500e+20 -> 1.5e+20). Text without a decimal point is unchanged.
void trimDecimalZeros(String& text);

/// The decimal-point character of the stream's locale, looked up on the first call and then cached.
char decimalPoint(const std::ios_base& stream);

} // namespace vork
