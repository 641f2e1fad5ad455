// Table-driven CRC-32; the table is built once at compile time.
#include "vork/crypto/crc32.h"

#include <array>

namespace vork {

namespace {

constexpr std::array<std::uint32_t, 256> makeTable()
{
    std::array<std::uint32_t, 256> table {};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> crcTable = makeTable();

} // namespace

std::uint32_t Crc32::update(const void* data, std::size_t length)
{
    auto p = static_cast<const std::uint8_t*>(data);
    std::uint32_t r = register_;
    for (std::size_t i = 0; i < length; ++i)
        r = (r >> 8) ^ crcTable[(r ^ p[i]) & 0xFF];
    register_ = r;
    return ~r;
}

std::uint32_t Crc32::of(const void* data, std::size_t length)
{
    Crc32 crc;
    return crc.update(data, length);
}

} // namespace vork
