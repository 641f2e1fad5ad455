// Streaming SHA-1 (FIPS 180-4): a plain structure that callers put on the stack, initialise, feed and
// read once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vork {

struct Sha1
{
    std::uint32_t state[5];
    std::uint32_t bitCountLow;
    std::uint32_t bitCountHigh;
    std::uint8_t index; ///< bytes waiting in block, 0-63 between calls
    std::uint8_t block[64];

    /// The standard initial state and zero counts.
    void init();
    /// Feeds bytes in order; any number of calls, also with no bytes.
    void update(const void* data, std::uint64_t size);
    /// Pads, writes the 20-byte digest (H0 first, big-endian) and zeroes the bit count. The state is
    /// not reset: call init before feeding again.
    void final(std::uint8_t* digest);
    /// Compresses the full block into the state.
    void transform();
    /// Appends the padding and the bit count and compresses the last block(s).
    void pad();

    /// The digest of one byte range.
    static void digest(const void* data, std::size_t size, std::uint8_t* out);

private:
    void compress(const std::uint8_t* chunk);
};

} // namespace vork
