// The two clock ratios of a log, read from its store item and reduced to lowest terms.
#pragma once

#include <array>
#include <cstdint>

struct StoreItem;

namespace vork {

struct Fraction
{
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
    friend bool operator==(const Fraction&, const Fraction&) = default;
};

class ClockRatio
{
public:
    /// Store value ids of the four members.
    static constexpr std::uint32_t vidA = 13508;
    static constexpr std::uint32_t vidB = 13509;
    static constexpr std::uint32_t vidC = 13510;
    static constexpr std::uint32_t vidD = 13511;

    /// Takes each member whose stored value has exactly 8 bytes; the others keep their defaults. A
    /// null item changes nothing.
    void read(StoreItem* item);

    /// (a x 1,000,000 / b) and (c x 1,000,000 / d), each divided by the greatest common divisor of
    /// its members; a fraction with a zero member stays as it is.
    std::array<Fraction, 2> reduced() const;

    std::int64_t a = 1;
    std::int64_t b = 1;
    std::int64_t c = 0;
    std::int64_t d = 1;
};

/// Euclid's greatest common divisor on signed values (its sign follows the remainders).
std::int64_t greatestCommonDivisor(std::int64_t x, std::int64_t y);

} // namespace vork
