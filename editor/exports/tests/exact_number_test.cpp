// The numbers of export files: each reads back as the double it was written from.
#include "editor/exports/exact_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace editor {
namespace {

TEST(ExactNumber, EveryValueReadsBackAsItself)
{
    const struct
    {
        const char* name;
        double value;
        const char* text;
    } cases[] = {
        { "a factor of eleven digits", 0.0048828125, "0.0048828125" },
        { "a whole number", 1.0, "1" },
        { "a large whole number", 1234567.0, "1234567" },
        { "negative zero", -0.0, "-0" },
        { "a tenth", 0.1, "0.1" },
        { "seventeen digits", 0.1 + 0.2, "0.30000000000000004" },
        { "a large exponent", 1e300, "1e+300" },
        { "a small exponent", -2.5e-9, "-2.5e-09" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExactNumberText(c.value), c.text);
        EXPECT_EQ(std::strtod(ExactNumberText(c.value).c_str(), nullptr), c.value);
    }
    EXPECT_EQ(ExactNumberText(std::numeric_limits<double>::infinity()), "inf");
}

} // namespace
} // namespace editor
