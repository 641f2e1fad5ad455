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

/// Equal texts; names of up to thirty-two bytes compare a word (or half or quarter word) at a time.
inline bool sameName(std::string_view a, std::string_view b)
{
    const std::size_t size = a.size();
    if (size != b.size())
        return false;
    if (size > 32)
        return a == b;
    if (size < 8) {
        // Two overlapping pieces cover the text: four bytes each from four on, two from two on.
        if (size >= 4) {
            std::uint32_t a0, a1, b0, b1;
            std::memcpy(&a0, a.data(), 4);
            std::memcpy(&a1, a.data() + size - 4, 4);
            std::memcpy(&b0, b.data(), 4);
            std::memcpy(&b1, b.data() + size - 4, 4);
            return ((a0 ^ b0) | (a1 ^ b1)) == 0;
        }
        if (size >= 2) {
            std::uint16_t a0, a1, b0, b1;
            std::memcpy(&a0, a.data(), 2);
            std::memcpy(&a1, a.data() + size - 2, 2);
            std::memcpy(&b0, b.data(), 2);
            std::memcpy(&b1, b.data() + size - 2, 2);
            return ((a0 ^ b0) | (a1 ^ b1)) == 0;
        }
        return size == 0 || a[0] == b[0];
    }
    const auto differs = [&a, &b](std::size_t at) {
        std::uint64_t left, right;
        std::memcpy(&left, a.data() + at, 8);
        std::memcpy(&right, b.data() + at, 8);
        return left ^ right;
    };
    // The first and the last eight bytes cover up to sixteen; the two words inside them the rest.
    std::uint64_t difference = differs(0) | differs(size - 8);
    if (size > 16)
        difference |= differs(8) | differs(size - 16);
    return difference == 0;
}

} // namespace zorov_ldf
