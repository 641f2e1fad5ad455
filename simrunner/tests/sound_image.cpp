// Little-endian writers and a sound setup image, written from the image format byte by byte.
#include "simrunner/tests/sound_image.h"

#include <cstdint>
#include <stdexcept>
#include <utility>

namespace simtest {

void put16(std::string& out, std::uint16_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void put32(std::string& out, std::uint32_t value)
{
    put16(out, static_cast<std::uint16_t>(value));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

void put64(std::string& out, std::uint64_t value)
{
    put32(out, static_cast<std::uint32_t>(value));
    put32(out, static_cast<std::uint32_t>(value >> 32));
}

std::string soundImage(std::size_t size)
{
    constexpr std::size_t kOverhead = 61;
    if (size < kOverhead)
        throw std::invalid_argument("a sound setup image takes at least 61 bytes");
    std::string body;
    for (const auto [tag, count] : { std::pair { 143, 1 }, { 105, 0 }, { 107, 1 } }) {
        put16(body, static_cast<std::uint16_t>(tag));
        put16(body, static_cast<std::uint16_t>(count));
    }
    put16(body, 0);
    // the connection: its type, 3
    put32(body, 5);
    put16(body, 1091);
    body += '\x03';
    put16(body, 0);
    // an item: its type code, then a data block after its size
    const std::size_t data = size - kOverhead;
    put32(body, static_cast<std::uint32_t>(14 + data));
    put16(body, 1040);
    put16(body, 17);
    put16(body, 1066);
    put32(body, static_cast<std::uint32_t>(data));
    put16(body, 1063);
    for (std::size_t i = 0; i < data; ++i)
        body += static_cast<char>('a' + i % 26);
    put16(body, 0);
    std::string image("Vx99 v3.00 file\x1A", 16);
    put32(image, static_cast<std::uint32_t>(body.size()));
    return image + body;
}

} // namespace simtest
