// The byte layout of a value stored in device memory: which stored byte becomes which value byte,
// the bits that hold the value, its sign bit and the shifts that bring it into place.
#pragma once

#include <cstdint>

namespace vork {

/// What a layout is computed from. The byte order is a map as Number::byteOrderMap gives it (byte
/// i names the stored byte of value byte i, 0xFF for a zero byte); all ones is the identity.
struct ByteLayoutDescriptor
{
    std::uint64_t byteOrder = ~std::uint64_t(0);
    std::uint64_t bitMask = 0; ///< 0: every bit of the width
    std::int16_t shift = 0;
    int valueClass = 1; ///< 1 unsigned, 2 signed, 3 floating
};

struct ByteLayout
{
    std::uint64_t decodeOrder = 0;
    std::uint64_t encodeOrder = 0;
    std::uint64_t valueMask = 0;
    std::uint64_t signMask = 0;
    std::uint8_t firstShift = 0; ///< a positive shift
    std::uint8_t secondShift = 0; ///< the size of a negative shift
};

/// The layout of a value of width bytes (1 to 8): the value mask is the bit mask, or all ones over
/// the width; a signed value's sign mask is the highest bit of the value mask.
ByteLayout computeByteLayout(const ByteLayoutDescriptor& descriptor, int width);

/// The word with its bytes reordered: byte i of the result is byte order[i] of the word, or 0 where
/// the order names 0xFF.
std::uint64_t reorderBytes(std::uint64_t word, std::uint64_t order);

} // namespace vork
