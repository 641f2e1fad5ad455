// The scalar rules of the math language, shared by the machine and the constant folder so that a
// folded expression computes what the machine would: division and remainder by zero, shifts,
// conversions of reals to integers and to truth values.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zdm::math_rules {

inline constexpr std::uint64_t kIntegerNaN = 0x8000000000000000ull; ///< also the remainder by zero

/// a / b; a zero divisor (either sign) gives +inf whatever the dividend.
inline double divide(double a, double b) noexcept
{
    return b == 0.0 ? std::numeric_limits<double>::infinity() : a / b;
}

/// Signed remainder with the dividend's sign; by zero 0x8000000000000000, the most negative value by
/// -1 gives 0.
inline std::int64_t remainder(std::int64_t a, std::int64_t b) noexcept
{
    if (b == 0)
        return static_cast<std::int64_t>(kIntegerNaN);
    if (b == -1)
        return 0;
    return a % b;
}
inline std::uint64_t remainder(std::uint64_t a, std::uint64_t b) noexcept
{
    return b == 0 ? kIntegerNaN : a % b;
}
inline double remainder(double a, double b) noexcept
{
    return std::fmod(a, b);
}

inline std::int64_t shiftLeft(std::int64_t a, std::int64_t b) noexcept
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) << (b & 63));
}
/// Arithmetic: the sign is copied in.
inline std::int64_t shiftRight(std::int64_t a, std::int64_t b) noexcept
{
    return a >> (b & 63);
}

/// The greater; a NaN loses to a number; of equal values (+0 and -0) the first. Spelled out rather
/// than left to fmax, whose operands a compiler may swap, so that every caller agrees bit for bit.
/// Written as selects so that loops over arrays vectorise.
inline double maximum(double a, double b) noexcept
{
    const double ordered = a < b ? b : a; // a when unordered
    return (a != a && b == b) ? b : ordered;
}

/// The smaller, by the rules of maximum.
inline double minimum(double a, double b) noexcept
{
    const double ordered = b < a ? b : a; // a when unordered
    return (a != a && b == b) ? b : ordered;
}

inline double power(double a, double b) noexcept
{
    return std::pow(a, b);
}

/// Truncation toward zero; NaN and values outside the signed range give 0x8000000000000000.
inline std::int64_t realToInt(double x) noexcept
{
    if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0))
        return static_cast<std::int64_t>(kIntegerNaN);
    return static_cast<std::int64_t>(x);
}

/// From 2^63 up: reduced by 2^63, truncated, 2^63 added back; below: truncated as signed (bits kept).
/// NaN and values from 2^64 up give 0x8000000000000000.
inline std::uint64_t realToRaw(double x) noexcept
{
    if (x >= 9223372036854775808.0) {
        if (!(x < 18446744073709551616.0))
            return kIntegerNaN;
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(x - 9223372036854775808.0)) + kIntegerNaN;
    }
    return static_cast<std::uint64_t>(realToInt(x));
}

/// True from 1.0 up in magnitude (the 32-bit truncation of the magnitude is not zero); NaN is true.
inline bool realTruth(double x) noexcept
{
    const double magnitude = std::fabs(x);
    return !(magnitude < 1.0);
}

/// Flips the sign bit.
inline double negate(double x) noexcept
{
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) ^ kIntegerNaN);
}

} // namespace zdm::math_rules
