// A sound setup image of a given size, written from the image format byte by byte.
#include "simrunner/tests/sound_image.h"

#include <cstdint>
#include <stdexcept>
#include <utility>

namespace simtest {

namespace {

void addU16(std::string& out, std::uint16_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void addU32(std::string& out, std::uint32_t value)
{
    addU16(out, static_cast<std::uint16_t>(value));
    addU16(out, static_cast<std::uint16_t>(value >> 16));
}

} // namespace

std::string soundImage(std::size_t size)
{
    constexpr std::size_t kOverhead = 61;
    if (size < kOverhead)
        throw std::invalid_argument("a sound setup image takes at least 61 bytes");
    std::string body;
    for (const auto [tag, count] : { std::pair { 143, 1 }, { 105, 0 }, { 107, 1 } }) {
        addU16(body, static_cast<std::uint16_t>(tag));
        addU16(body, static_cast<std::uint16_t>(count));
    }
    addU16(body, 0);
    // the connection: its type, 3
    addU32(body, 5);
    addU16(body, 1091);
    body += '\x03';
    addU16(body, 0);
    // an item: its type code, then a data block after its size
    const std::size_t data = size - kOverhead;
    addU32(body, static_cast<std::uint32_t>(14 + data));
    addU16(body, 1040);
    addU16(body, 17);
    addU16(body, 1066);
    addU32(body, static_cast<std::uint32_t>(data));
    addU16(body, 1063);
    for (std::size_t i = 0; i < data; ++i)
        body += static_cast<char>('a' + i % 26);
    addU16(body, 0);
    std::string image("Vx99 v3.00 file\x1A", 16);
    addU32(image, static_cast<std::uint32_t>(body.size()));
    return image + body;
}

} // namespace simtest
