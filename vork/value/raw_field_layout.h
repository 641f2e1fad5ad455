// The layout of a raw integer field read from or written to raw bytes (calibration and log data):
// which byte goes where, the bits that hold the value, the shifts and the sign bit; and the
// byte-order setting with its texts "Not Set", "Retain" and "Swap".
#pragma once

#include "vork/value/name_table.h"

#include <cstdint>

namespace vork {

enum class ByteOrder : int { NotSet = 0, Retain = 1, Swap = 2 };

/// The byte-order names, translated when first asked for.
const NameTable& byteOrderNames();

/// Identity permutation: byte i of the value is byte i of the field.
inline constexpr std::uint64_t identityPermutation = 0x0706050403020100ull;
/// A permutation of all ones means "none given".
inline constexpr std::uint64_t noPermutation = ~std::uint64_t(0);

/// What a layout is built from.
struct RawFieldDescription
{
    int size = 0; ///< bytes, 1 to 8
    std::uint64_t permutation = noPermutation; ///< eight byte indexes, byte i from the bottom
    ByteOrder byteOrder = ByteOrder::NotSet;
    std::uint64_t mask = 0; ///< 0: none
    int bitCount = 0; ///< above 0: the value is the low bits
    int shift = 0; ///< positive: right, negative: left
    int kind = 1; ///< 1 unsigned, 2 signed, 3 floating
};

struct RawFieldLayout
{
    /// sizeOverride >= 0 stands in for the description's size.
    explicit RawFieldLayout(const RawFieldDescription& description, int sizeOverride = -1);

    std::uint64_t permutation = identityPermutation;
    std::uint64_t workingPermutation = identityPermutation;
    std::uint64_t valueMask = 0;
    std::uint64_t signBit = 0; ///< 0 for fields that are not signed
    std::uint8_t rightShift = 0;
    std::uint8_t leftShift = 0;
};

/// The permutation that packs the bytes a byte mask selects: reading the mask's bits from the top,
/// each set bit takes the next index counting down from (set bits - 1), each clear bit 0xFF.
std::uint64_t bytePermutationForMask(std::uint8_t byteMask);

} // namespace vork
