/*
 * Checks how a physical value becomes a raw value and then a 32-bit pattern. The conversion is
 * (value - offset) / factor and does not round; PhysicalToRawBits rounds a converted value and
 * then encodes it by type number. The tables concentrate on halves, negative values and input that
 * the target type cannot hold.
 */
#include "editor/utilities/raw_value.h"

#include <gtest/gtest.h>

#include <limits>

namespace editor {
namespace {

// Halves go away from zero, so 2.5 becomes 3 and -2.5 becomes -3. A negative digit count rounds to
// the left of the point: with -2, 1234 becomes 1200.
TEST(RawValue, RoundToDecimals)
{
    struct Case
    {
        double value;
        int digits;
        double expected;
    };
    const Case cases[] = {
        { 0.125, 2, 0.13 },
        { -2.5, 0, -3.0 },
        { 2.5, 0, 3.0 },
        { 2.4, 0, 2.0 },
        { -2.4, 0, -2.0 },
        { 1.23456, 3, 1.235 },
        { 1234.0, -2, 1200.0 },
        { 0.0, 2, 0.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.digits);
        EXPECT_DOUBLE_EQ(RoundToDecimals(c.value, c.digits), c.expected);
    }
}

TEST(RawValue, PhysicalToRawValueDoesNotRound)
{
    EXPECT_DOUBLE_EQ(PhysicalToRawValue(10.0, 0.5, 1.0, true), 18.0);
    // (10.2 - 1) / 0.5 is 18.4, and the fraction is kept. With conversion switched off, factor and
    // offset are ignored.
    EXPECT_DOUBLE_EQ(PhysicalToRawValue(10.2, 0.5, 1.0, true), 18.4);
    EXPECT_DOUBLE_EQ(PhysicalToRawValue(10.2, 0.5, 1.0, false), 10.2);
}

// Type 2 gives the float pattern, 3 the low half of the double pattern, 1 and 5 an unsigned and 0
// and 4 a signed integer. Only a converted value is rounded: (10.25 - 1) / 0.5 is 18.5 and gives
// 19, while an unconverted -3.7 is cut to -3.
TEST(RawValue, PhysicalToRawBits)
{
    struct Case
    {
        const char* name;
        double value;
        double factor;
        double offset;
        bool convert;
        int type;
        std::uint32_t expected;
    };
    // Larger than the greatest float and than any 64-bit integer. C++ leaves such casts undefined,
    // so these rows fix the results callers get.
    const double huge = 1e300;
    const Case cases[] = {
        { "signed, converted", 10.0, 0.5, 1.0, true, 0, 18 },
        { "signed, not converted", 10.0, 0.5, 1.0, false, 0, 10 },
        { "converted value rounds half away from zero", 10.25, 0.5, 1.0, true, 0, 19 },
        { "signed negative", -3.7, 1, 0, false, 0, static_cast<std::uint32_t>(-3) },
        { "signed, other type number", -3.7, 1, 0, false, 4, static_cast<std::uint32_t>(-3) },
        { "unsigned truncates", 7.9, 1, 0, false, 1, 7 },
        { "unsigned type 5", 4000000000.0, 1, 0, false, 5, 4000000000u },
        { "float pattern", 1.0, 1, 0, false, 2, 0x3F800000u },
        { "double pattern, low half", 1.0, 1, 0, false, 3, 0 },
        { "double pattern of 0.1, low half", 0.1, 1, 0, false, 3, 0x9999999Au },
        { "signed beyond range", 3e9, 1, 0, false, 0, 0x80000000u },
        { "signed NaN", std::numeric_limits<double>::quiet_NaN(), 1, 0, false, 0, 0x80000000u },
        { "float beyond range is infinity", huge, 1, 0, false, 2, 0x7F800000u },
        { "float below range is minus infinity", -huge, 1, 0, false, 2, 0xFF800000u },
        { "largest float stays finite", std::numeric_limits<float>::max(), 1, 0, false, 2, 0x7F7FFFFFu },
        { "float NaN", std::numeric_limits<double>::quiet_NaN(), 1, 0, false, 2, 0x7FC00000u },
        { "largest signed value", 2147483647.0, 1, 0, false, 0, 0x7FFFFFFFu },
        { "unsigned beyond 64 bits", huge, 1, 0, false, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PhysicalToRawBits(c.value, c.factor, c.offset, c.convert, c.type), c.expected);
    }
}

} // namespace
} // namespace editor
