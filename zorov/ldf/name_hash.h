// Hash of short names (symbols of description files, names of database objects): eight bytes at a
// time.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zorov_ldf {

static_assert(std::endian::native == std::endian::little, "words are read low byte first");

inline std::size_t nameHash(std::string_view text)
{
    constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15ULL;
    std::uint64_t hash = text.size() * kMultiplier;
    const char* at = text.data();
    std::size_t left = text.size();
    for (; left >= 8; left -= 8, at += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 32;
    }
    if (left) {
        // The last bytes as one word, the first of them lowest, read without a byte loop.
        std::uint64_t word;
        if (text.size() >= 8) {
            std::memcpy(&word, at + left - 8, 8);
            word >>= 8 * (8 - left);
        } else if (left >= 4) {
            std::uint32_t low, high;
            std::memcpy(&low, at, 4);
            std::memcpy(&high, at + left - 4, 4);
            word = low | static_cast<std::uint64_t>(high) << (8 * (left - 4));
        } else {
            const auto byte = [at](std::size_t i) {
                return static_cast<std::uint64_t>(static_cast<unsigned char>(at[i]));
            };
            word = byte(0) | byte(left / 2) << (8 * (left / 2)) | byte(left - 1) << (8 * (left - 1));
        }
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 32;
    }
    return static_cast<std::size_t>(hash);
}

/// Equal texts; names of eight to sixteen bytes compare as two words.
inline bool sameName(std::string_view a, std::string_view b)
{
    const std::size_t size = a.size();
    if (size != b.size())
        return false;
    if (size < 8 || size > 16)
        return a == b;
    std::uint64_t a0, a1, b0, b1;
    std::memcpy(&a0, a.data(), 8);
    std::memcpy(&b0, b.data(), 8);
    std::memcpy(&a1, a.data() + size - 8, 8);
    std::memcpy(&b1, b.data() + size - 8, 8);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

} // namespace zorov_ldf
