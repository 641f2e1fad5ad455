// Duration breakdown and texts, lap and time formatters, written out by hand.
#include "trelliq/logdata/formatters.h"
#include "trelliq/logdata/log_time_span.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using vork::Number;

// Each unit boundary is tried exactly and one microsecond short of a day, so a wrong divisor or a
// carry in the wrong place shows up in a single field.
TEST(LogTimeSpan, Breakdown)
{
    struct Case
    {
        const char* name;
        std::int64_t t;
        bool negative;
        std::uint32_t d, h, m, s, ms, us;
    };
    // The third value is the sum 86400000000 + 3600000000 + 60000000 + 1000000 + 1000 + 1, one of
    // each unit. The smallest 64-bit value has a magnitude of 2^63, which no signed 64-bit integer
    // holds, so the split cannot simply negate it first.
    const Case cases[] = {
        { "zero", 0, false, 0, 0, 0, 0, 0, 0 },
        { "minus one", -1, true, 0, 0, 0, 0, 0, 1 },
        { "one of each", 90061001001, false, 1, 1, 1, 1, 1, 1 },
        { "end of a day", 86399999999, false, 0, 23, 59, 59, 999, 999 },
        { "exactly a day", 86400000000, false, 1, 0, 0, 0, 0, 0 },
        { "exactly an hour", 3600000000, false, 0, 1, 0, 0, 0, 0 },
        { "exactly a minute", 60000000, false, 0, 0, 1, 0, 0, 0 },
        { "exactly a second", 1000000, false, 0, 0, 0, 1, 0, 0 },
        { "exactly a millisecond", 1000, false, 0, 0, 0, 0, 1, 0 },
        { "most negative", std::numeric_limits<std::int64_t>::min(), true, 106751991, 4, 0, 54, 775, 808 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LogTimeSpan span(c.t);
        EXPECT_EQ(span.negative, c.negative);
        EXPECT_EQ(span.days, c.d);
        EXPECT_EQ(span.hours, c.h);
        EXPECT_EQ(span.minutes, c.m);
        EXPECT_EQ(span.seconds, c.s);
        EXPECT_EQ(span.milliseconds, c.ms);
        EXPECT_EQ(span.microseconds, c.us);
    }
    // A span built without a time must read as zero too, not as unset memory.
    const LogTimeSpan none;
    EXPECT_FALSE(none.negative);
    EXPECT_EQ(none.days, 0u);
}

TEST(Formatters, DurationTexts)
{
    struct Case
    {
        const char* name;
        std::int64_t us;
        int decimals;
        const char* text;
    };
    // With -1 decimals the text takes as few digits as show the value exactly, but at least three:
    // 2000 gives .002, 1500 gives .0015 and 1551 needs all six. A request above six is held to
    // six. Surplus digits are cut, not rounded, so 1999999 with two decimals stays at 01.99 and
    // never becomes 02.00.
    const Case cases[] = {
        { "days and hours", (((1LL * 24 + 2) * 60 + 3) * 60 + 4) * 1000000 + 500000, 3, "1d2:03:04.500" },
        { "no days or hours", (3 * 60 + 4) * 1000000LL, 0, "03:04" },
        { "auto: whole milliseconds", 2000, -1, "00:00.002" },
        { "auto: 1500", 1500, -1, "00:00.0015" },
        { "auto: 1550", 1550, -1, "00:00.00155" },
        { "auto: 1551", 1551, -1, "00:00.001551" },
        { "more than six", 1551, 9, "00:00.001551" },
        { "cut after two", 1999999, 2, "00:01.99" },
        { "negative", -1000, 3, "-00:00.001" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vork::String text;
        zdm::formatDuration(c.us, text, c.decimals);
        EXPECT_EQ(text, vork::String(c.text));
    }
}

TEST(Formatters, TimeFormatter)
{
    struct Case
    {
        double seconds;
        const char* text;
    };
    // Hours appear only when there are some, and without a leading zero: 3725.25 s is 1 h, 2 min
    // and 5.25 s. Three decimals are shown even for 0.
    const Case cases[]
        = { { 83.5, "01:23.500" }, { 3725.25, "1:02:05.250" }, { -0.001, "-00:00.001" }, { 0, "00:00.000" } };
    const zdm::TimeFormatter f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(f.format(Number::fromDouble(c.seconds)), vork::String(c.text));
    }
}

TEST(Formatters, LapFormatter)
{
    struct Case
    {
        const char* name;
        Number value;
        const char* text;
    };
    // Zero is the out lap and -1 the unknown one. Fractions are dropped towards zero before that
    // choice, so -0.5 becomes 0 and reads as the out lap, not as unknown. A wide integer keeps its
    // low 32 bits: 0x100000003 gives 3.
    const Case cases[] = {
        { "out lap", Number::fromSigned(0), "Out Lap" },
        { "unknown", Number::fromSigned(-1), "Lap ?" },
        { "lap 12", Number::fromSigned(12), "Lap 12" },
        { "double truncated", Number::fromDouble(2.9), "Lap 2" },
        { "float", Number::fromFloat(-0.5f), "Out Lap" },
        { "low 32 bits", Number::fromUnsigned(0x100000003ull), "Lap 3" },
    };
    const zdm::LapFormatter f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.format(c.value), vork::String(c.text));
    }
}

} // namespace
