// The 16-bit check of the ECU model: polynomial 0x1021, most significant bit first, no reflection
// and no final XOR (from 0xFFFF this is CRC-16/CCITT-FALSE).
#pragma once

#include <cstdint>

namespace vorkcom {

/// The check of count bytes started from 0xFFFF.
std::uint16_t crc16(const std::uint8_t* bytes, std::uint32_t count);
/// The same started from the given value.
std::uint16_t crc16From(const std::uint8_t* bytes, std::uint32_t count, std::uint16_t start);

} // namespace vorkcom
