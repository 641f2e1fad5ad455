// Clock ratios read from a store item and reduced.
#include "vork/store/clock_ratio.h"

#include "calbrin/calbrin.h"

#include <gtest/gtest.h>

#include <optional>

using vork::ClockRatio;
using vork::Fraction;

namespace {

// Holds one reference on a new session for its whole lifetime, so the item from root() must not be
// used after the fixture is gone.
class StoreItemFixture
{
public:
    StoreItemFixture()
        : session_(CBX_newSession())
    {
        CBX_addRefCount(session_);
    }
    ~StoreItemFixture() { CBX_remRefCount(session_); }
    StoreItem* root() { return CBX_getRoot(session_); }
    void set(std::uint32_t vid, std::int64_t value) { CBX_setValue(root(), vid, &value, sizeof value); }

private:
    StoreSession* session_;
};

} // namespace

TEST(ClockRatio, Reduced)
{
    const struct
    {
        const char* name;
        std::optional<std::int64_t> a, b, c, d;
        Fraction first, second;
    } cases[] = {
        { "defaults", {}, {}, {}, {}, { 1000000, 1 }, { 0, 1 } },
        { "1 and 1000", 1, 1000, {}, {}, { 1000, 1 }, { 0, 1 } },
        { "both fractions", 3, 9, 2, 8, { 1000000, 3 }, { 250000, 1 } },
        { "zero denominator stays", 5, 0, 0, 0, { 5000000, 0 }, { 0, 0 } },
        { "zero numerator stays", {}, {}, 0, 7, { 1000000, 1 }, { 0, 7 } },
        { "coprime", 7, 1000003, {}, {}, { 7000000, 1000003 }, { 0, 1 } },
        { "negative member", -4, 6, {}, {}, { -2000000, 3 }, { 0, 1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case keeps values set by an earlier case from hiding a default.
        StoreItemFixture store;
        if (c.a)
            store.set(ClockRatio::vidA, *c.a);
        if (c.b)
            store.set(ClockRatio::vidB, *c.b);
        if (c.c)
            store.set(ClockRatio::vidC, *c.c);
        if (c.d)
            store.set(ClockRatio::vidD, *c.d);
        ClockRatio ratio;
        ratio.read(store.root());
        const auto r = ratio.reduced();
        EXPECT_EQ(r[0], c.first);
        EXPECT_EQ(r[1], c.second);
    }
}

TEST(ClockRatio, NullItemKeepsDefaults)
{
    ClockRatio ratio;
    ratio.read(nullptr);
    EXPECT_EQ(ratio.a, 1);
    EXPECT_EQ(ratio.b, 1);
    EXPECT_EQ(ratio.c, 0);
    EXPECT_EQ(ratio.d, 1);
}

TEST(ClockRatio, ExtremeMembersDoNotTrap)
{
    // 2^57 x 1,000,000 wraps to the lowest 64-bit value, and -1 becomes the divisor: the division
    // wraps instead of faulting.
    StoreItemFixture store;
    // 1,000,000 is 2^6 x 15625, so the product is 2^63 times an odd number, which leaves just the
    // top bit in 64 bits.
    store.set(ClockRatio::vidC, std::int64_t(1) << 57);
    store.set(ClockRatio::vidD, -1);
    ClockRatio ratio;
    ratio.read(store.root());
    const auto r = ratio.reduced();
    // The divisor is -1: the numerator negated wraps to itself, and -1 / -1 gives 1.
    EXPECT_EQ(r[1], (Fraction { INT64_MIN, 1 }));
}

TEST(ClockRatio, GreatestCommonDivisor)
{
    const struct
    {
        // The last nonzero remainder sets the sign. For 4 and -6 the pairs run (-6, 4), (4, -2),
        // (-2, 0), giving -2; for -4 and 6 they run (6, -4), (-4, 2), (2, 0), giving 2.
        std::int64_t x, y, gcd;
    } cases[] = { { 12, 18, 6 }, { 18, 12, 6 }, { 7, 0, 7 }, { 0, 7, 7 }, { -4, 6, 2 }, { 4, -6, -2 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(vork::greatestCommonDivisor(c.x, c.y), c.gcd);
    }
}
