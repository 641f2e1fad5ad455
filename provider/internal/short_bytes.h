// Copying and measuring the short byte runs that rows are made of (a few to some dozens of bytes)
// inline, where a call of the C library for each would cost more than the copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace provider {

/// Copies n bytes (the ranges must not overlap); up to 64 bytes without a library call.
inline void CopyShortBytes(unsigned char* to, const unsigned char* from, std::size_t n)
{
    if (n > 64) {
        std::memcpy(to, from, n);
    } else if (n >= 16) {
        // Blocks of 16 from the front, the last one ending at the end (they may overlap).
        for (std::size_t at = 0; at + 16 < n; at += 16)
            std::memcpy(to + at, from + at, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

/// The bytes before the first zero of a field of size bytes (all of which may be read), or size.
inline std::size_t ShortTextLength(const unsigned char* text, std::size_t size)
{
    std::size_t n = 0;
    for (; n + 8 <= size && n < 64; n += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + n, 8);
        // The lowest bit set marks the first zero byte (the borrow runs only above it).
        if (const std::uint64_t zero = (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull)
            return n + static_cast<std::size_t>(__builtin_ctzll(zero) >> 3);
    }
    const void* end = std::memchr(text + n, 0, size - n);
    return end ? static_cast<std::size_t>(static_cast<const unsigned char*>(end) - text) : size;
}

} // namespace provider
