// Axis tick layout: steps, counts, first ticks, decimals, labels, label stride and iteration.
#include "vork/axis/axis_tick_gen.h"

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace vork;
using vork::gui::wx::AxisTickGen;
using vork::gui::wx::AxisTickGenMetrics;
using vork::gui::wx::TextExtent;

// Checks the tick layout against worked-out numbers, from the raw steps and counts through label
// texts to the stride that keeps labels apart. One row here is a full set of expected results for
// a range and length, run by the parameterised test below. The later tests look at single rules,
// and those that need label sizes use a fake measurer with a fixed character width, so results do
// not depend on fonts. Most set up an axis in one call and then read the layout from it.
struct LayoutCase
{
    const char* name;
    double start, end;
    int length;
    bool time, log;
    double majorStep;
    int subdivisions;
    double minorStep;
    int tickCount;
    int firstMajor;
    int decimals;
    double firstTick;
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class AxisLayout : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(AxisLayout, MatchesExpectedSteps)
{
    const LayoutCase& c = GetParam();
    AxisTickGen gen;
    gen.setup(c.start, c.end, c.length, nullptr, c.time, true, c.log);
    EXPECT_DOUBLE_EQ(gen.majorStep(), c.majorStep);
    EXPECT_EQ(gen.subdivisions(), c.subdivisions);
    EXPECT_DOUBLE_EQ(gen.minorStep(), c.minorStep);
    EXPECT_EQ(gen.tickCount(), c.tickCount);
    EXPECT_EQ(gen.firstMajorIndex(), c.firstMajor);
    EXPECT_EQ(gen.decimals(), c.decimals);
    EXPECT_EQ(gen.labelStride(), 1); // nothing measured: every major tick is labelled
    // majors sit on multiples of the major step and no tick lies outside the range
    if (!c.log) {
        // Linear axes only: a logarithmic layout also has ticks below and above the range.
        EXPECT_NEAR(gen.firstTick(), c.firstTick, 1e-12);
        for (int i = gen.firstMajorIndex(); i < gen.tickCount(); i += gen.subdivisions()) {
            const double q = gen.value(i) / gen.majorStep();
            EXPECT_NEAR(q, std::round(q), 1e-9) << "tick " << i;
        }
        EXPECT_GE(gen.value(0), c.start - 1e-9);
        EXPECT_LE(gen.value(gen.tickCount() - 1), c.end + 1e-9);
    }
}

// In start_between_minors, 400 pixels at the default spacing of 40 allow 10 majors, so the step is
// 0.1 and the minor step 0.025. The first multiple at or after 0.52 is 0.525, 3 minor steps before
// the major at 0.6, and 40 ticks fit up to 1.52.
INSTANTIATE_TEST_SUITE_P(Cases, AxisLayout,
    ::testing::Values(
        // name, start, end, length, time, log, major, sub, minor, ticks, firstMajor, decimals, firstTick
        LayoutCase { "unit_on_400", 0, 1, 400, false, false, 0.1, 4, 0.025, 41, 0, 1, 0 },
        LayoutCase { "seven_on_100", 0, 7, 100, false, false, 5, 5, 1, 8, 0, 0, 0 },
        LayoutCase { "hundred_on_400", 0, 100, 400, false, false, 10, 4, 2.5, 41, 0, 0, 0 },
        LayoutCase { "hour_time_on_600", 0, 3600, 600, true, false, 300, 5, 60, 61, 0, 0, 0 },
        LayoutCase { "two_hours_time_on_600", 0, 7200, 600, true, false, 600, 4, 150, 49, 0, 0, 0 },
        LayoutCase { "short_time_uses_number_steps", 0, 300, 600, true, false, 50, 5, 10, 31, 0, 0, 0 },
        LayoutCase { "late_start_time_steps", 3600, 3660, 600, true, false, 6, 4, 1.5, 41, 0, 0, 3600 },
        LayoutCase { "time_step_with_a_half", 3600, 3615, 600, true, false, 1.5, 5, 0.3, 51, 0, 1, 3600 },
        LayoutCase { "offset_start", 1.25, 3.25, 80, false, false, 1, 4, 0.25, 9, 3, 0, 1.25 },
        LayoutCase { "start_between_minors", 0.52, 1.52, 400, false, false, 0.1, 4, 0.025, 40, 3, 1, 0.525 },
        LayoutCase { "negative_start", -1.3, 5, 400, false, false, 0.5, 5, 0.1, 64, 3, 1, -1.3 },
        LayoutCase { "log_three_decades", 1, 1000, 400, false, true, 10, 10, 1, 51, 10, 0, 0 },
        LayoutCase { "log_below_one", 0.01, 10, 400, false, true, 10, 10, 1, 51, 10, 2, 0 },
        LayoutCase { "log_less_than_a_decade", 1, 5, 400, false, true, 10, 10, 1, 21, 10, 0, 0 }),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(AxisTickGen, TidyStepForEachMantissaBand)
{
    // one major tick fits the length, so the raw step is the whole span
    struct Case
    {
        double span;
        bool time;
        double majorStep;
        int subdivisions;
    };
    // The spans lie on both sides of each band limit, and a limit itself belongs to the band above
    // it. The time spans are 1000 and more because the time steps apply from 600 on. 0.08 and 800
    // try other powers of ten.
    const Case cases[] = {
        { 1.49, false, 1, 4 },
        { 1.5, false, 2, 4 },
        { 2.49, false, 2, 4 },
        { 2.5, false, 5, 5 },
        { 7.49, false, 5, 5 },
        { 7.5, false, 10, 4 },
        { 9.9, false, 10, 4 },
        { 0.08, false, 0.1, 4 },
        { 800, false, 1000, 4 },
        { 1000, true, 1500, 5 },
        { 2249, true, 1500, 5 },
        { 2250, true, 3000, 5 },
        { 4999, true, 3000, 5 },
        { 5000, true, 6000, 4 },
        { 7499, true, 6000, 4 },
        { 7500, true, 9000, 6 },
        { 9999, true, 9000, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "span " << c.span << (c.time ? " time" : ""));
        AxisTickGen gen;
        gen.setMinMajorSpacing(40);
        gen.setMinTimeMajorSpacing(60);
        // The length equals the spacing that applies, 60 for time and 40 otherwise.
        gen.setup(0, c.span, c.time ? 60 : 40, nullptr, c.time, true, false);
        EXPECT_DOUBLE_EQ(gen.majorStep(), c.majorStep);
        EXPECT_EQ(gen.subdivisions(), c.subdivisions);
        EXPECT_DOUBLE_EQ(gen.minorStep(), c.majorStep / c.subdivisions);
        // This is 0 where the tidy step is longer than the span, as with 1.5 and step 2.
        EXPECT_EQ(gen.majorCount(), static_cast<int>(c.span / c.majorStep));
        // The range starts at 0, so the second major is one step. That index may be past the last
        // tick; value still computes it.
        EXPECT_DOUBLE_EQ(gen.value(gen.firstMajorIndex() + gen.subdivisions()), c.majorStep);
    }
}

TEST(AxisTickGen, LogarithmicTicksFillEachDecadeLinearly)
{
    AxisTickGen gen;
    gen.setup(1, 1000, 300, nullptr, false, true, true);
    EXPECT_DOUBLE_EQ(gen.value(10), 1);
    // The decade from 1 to 10 is cut into ten equal parts of 0.9.
    EXPECT_DOUBLE_EQ(gen.value(11), 1.9);
    EXPECT_DOUBLE_EQ(gen.value(12), 2.8);
    EXPECT_DOUBLE_EQ(gen.value(19), 9.1);
    EXPECT_DOUBLE_EQ(gen.value(20), 10);
    EXPECT_DOUBLE_EQ(gen.value(30), 100);
    EXPECT_DOUBLE_EQ(gen.value(40), 1000);
    EXPECT_EQ(gen.position(10), 0);
    // Three decades share 300 pixels, so each takes 100.
    EXPECT_EQ(gen.position(20), 100);
    EXPECT_EQ(gen.position(30), 200);
    EXPECT_EQ(gen.position(40), 300);
    std::vector<double> majors;
    // The limit on the value drops the spare major at 10000, which the layout holds past the end
    // of the axis.
    for (int i = 0; i < gen.tickCount(); ++i)
        if (!gen.isMinor(i) && gen.value(i) <= 1000)
            majors.push_back(gen.value(i));
    EXPECT_EQ(majors, (std::vector<double> { 1, 10, 100, 1000 }));
    // the iteration starts at the first major tick
    bool minor = true, labelled = false;
    int pos = -1;
    // Ticks 0 to 9 are passed over, so the first call already returns the major tick at value 1.
    ASSERT_TRUE(gen.nextTick(minor, labelled, pos));
    EXPECT_FALSE(minor);
    EXPECT_EQ(pos, 0);
    String text;
    gen.lastLabel(text);
    EXPECT_EQ(text, "1");
    EXPECT_EQ(gen.zeroPosition(), -1);
}

TEST(AxisTickGen, RangeWithoutWidthGivesNoTicks)
{
    struct Case
    {
        const char* name;
        double start, end;
        bool log;
    };
    for (const Case& c : { Case { "zero_span", 2, 2, false }, Case { "negative_span", 5, 1, false },
             Case { "log_through_zero", 0, 10, true }, Case { "log_negative", -10, 10, true } }) {
        SCOPED_TRACE(c.name);
        AxisTickGen gen;
        // A valid layout comes first, so the zeros below must come from clearing it and not from a
        // fresh object.
        gen.setup(0, 1, 400, nullptr, false, true, false);
        ASSERT_GT(gen.tickCount(), 0);
        gen.setup(c.start, c.end, 400, nullptr, false, true, c.log);
        EXPECT_EQ(gen.tickCount(), 0);
        EXPECT_EQ(gen.majorCount(), 0);
        EXPECT_EQ(gen.labelStride(), 1);
        EXPECT_EQ(gen.position(0), 0);
        bool minor, labelled;
        int pos;
        EXPECT_FALSE(gen.nextTick(minor, labelled, pos));
        // Filled beforehand to show that longestLabel empties its output even without ticks.
        String longest = "x";
        gen.longestLabel(longest);
        EXPECT_TRUE(longest.empty());
    }
}

TEST(AxisTickGen, LengthZeroKeepsTheLayout)
{
    AxisTickGen gen;
    gen.setup(0, 1, 400, nullptr, false, true, false);
    gen.setup(0, 100, 0, nullptr, false, true, false);
    // Still the ticks of 0 to 1 on 400 pixels; 0 to 100 would have a major step of 10.
    EXPECT_EQ(gen.tickCount(), 41);
    EXPECT_DOUBLE_EQ(gen.majorStep(), 0.1);
    EXPECT_EQ(gen.zeroPosition(), 0);
}

/// An axis whose label decimals come from the major step, to check label texts.
AxisTickGen withDecimals(bool time, int decimals)
{
    AxisTickGen gen;
    // steps 1 (no decimals) or 0.5 (one decimal)
    gen.setup(0, decimals == 0 ? 10 : 3, 400, nullptr, time, true, false);
    // Ten majors fit, so 0 to 10 gives step 1, and 0 to 3 gives a raw 0.3 that becomes 0.5. A
    // fatal assertion is not possible here because the function returns a value.
    EXPECT_EQ(gen.decimals(), decimals);
    return gen;
}

TEST(AxisTickGen, LabelTexts)
{
    struct Case
    {
        const char* name;
        bool time;
        int decimals;
        double value;
        const char* text;
    };
    // For 3725.5 one hour is taken off, leaving 125.5: 2 minutes, padded to 02 because hours
    // precede them, and 5.5 seconds, padded to 05.5. Without hours the minutes stay unpadded.
    const Case cases[] = {
        { "hours_minutes_seconds", true, 1, 3725.5, "1h02:05.5" },
        { "hours_whole_seconds", true, 0, 3725, "1h02:05" },
        { "minutes_unpadded", true, 0, 125, "2:05" },
        { "one_minute", true, 0, 65, "1:05" },
        { "ten_seconds_or_more", true, 0, 75, "1:15" },
        { "exactly_an_hour_has_no_hours", true, 0, 3600, "60:00" },
        { "rounding_carries_into_minutes", true, 0, 299.9999999, "5:00" },
        { "seconds_only", true, 1, 4.5, "0:04.5" },
        { "negative_time", true, 0, -30, "-0:30" },
        { "general_number", false, 0, 0.30000000000000004, "0.3" },
        { "general_integer", false, 0, 250, "250" },
        { "general_negative_zero", false, 0, -0.0, "0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the time setting and the decimals of this axis matter; formatValue accepts values
        // outside its range.
        AxisTickGen gen = withDecimals(c.time, c.decimals);
        EXPECT_EQ(gen.formatValue(c.value), c.text);
    }
}

TEST(AxisTickGen, FixedDecimalsFromTheTickValues)
{
    AxisTickGen gen;
    // Must come before setup, because the decimals are worked out during the layout.
    gen.setFixedDecimals(true);
    gen.setup(0, 1, 400, nullptr, false, true, false); // majors 0, 0.1 ... 1
    EXPECT_EQ(gen.decimals(), 1);
    // Needs two digits where the axis shows one, so the text is empty.
    EXPECT_EQ(gen.formatValue(0.25), "");
    EXPECT_EQ(gen.formatValue(0.5), "0.5");
    EXPECT_EQ(gen.formatValue(1), "1.0");
    String text;
    // Four minor steps of 0.025 make the first major after 0.
    gen.label(4, text); // 0.1
    EXPECT_EQ(text, "0.1");

    gen.setup(0, 10, 400, nullptr, false, true, false); // majors 0 ... 10
    EXPECT_EQ(gen.decimals(), 0);
    EXPECT_EQ(gen.formatValue(3), "3");
    EXPECT_EQ(gen.formatValue(2.5), "");

    gen.setup(0, 2, 160, nullptr, false, true, false); // majors 0, 0.5, 1, 1.5, 2
    EXPECT_DOUBLE_EQ(gen.majorStep(), 0.5);
    // The tick at 0 is ignored, 0.5 and 1.5 need one digit, 1 and 2 need none. The least count, 0,
    // occurs just twice, so the rule takes one digit more than it.
    EXPECT_EQ(gen.decimals(), 1);
}

/// Every character is `charWidth` wide and 12 high; counts the measurement brackets.
class FakeMetrics : public AxisTickGenMetrics
{
public:
    explicit FakeMetrics(int charWidth)
        : charWidth_(charWidth)
    {
    }
    void beginMeasure() override { ++begins; }
    void endMeasure() override { ++ends; }
    TextExtent textExtent(const String& text) override
    {
        // Throws before counting, in the middle of an open series.
        if (throwOnMeasure)
            throw std::runtime_error("measure");
        ++measured;
        return { static_cast<int>(text.length()) * charWidth_, 12 };
    }
    int begins = 0, ends = 0, measured = 0;
    bool throwOnMeasure = false;

private:
    int charWidth_;
};

TEST(AxisTickGen, LabelStrideAvoidsOverlap)
{
    struct Case
    {
        const char* name;
        int charWidth;
        bool horizontal;
        int stride;
    };
    // majors every 40 pixels, labels "0", "0.1" ... "1"
    for (const Case& c : { Case { "narrow_labels", 10, true, 1 }, Case { "wide_labels", 15, true, 2 },
             Case { "very_wide_labels", 40, true, 4 }, Case { "vertical_axis_uses_height", 40, false, 1 } }) {
        SCOPED_TRACE(c.name);
        auto metrics = std::make_shared<FakeMetrics>(c.charWidth);
        AxisTickGen gen;
        gen.setup(0, 1, 400, metrics, false, c.horizontal, false);
        // At 40 pixels a character, "0.3" is 120 wide. With stride 3 it runs from 120 to 240 and
        // the next label starts at 240, inside the 5-pixel gap. With stride 4, "0.4" ends at 280
        // and the next starts at 320. On the vertical axis 12 + 5 pixels fit into 40.
        EXPECT_EQ(gen.labelStride(), c.stride);
        // One series covers all labels, however many strides are tried.
        EXPECT_EQ(metrics->begins, 1);
        EXPECT_EQ(metrics->ends, 1);
        EXPECT_TRUE(gen.isLabelled(gen.firstMajorIndex()));
        int labelled = 0;
        for (int i = 0; i < gen.tickCount(); ++i)
            labelled += gen.isLabelled(i);
        // The majors have the indexes 0 to 10; stride 4 labels 0, 4 and 8, which is 10 / 4 + 1 =
        // 3.
        EXPECT_EQ(labelled, (10 / c.stride) + 1);
    }
}

// With one major tick nothing can overlap: it keeps its label. When no two
// labels fit anywhere, only the first major tick is labelled.
TEST(AxisTickGen, LabelStrideOfFewOrCrowdedLabels)
{
    struct Case
    {
        const char* name;
        double start, end;
        int length;
        int charWidth;
        int majors;
        int stride;
        int labelled;
    };
    // A length of 1 is shorter than the spacing, so one major step covers about the whole range.
    // Both short ranges contain the single major 0.5, in one case as tick 2 of 5 and in the other
    // as the last tick. In the third case each label is wider than the axis, so the stride becomes
    // the number of majors.
    for (const Case& c : { Case { "one_major_tick_in_the_middle", 0.45, 0.55, 1, 10, 1, 1, 1 },
             Case { "one_major_tick_at_the_end", 0.05, 0.55, 1, 10, 1, 1, 1 },
             Case { "no_two_labels_fit", 0, 1, 400, 1000, 11, 11, 1 } }) {
        SCOPED_TRACE(c.name);
        auto metrics = std::make_shared<FakeMetrics>(c.charWidth);
        AxisTickGen gen;
        gen.setup(c.start, c.end, c.length, metrics, false, true, false);
        int majors = 0;
        int labelled = 0;
        for (int i = 0; i < gen.tickCount(); ++i) {
            majors += !gen.isMinor(i);
            labelled += gen.isLabelled(i);
        }
        EXPECT_EQ(majors, c.majors);
        EXPECT_EQ(gen.labelStride(), c.stride);
        EXPECT_EQ(labelled, c.labelled);
        EXPECT_TRUE(gen.isLabelled(gen.firstMajorIndex()));
    }
}

TEST(AxisTickGen, SwappedLabelsMeasureTheOtherSide)
{
    auto metrics = std::make_shared<FakeMetrics>(40);
    AxisTickGen gen;
    // Set before setup, which measures the labels. On a horizontal axis swap selects the height;
    // by width these labels would need stride 4.
    gen.setSwap(true);
    gen.setup(0, 1, 400, metrics, false, true, false);
    EXPECT_EQ(gen.labelStride(), 1); // heights of 12 fit every 40 pixels
}

TEST(AxisTickGen, MeasurementEndsWhenMeasuringThrows)
{
    auto metrics = std::make_shared<FakeMetrics>(10);
    metrics->throwOnMeasure = true;
    AxisTickGen gen;
    EXPECT_THROW(gen.setup(0, 1, 400, metrics, false, true, false), std::runtime_error);
    EXPECT_EQ(metrics->begins, 1);
    // The series is closed although the exception left setup on the very first label.
    EXPECT_EQ(metrics->ends, 1);
}

TEST(AxisTickGen, IterationCoversEveryTick)
{
    AxisTickGen gen;
    gen.setup(0, 1, 400, std::make_shared<FakeMetrics>(15), false, true, false);
    bool minor = false, labelled = false;
    int pos = 0, count = 0, majors = 0, labels = 0, lastPos = -1;
    while (gen.nextTick(minor, labelled, pos)) {
        // Minor ticks are 10 pixels apart, so no two share a position.
        EXPECT_GT(pos, lastPos);
        lastPos = pos;
        ++count;
        majors += !minor;
        labels += labelled;
        EXPECT_EQ(gen.tickInfo(count - 1).position, pos);
    }
    EXPECT_EQ(count, 41);
    EXPECT_EQ(majors, 11);
    // Labels up to 45 pixels wide need stride 2, which leaves majors 0, 2, 4, 6, 8 and 10.
    EXPECT_EQ(labels, 6);
    EXPECT_EQ(lastPos, 400);
    String text;
    // The call that returned false did not move on, so this is still the label of the final tick.
    gen.lastLabel(text);
    EXPECT_EQ(text, "1");
    gen.resetIteration();
    gen.lastLabel(text);
    // After a reset no tick counts as returned, until the next call of nextTick.
    EXPECT_TRUE(text.empty());
    ASSERT_TRUE(gen.nextTick(minor, labelled, pos));
    EXPECT_EQ(pos, 0);
    EXPECT_TRUE(labelled);
}

TEST(AxisTickGen, LongestLabelAndZeroPosition)
{
    AxisTickGen gen;
    gen.setup(-1, 3, 400, nullptr, false, true, false);
    // Zero lies one unit into a span of four, a quarter of 400 pixels.
    EXPECT_EQ(gen.zeroPosition(), 100);
    String longest;
    gen.longestLabel(longest);
    // The major step is 0.5, and the minus sign makes this label longer than "0.5" or "2.5".
    EXPECT_EQ(longest, "-0.5");
    gen.setup(0, 7200, 600, nullptr, true, true, false);
    gen.longestLabel(longest);
    // Majors are 600 seconds apart. 3600 still reads 60:00, so 4200 is the first with an hour
    // part; later labels of the same length do not replace it.
    EXPECT_EQ(longest, "1h10:00");
}

} // namespace
