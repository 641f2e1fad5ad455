/*
 * Turns four stored 64-bit values into two reduced fractions. ClockRatio::read fills the members
 * through readMember, and reduced() then scales each numerator by 1,000,000 and hands the pair to
 * reduce, which divides both parts by their greatest common divisor.
 */
#include "vork/store/clock_ratio.h"

#include "calbrin/calbrin.h"

namespace vork {
namespace {

// A missing value or one of another size leaves member untouched, because the bytes go to a local
// first.
void readMember(StoreItem* item, std::uint32_t vid, std::int64_t& member)
{
    std::int64_t value = 0;
    if (CBX_getValue(item, vid, &value, sizeof value) == sizeof value)
        member = value;
}

// Signed arithmetic that wraps instead of overflowing (the members come from files).
std::int64_t wrapMultiply(std::int64_t x, std::int64_t y)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(x) * static_cast<std::uint64_t>(y));
}

std::int64_t wrapDivide(std::int64_t x, std::int64_t y)
{
    // The lowest 64-bit value divided by -1 does not fit and can trap, so the negation is done
    // unsigned.
    if (y == -1)
        return static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(x));
    return x / y;
}

Fraction reduce(std::int64_t numerator, std::int64_t denominator)
{
    // Without this test, 0/0 would give a divisor of 0 and divide by it.
    if (numerator == 0 || denominator == 0)
        return { numerator, denominator };
    const std::int64_t g = greatestCommonDivisor(numerator, denominator);
    return { wrapDivide(numerator, g), wrapDivide(denominator, g) };
}

} // namespace

std::int64_t greatestCommonDivisor(std::int64_t x, std::int64_t y)
{
    while (y != 0) {
        // The remainder by -1 is 0 anyway; computing it for the lowest value would overflow.
        const std::int64_t r = y == -1 ? 0 : x % y;
        x = y;
        y = r;
    }
    return x;
}

void ClockRatio::read(StoreItem* item)
{
    if (!item)
        return;
    readMember(item, vidA, a);
    readMember(item, vidB, b);
    readMember(item, vidC, c);
    readMember(item, vidD, d);
}

std::array<Fraction, 2> ClockRatio::reduced() const
{
    return { reduce(wrapMultiply(a, 1000000), b), reduce(wrapMultiply(c, 1000000), d) };
}

} // namespace vork
