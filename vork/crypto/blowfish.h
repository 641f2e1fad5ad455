// The published Blowfish block cipher (16 rounds) over whole buffers in ECB mode, each 8-byte block
// taken as two big-endian 32-bit halves.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vork {

class Blowfish
{
public:
    /// Key length of the stored log blocks.
    static constexpr std::size_t storedKeyLength = 38;

    /// Runs the key schedule over `length` key bytes, read cyclically (1 to 72 bytes; the stored log
    /// blocks use 38). Throws std::invalid_argument for any other length.
    Blowfish(const void* key, std::size_t length);

    /// Transform the buffer in place, block by block. A length of 0 or one that is not a multiple of 8
    /// throws std::length_error "Incorrect buffer length" and changes nothing.
    void encrypt(void* data, std::size_t length) const;
    void decrypt(void* data, std::size_t length) const;

    /// One block held as two halves, in place.
    void encipherBlock(std::uint32_t& left, std::uint32_t& right) const;
    void decipherBlock(std::uint32_t& left, std::uint32_t& right) const;

private:
    std::uint32_t f(std::uint32_t x) const;

    std::uint32_t p_[18];
    std::uint32_t s_[4][256];
};

} // namespace vork
