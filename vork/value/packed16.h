// The 16-bit packed value codec of the calibration model: a 13-bit value with a scale flag, or a
// special byte value in 0x7F00-0x7FFF.
#pragma once

#include <cstdint>

namespace vorkcom {

/// A packed value and its 6-bit flags (two 3-bit fields).
struct PackedRecord
{
    std::uint32_t value = 0;
    std::uint8_t flags = 0;

    friend bool operator==(const PackedRecord&, const PackedRecord&) = default;
};

/// 0x7F00-0x7FFF give {low byte, 65}; 0 gives {0, 0}; anything else {low 13 bits, 2 when bit 13 is
/// set, else 1}.
PackedRecord unpackPacked16(std::uint16_t packed);
/// Flags with bit 6 give 0x7F00 plus the value's low byte; otherwise flags bits 0-2 select a scale:
/// 0 gives 0, 1 the value's low 13 bits, larger scales the low 13 bits with bit 13 set.
std::uint16_t packPacked16(const PackedRecord& record);

} // namespace vorkcom
