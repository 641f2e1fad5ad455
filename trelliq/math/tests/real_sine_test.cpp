// The array sine against std::sin, bit for bit, over tens of millions of arguments: the math
// channel benchmark's, uniform and log-uniform ones of both signs, those next to multiples of pi/2,
// the ends of the range computed in place and special values.
#include "trelliq/math/internal/real_sine.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

/// How many of the arguments give another result than std::sin (NaN matches any NaN).
std::size_t mismatches(const std::vector<double>& x, std::vector<double>& out, double* firstBad)
{
    out.assign(x.size(), 0.0);
    zdm::detail::sineOfReals(x.data(), out.data(), x.size());
    std::size_t bad = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double expected = std::sin(x[i]);
        const bool same = std::isnan(expected) ? std::isnan(out[i])
                                               : std::bit_cast<std::uint64_t>(expected) == std::bit_cast<std::uint64_t>(out[i]);
        if (!same && bad++ == 0)
            *firstBad = x[i];
    }
    return bad;
}

struct Arguments
{
    const char* name;
    std::vector<double> (*make)();
};

std::vector<double> benchmarkLatitudes()
{
    std::vector<double> v(10000000);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = double(i) * 1e-6;
    return v;
}

std::vector<double> uniform(double low, double high, std::size_t n, unsigned seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> d(low, high);
    std::vector<double> v(n);
    for (double& x : v)
        x = d(random);
    return v;
}

std::vector<double> logUniform()
{
    // Sizes from 2^-40 to 2^30, both signs: across the range computed in place and past both ends.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> e(-40.0, 30.0);
    std::vector<double> v(4000000);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = std::exp2(e(random)) * (i % 2 ? -1.0 : 1.0);
    return v;
}

std::vector<double> nearMultiplesOfHalfPi()
{
    // The doubles around k pi/2, where the reduced argument is smallest.
    std::vector<double> v;
    for (int k = -2000; k <= 2000; ++k) {
        double x = double(k) * 1.5707963267948966;
        for (int step = 0; step < 40; ++step) {
            v.push_back(x);
            v.push_back(-x);
            x = std::nextafter(x, step < 20 ? 1e300 : -1e300);
        }
    }
    return v;
}

std::vector<double> specials()
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> v = { 0.0, -0.0, inf, -inf, std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(), 0x1p-26,
        std::nextafter(0x1p-26, 0.0), 0x1p19, std::nextafter(0x1p19, 1e300), -0x1p19, 1e300, -1e300,
        0.7853981633974483, 2.356194490192345, 1.0, -1.0, 3.141592653589793, 6.283185307179586 };
    // Every lane position and a tail shorter than four.
    std::vector<double> out;
    for (int i = 0; i < 5; ++i)
        out.insert(out.end(), v.begin(), v.end()), v.insert(v.begin(), 0.5 * i);
    return out;
}

const Arguments kArguments[] = {
    { "benchmark latitudes 0 to 10", benchmarkLatitudes },
    { "uniform -10 to 10", [] { return uniform(-10.0, 10.0, 8000000, 1); } },
    { "uniform -1e5 to 1e5", [] { return uniform(-1e5, 1e5, 4000000, 2); } },
    { "uniform -0.8 to 0.8", [] { return uniform(-0.8, 0.8, 4000000, 3); } },
    { "log-uniform sizes", logUniform },
    { "next to multiples of pi/2", nearMultiplesOfHalfPi },
    { "special values", specials },
};

TEST(RealSine, MatchesTheLibrarySineBitForBit)
{
    std::vector<double> out;
    for (const Arguments& a : kArguments) {
        SCOPED_TRACE(a.name);
        const std::vector<double> x = a.make();
        double firstBad = 0.0;
        EXPECT_EQ(mismatches(x, out, &firstBad), 0u) << "first at " << std::hexfloat << firstBad;
    }
}

TEST(RealSine, InPlaceAndInOtherRoundingModes)
{
    std::vector<double> x = uniform(-4.0, 4.0, 1003, 9);
    std::vector<double> expected(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        expected[i] = std::sin(x[i]);
    std::vector<double> same = x;
    zdm::detail::sineOfReals(same.data(), same.data(), same.size());
    EXPECT_EQ(same, expected);
    // Rounding upwards: what std::sin gives in that mode.
    const int saved = std::fegetround();
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    std::vector<double> up(x.size()), upExpected(x.size());
    zdm::detail::sineOfReals(x.data(), up.data(), x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        upExpected[i] = std::sin(x[i]);
    std::fesetround(saved);
    EXPECT_EQ(up, upExpected);
}

TEST(RealSine, WritesExactlyTheRequestedCountAroundEachBlockLength)
{
    // Lengths around the 32-value blocks; the input runs one value further and the slot after the
    // last output holds a marker, so a result written past the end shows.
    const double marker = -42.0;
    for (std::size_t n = 0; n <= 70; ++n) {
        SCOPED_TRACE(n);
        const std::vector<double> x = uniform(-3.0, 3.0, n + 1, 11);
        std::vector<double> out(n + 1, marker);
        zdm::detail::sineOfReals(x.data(), out.data(), n);
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_EQ(out[i], std::sin(x[i])) << i;
        EXPECT_EQ(out[n], marker);
    }
}

} // namespace
