// Streaming SHA-256 (FIPS 180-4) with a 64-bit message length.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vork {

class Sha256
{
public:
    static constexpr std::size_t digestSize = 32;

    Sha256() { start(); }
    /// The standard initial hash words and zero counts.
    void start();
    /// Feeds bytes in order; any number of calls, also with no bytes.
    void add(const void* data, std::size_t size);
    /// Pads with the full 64-bit bit count and writes the 32-byte digest (big-endian words). Call start
    /// before feeding again.
    void finish(std::uint8_t* out);

    /// The digest of one byte range.
    static void digest(const void* data, std::size_t size, std::uint8_t* out);

private:
    void compress(const std::uint8_t* chunk);

    std::uint32_t state_[8];
    std::uint64_t byteCount_ = 0;
    std::uint8_t block_[64];
    std::size_t fill_ = 0;
};

} // namespace vork
