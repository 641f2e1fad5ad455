// CRC-32 of IEEE 802.3 and zlib (reflected polynomial 0xEDB88320, preset and final complement).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vork {

class Crc32
{
public:
    /// Ready for use: the register holds the preset.
    Crc32() = default;
    /// Readies the table and presets the register.
    void init() { reset(); }
    /// Presets the register (0xFFFFFFFF).
    void reset() { register_ = 0xFFFFFFFFu; }
    /// Feeds bytes and returns the CRC so far; with no bytes it only returns it.
    std::uint32_t update(const void* data, std::size_t length);
    /// The CRC so far: the complement of the register.
    std::uint32_t value() const { return ~register_; }

    /// The CRC of one byte range.
    static std::uint32_t of(const void* data, std::size_t length);

private:
    std::uint32_t register_ = 0xFFFFFFFFu;
};

} // namespace vork
