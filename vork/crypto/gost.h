// Streaming GOST R 34.11-94 hash with the test parameter set S-boxes: a plain structure that callers
// put on the stack, initialise, feed and read once; and the digest's text form.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vork {

using GostHash = std::array<std::uint8_t, 32>;

struct GostDigest
{
    std::uint8_t checksum[32]; ///< sum of the message blocks modulo 2^256, little-endian
    std::uint8_t hash[32];
    std::uint64_t length; ///< message bytes processed in full blocks
    std::uint8_t block[32];
    std::uint8_t fill; ///< bytes waiting in block, 0-31 between calls

    /// Zero state and counts; builds the expanded S-box tables once per process.
    void init();
    /// Feeds bytes in order; any number of calls, also with no bytes.
    void update(const void* data, std::size_t size);
    /// Pads the last block with zeros, folds in the bit length and the checksum and writes the
    /// 32-byte digest. The state is not reset: call init before feeding again.
    void final(std::uint8_t* digest);
};

/// The digest of one byte range.
GostHash gostDigest(const void* data, std::size_t size);

/// Eight 32-bit little-endian words of the digest, each in upper-case hexadecimal without leading
/// zeros, separated by single blanks.
std::string gostDigestText(const GostHash& digest);

} // namespace vork
