// Text forms of the CAN identifier word: bits 0-28 the identifier, bit 29 set for an extended
// identifier, bits 30-31 carried along. Format flags: bit 0 register alignment, bit 1 decimal.
#pragma once

#include "vork/base/string.h"

#include <cstdint>

namespace vork::gui::wx {

inline constexpr std::uint32_t canExtendedBit = 0x20000000u;
inline constexpr std::uint32_t canIdMask = 0x1FFFFFFFu;
inline constexpr std::uint32_t canStandardKeep = 0xC00007FFu;
inline constexpr std::uint8_t canFormatAligned = 1;
inline constexpr std::uint8_t canFormatDecimal = 2;

/// "0x007", "0x2460" (aligned), "0x00000100" (extended), or decimal digits.
String formatCanId(std::uint32_t id, std::uint8_t flags);
/// Decimal: base 10. Hexadecimal: an optional "0x", "0X" or "$" prefix, then hexadecimal digits;
/// a base-2 prefix makes the text invalid. ok is false when the text does not read.
std::uint32_t readCanIdNumber(const String& text, std::uint8_t flags, bool* ok);
std::uint32_t parseExtendedCanId(const String& text, std::uint8_t flags, bool* ok);
std::uint32_t parseStandardCanId(const String& text, std::uint8_t flags, bool* ok);

} // namespace vork::gui::wx
