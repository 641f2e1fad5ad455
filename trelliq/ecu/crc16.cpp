#include "trelliq/ecu/crc16.h"

#include <array>

namespace vorkcom {

namespace {

constexpr std::array<std::uint16_t, 256> makeTable()
{
    std::array<std::uint16_t, 256> table {};
    for (unsigned k = 0; k < 256; ++k) {
        unsigned remainder = k << 8;
        for (int step = 0; step < 8; ++step)
            remainder = (remainder & 0x8000u) ? ((remainder << 1) ^ 0x1021u) : (remainder << 1);
        table[k] = static_cast<std::uint16_t>(remainder);
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kTable = makeTable();

} // namespace

std::uint16_t crc16From(const std::uint8_t* bytes, std::uint32_t count, std::uint16_t start)
{
    unsigned crc = start;
    for (std::uint32_t i = 0; i < count; ++i)
        crc = ((crc << 8) ^ kTable[((crc >> 8) ^ bytes[i]) & 0xFFu]) & 0xFFFFu;
    return static_cast<std::uint16_t>(crc);
}

std::uint16_t crc16(const std::uint8_t* bytes, std::uint32_t count)
{
    return crc16From(bytes, count, 0xFFFF);
}

} // namespace vorkcom
