#include "vork/value/packed16.h"

namespace vorkcom {

PackedRecord unpackPacked16(std::uint16_t packed)
{
    const auto asSigned = static_cast<std::int16_t>(packed);
    if (asSigned >= 32512)
        return { static_cast<std::uint32_t>(packed & 0xFFu), 65 };
    const std::uint32_t value = packed & 0x1FFFu;
    // Only the packed value 0 is the empty code; 0x2000 is address 0 with two bytes.
    std::uint8_t flags = 1;
    if (packed == 0)
        flags = 0;
    else if (packed & 0x2000u)
        flags = 2;
    return { value, flags };
}

std::uint16_t packPacked16(const PackedRecord& record)
{
    if (record.flags & 0x40)
        return static_cast<std::uint16_t>(0x7F00u + (record.value & 0xFFu));
    const unsigned selector = record.flags & 7u;
    const unsigned scale = selector < 5 ? selector : 1u << (selector - 2);
    if (scale == 0)
        return 0;
    if (scale == 1)
        return static_cast<std::uint16_t>(record.value & 0x1FFFu);
    return static_cast<std::uint16_t>((record.value & 0x1FFFu) | 0x2000u);
}

} // namespace vorkcom
