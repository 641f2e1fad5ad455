// Bar gauges and the bar tachometer: segments filled and cleared between values, clamping, scale
// settings, the marker and centre modes, the tacho's segment count, its flashing, its halved
// segments, and golden frames.
#include "gauge_fixture.h"

#include "displaysim/bar_gauges.h"
#include "displaysim/graphics.h"
#include "displaysim/screen_mgr.h"
#include "displaysim/singletons.h"

namespace {

using namespace displaysim;
using dstest::gauge;
using dstest::GaugeTest;
using dstest::TagList;

// The colours differ from one another, so a single pixel read tells which part of a gauge drew it.
// kScreen is 0, which lets an exclusive-or drawing over bare screen show its own operand.
constexpr std::uint16_t kLine = 0xFFFF;
constexpr std::uint16_t kBack = 0x2104;
constexpr std::uint16_t kFill = 0x07E0;
constexpr std::uint16_t kWarn = 0xF800;
constexpr std::uint16_t kLow = 0x001F;
constexpr std::uint16_t kScreen = 0x0000;

// Builds the tags that the bars and tachos here share. The limits go in as minimum, maximum, then
// step, and the reader takes tags in order, so a tag appended to the returned list later has the
// last word: the centre bar appends a second 1005 for just that reason.
TagList barAt(int x, int y, int w, int h, double minimum, double maximum, double step)
{
    return TagList()
        .u16(1022, static_cast<std::uint16_t>(x))
        .u16(1023, static_cast<std::uint16_t>(y))
        .u16(1020, static_cast<std::uint16_t>(w))
        .u16(1021, static_cast<std::uint16_t>(h))
        .f64(1005, minimum)
        .f64(1006, maximum)
        .f64(1035, step)
        .u16(1032, kLine)
        .u16(1033, kBack)
        .u16(1034, kFill);
}

// Adds ready-made tachos to the gauge fixture, plus two readers that turn pixels back into
// something comparable: the columns a label inks, and one letter for the colour of each segment.
class BarTest : public GaugeTest
{
protected:
    /// A ten-segment tacho at (50, 100), 700 x 200, over 0..100: low colour up to 20, warning from 70.
    static TagList zonedTacho()
    {
        // With steps of 10 the low zone covers segments 0 and 1 and the warning zone starts at
        // segment 7, so a full scale reads LLFFFFFWWW. Tags 6013 and 1045 switch on and place the
        // warning zone here; on a straight bar the same tag 6013 makes a centre bar instead.
        return barAt(50, 100, 700, 200, 0, 100, 10)
            .u8(6049, 1)
            .u16(1036, 0)
            .u16(1061, kWarn)
            .u8(6013, 1)
            .f64(1045, 70)
            .u8(6036, 1)
            .f64(12004, 20)
            .u16(1060, kLow);
    }
    // A colour used by no other part of these gauges, so labelInk can count its pixels without
    // catching outline or segments.
    static constexpr std::uint16_t kLabel = 0xFFE0;
    /// A ten-segment tacho at (50, 100), 700 x 200, from `minimum` to `maximum`, labelled every fifth
    /// tick in the built-in font: booted at the minimum, the tacho.
    const BarTacho& bootLabelledTacho(double minimum, double maximum)
    {
        // The builder captures the limits by copy. One input is made, and the gauge reads it
        // through its input list.
        bootGauges(
            [=](std::uint32_t) {
                // A tenth of the range is the step, so there are ten segments whatever the limits:
                // 1000 to 2000 gives steps of 100. With 1036 at 5 the labelled ticks are 0, 5 and
                // 10.
                const TagList tags = barAt(50, 100, 700, 200, minimum, maximum, (maximum - minimum) / 10)
                                         .u16(1036, 5)
                                         .u32(1075, 1)
                                         .u16(1043, kLabel);
                return std::vector { gauge(5, tags, { { 0 } }) };
            },
            1, kScreen);
        // The minimum lights no segment, so the drawn scale stands alone with its labels.
        push(0, minimum);
        return gaugeAt<BarTacho>(0);
    }
    /// The first and last column the label under tick i inks (right -1 when none).
    std::pair<int, int> labelInk(const BarTacho& tacho, int i)
    {
        // Tick i is the boundary at the left of segment i, so segX needs an entry for the tick
        // after the last segment too.
        const int xi = tacho.segX()[std::size_t(i)];
        // A label hangs below the segment that ends at its tick, segment i - 1. Tick 0 has no
        // segment to its left and uses segment 0. The search starts 7 rows under that bottom edge
        // and covers 14 rows, the height of the built-in font.
        const int top = tacho.segBottom()[std::size_t(i == 0 ? 0 : i - 1)] + 7;
        // Start values that any inked pixel replaces: left beyond the last column, right before
        // the first. A right still at -1 tells the caller that nothing was drawn.
        int left = kDisplayWidth, right = -1;
        // The window reaches 40 columns to either side of the tick, cut off at the display's edges
        // so that no pixel outside it is read. Four digits of 8 pixels, centred, need 16 to a
        // side.
        for (int y = top; y < top + 14; ++y)
            for (int x = std::max(0, xi - 40); x < std::min(kDisplayWidth, xi + 40); ++x)
                if (pixel(x, y) == kLabel) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return { left, right };
    }
    /// Each segment's middle colour along y = 200: L(ow), F(ill), W(arning), . (background).
    std::string segmentColours(const BarTacho& tacho)
    {
        // Works for the tachos at (50, 100) with a height of 200, where y = 200 is halfway down. A
        // colour that is none of the four, such as the outline's, comes out as a question mark and
        // fails the comparison.
        std::string s;
        for (int i = 0; i < tacho.segmentCount(); ++i) {
            // segX holds one boundary more than there are segments, so i + 1 is valid for the last
            // segment as well.
            const int middle = (tacho.segX()[std::size_t(i)] + tacho.segX()[std::size_t(i) + 1]) / 2;
            const std::uint16_t p = pixel(middle, 200);
            s += p == kLow ? 'L' : p == kFill ? 'F' : p == kWarn ? 'W' : p == kBack ? '.' : '?';
        }
        return s;
    }
};

// The middle pixel of segment i of a straight bar at (100, 100), 200 x 100 (horizontal) or
// 40 x 200 (vertical), over 0..100 in steps of 10.
struct StraightCase
{
    // One kind of straight bar with the functions that place the middle of segment i. They are
    // plain function pointers, so the lambdas given for them cannot capture anything.
    const char* name;
    std::uint16_t type;
    int w, h;
    int (*middleX)(int i);
    int (*middleY)(int i);
};

// Both bars are 200 pixels long with ten segments of 20. The vertical one grows upwards from y =
// 300, so segment 0 is centred on 290 and segment 9 on 110; the horizontal one grows from x = 100,
// with centres from 110 to 290.
const StraightCase kStraight[] = {
    { "vertical", 3, 40, 200, [](int) { return 120; }, [](int i) { return 300 - 20 * i - 10; } },
    { "horizontal", 4, 200, 40, [](int i) { return 100 + 20 * i + 10; }, [](int) { return 120; } },
};

// Steps one bar through a rise, a fall and both clamps without redrawing it from scratch, so
// segments left over from the value before would show up.
TEST_F(BarTest, RisingFillsAndFallingClearsTheSegmentsBetween)
{
    for (const StraightCase& c : kStraight) {
        SCOPED_TRACE(c.name);
        bootGauges(
            [&c](std::uint32_t) {
                return std::vector { gauge(c.type, barAt(100, 100, c.w, c.h, 0, 100, 10).u8(6049, 1), { { 0 } }) };
            },
            1, kScreen);
        const auto segment = [&](int i) { return pixel(c.middleX(i), c.middleY(i)); };
        // A segment lights once the value has passed its whole step: 35 / 10 gives three lit
        // segments, 0 to 2, and the half-covered segment 3 stays dark.
        push(0, 35);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(segment(i), i <= 2 ? kFill : kBack) << "segment " << i;
        // Falling from 35 to 12 has to clear segments 1 and 2 and leave segment 0 as it is.
        push(0, 12);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(segment(i), i == 0 ? kFill : kBack) << "segment " << i;
        // Far beyond the scale: the bar fills to its end and the value it keeps is the maximum,
        // not 1000.
        push(0, 1000);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(segment(i), kFill) << "segment " << i;
        EXPECT_EQ(gaugeAt<Bar>(0).lastValue(), 100.0) << "the value is clamped to the maximum";
        // Below the scale the value becomes the minimum, so the full bar empties in one update.
        push(0, -50);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(segment(i), kBack) << "segment " << i;
        EXPECT_EQ(gaugeAt<Bar>(0).lastValue(), 0.0);
        // Every round boots its own firmware. The framework has already called SetUp for the first
        // round and will call TearDown after the last, so the pair here runs in the reverse order
        // and leaves a fixture that is set up.
        TearDown();
        SetUp();
    }
}

// The limit loaded last keeps its value and the other one gives way by one step, so the range
// cannot become empty or reversed.
TEST_F(BarTest, ScaleLimitsKeepMinimumBelowMaximum)
{
    const struct {
        const char* name;
        // The order of these tags is the point of each row. In the third, step 2 and maximum 10
        // are followed by minimum 30, so the maximum moves to 30 + 2 = 32. In the last, the step
        // of 0 is not taken and the step in force is 1, which gives 4 and 5.
        TagList values;
        double minimum, maximum;
    } rows[] = {
        { "maximum at the minimum moves the minimum", TagList().f64(1035, 5).f64(1005, 20).f64(1006, 20), 15, 20 },
        { "maximum below the minimum", TagList().f64(1035, 5).f64(1005, 20).f64(1006, 10), 5, 10 },
        { "minimum above the maximum moves the maximum", TagList().f64(1035, 2).f64(1006, 10).f64(1005, 30), 30, 32 },
        { "a step of 0 is refused", TagList().f64(1035, 0).f64(1006, 1).f64(1005, 4), 4, 5 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // No inputs are made: the limits are settled while the record is read, before any value
        // arrives.
        bootGauges([&row](std::uint32_t) { return std::vector { gauge(3, row.values) }; }, 0);
        EXPECT_EQ(gaugeAt<Bar>(0).minimum(), row.minimum);
        EXPECT_EQ(gaugeAt<Bar>(0).maximum(), row.maximum);
        TearDown();
        SetUp();
    }
}

TEST_F(BarTest, GeometryOutsideTheDisplayIsIgnored)
{
    bootGauges(
        [](std::uint32_t) {
            // Position (700, 10) is accepted while the width and the height are both refused, each
            // on its own ground: 700 + 150 is too far right, and 5 is too low.
            return std::vector { gauge(4,
                TagList().u16(1022, 700).u16(1023, 10).u16(1020, 150).u16(1021, 5).u16(1034, kFill).u16(1033, kBack).u16(1032, kLine).f64(1006, 1)) };
        },
        0, kScreen);
    // Width 150 would reach past the display and height 5 is below 10: the bar keeps 10 x 10.
    EXPECT_EQ(pixel(700, 20), kLine);
    // The outline includes the far edge: a bar of 10 x 10 at (700, 10) inks columns 700 to 710 and
    // rows 10 to 20. The next two reads lie one pixel past that edge and find bare screen.
    EXPECT_EQ(pixel(710, 20), kLine);
    EXPECT_EQ(pixel(711, 15), kScreen);
    EXPECT_EQ(pixel(705, 21), kScreen);
}

TEST_F(BarTest, AMarkerMovesWithoutLeavingATrace)
{
    bootGauges(
        [](std::uint32_t) {
            // Tag 6012 turns the bar into a marker: one band at the value's place and no fill
            // below it.
            return std::vector { gauge(3, barAt(100, 100, 40, 200, 0, 100, 10).u8(6012, 1), { { 0 } }) };
        },
        1, kScreen);
    // A copy of the whole layer before the first value, so the end of the test can count each
    // pixel that differs from an untouched bar.
    const std::vector<std::uint16_t> empty(gfxLayer(0), gfxLayer(0) + kDisplayWidth * kDisplayHeight);
    push(0, 50);
    // The band 4 pixels high at y = 200 shows the fill colour over the empty bar.
    EXPECT_EQ(pixel(120, 199), kFill);
    // The band is put on with an exclusive-or of kFill ^ kBack. Over the background that gives the
    // fill colour; over bare screen, which is 0, it gives the operand itself. Drawing the band a
    // second time at the same place restores what was there.
    EXPECT_EQ(pixel(98, 199), kFill ^ kScreen ^ kBack) << "outside the bar the exclusive-or shows";
    const std::vector<std::uint16_t> once(gfxLayer(0), gfxLayer(0) + kDisplayWidth * kDisplayHeight);
    // Because a second drawing erases, a repeated value must be skipped altogether; drawing it
    // again would make the marker vanish.
    push(0, 50);
    EXPECT_TRUE(std::equal(once.begin(), once.end(), gfxLayer(0))) << "the same value draws nothing";
    // 80 of 100 lies 160 pixels above the bottom edge at 300, so the band moves to y = 140 and the
    // one at 200 must be taken off first.
    push(0, 80);
    EXPECT_EQ(pixel(120, 199), kBack) << "the old marker is gone";
    EXPECT_EQ(pixel(120, 141), kFill);
    // Both ends of the scale are visited before 30, since a marker cut differently there when
    // drawn and when erased would leave pixels behind.
    push(0, 0);
    push(0, 100);
    push(0, 30);
    // Only the marker at 30 differs from the empty bar.
    int differing = 0;
    for (int i = 0; i < kDisplayWidth * kDisplayHeight; ++i)
        differing += gfxLayer(0)[i] != empty[std::size_t(i)];
    // The operand is not 0, so every pixel under the band changes and the count is the band's
    // area: 5 rows of 47 columns, wider than the 40 of the bar.
    EXPECT_EQ(differing, 5 * 47);
}

// A marker stands at its value's place counted from the scale's minimum, on either kind of bar.
TEST_F(BarTest, AMarkerOnAScaleThatStartsAboveZero)
{
    // Holds a point inside the correct band and a second point where a wrong offset would place
    // it, so a marker at the wrong place fails twice.
    struct Row
    {
        const char* name;
        std::uint16_t type;
        int w, h;
        int x, y; // in the marker at 70 on 20..120, beside a segment line
        int elsewhereX, elsewhereY; // where 70 + 20 would put it
    };
    // The value 70 on 20 to 120 is 50 steps of value above the minimum, half of the 200 pixels: y
    // = 300 - 100 = 200, or x = 100 + 100 = 200. An offset of 90 would give 180 pixels, that is y
    // = 120 or x = 280. The reads sit one pixel before those places.
    const Row rows[] = {
        { "vertical", 3, 40, 200, 120, 199, 120, 119 },
        { "horizontal", 4, 200, 40, 199, 120, 279, 120 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bootGauges(
            [&row](std::uint32_t) {
                return std::vector { gauge(row.type, barAt(100, 100, row.w, row.h, 20, 120, 10).u8(6012, 1), { { 0 } }) };
            },
            1, kScreen);
        push(0, 70);
        EXPECT_EQ(pixel(row.x, row.y), kFill);
        EXPECT_EQ(pixel(row.elsewhereX, row.elsewhereY), kBack);
        TearDown();
        SetUp();
    }
}

// The centre lies halfway between the limits, whichever of them the record gives last.
TEST_F(BarTest, ACentreBarLightsBetweenTheCentreAndTheValue)
{
    // Runs the same values twice, because the centre depends on both limits and must be worked out
    // again whichever of them arrives last.
    for (const bool minimumLast : { false, true }) {
        SCOPED_TRACE(minimumLast ? "minimum given last" : "maximum given last");
        bootGauges(
            [minimumLast](std::uint32_t) {
                // barAt has put the minimum before the maximum already; the second tag 1005 below
                // repeats the same value merely to make the minimum the last one.
                TagList tags = barAt(100, 100, 200, 40, -50, 50, 10).u8(6013, 1);
                if (minimumLast)
                    tags.f64(1005, -50);
                return std::vector { gauge(4, tags, { { 0 } }) };
            },
            1, kScreen);
        const auto segment = [this](int i) { return pixel(100 + 20 * i + 10, 120); };
        // One character per segment, left to right. The centre 0 is the boundary between segments
        // 4 and 5.
        const auto lit = [&] {
            std::string s;
            for (int i = 0; i < 10; ++i)
                s += segment(i) == kFill ? '#' : segment(i) == kBack ? '.' : '?';
            return s;
        };
        // 25 is two and a half steps right of the centre: segments 5 and 6 light, and the half
        // step does not.
        push(0, 25);
        EXPECT_EQ(lit(), ".....##...");
        push(0, 45);
        EXPECT_EQ(lit(), ".....####.");
        // Crossing the centre has to clear the four segments on the right as well as light three
        // on the left, 2 to 4.
        push(0, -30);
        EXPECT_EQ(lit(), "..###.....");
        push(0, -10);
        EXPECT_EQ(lit(), "....#.....");
        // Back across the centre: segment 4 goes dark and one whole step of 15 lights segment 5.
        push(0, 15);
        EXPECT_EQ(lit(), ".....#....");
        TearDown();
        SetUp();
    }
}

// A count is halved as long as the half is still above 100. 1000 goes to 500, 250 and 125 and
// stops there, as 62 would be too few; 200 stays, since its half is exactly 100.
TEST_F(BarTest, ABarTachoHalvesItsSegmentsWhileMoreThanOneHundredWouldRemain)
{
    const struct {
        double range, step;
        int segments;
    } rows[] = { { 1000, 1, 125 }, { 100, 1, 100 }, { 8000, 250, 32 }, { 400, 2, 200 }, { 2000, 1, 125 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.range);
        bootGauges(
            [&row](std::uint32_t) { return std::vector { gauge(5, barAt(50, 100, 700, 200, 0, row.range, row.step)) }; }, 0);
        const auto& tacho = gaugeAt<BarTacho>(0);
        EXPECT_EQ(tacho.segmentCount(), row.segments);
        // The boundaries are the left edge of each segment and the right edge of the last, hence
        // one more than the segments.
        EXPECT_EQ(tacho.segX().size(), std::size_t(row.segments) + 1);
        EXPECT_EQ(tacho.segX().front(), 50);
        EXPECT_NEAR(tacho.segX().back(), 750, 1) << "the last boundary lands on the right edge";
        TearDown();
        SetUp();
    }
}

// After halving, a drawn segment stands for several steps of the set-up, so values must be divided
// by the drawn step and not by the one configured.
TEST_F(BarTest, AHalvedTachoMapsValuesOntoItsDrawnSegments)
{
    bootGauges(
        [](std::uint32_t) {
            return std::vector { gauge(5, barAt(50, 100, 700, 200, 0, 1000, 1).u8(6049, 1).u16(1036, 0), { { 0 } }) };
        },
        1, kScreen);
    const auto& tacho = gaugeAt<BarTacho>(0);
    ASSERT_EQ(tacho.segmentCount(), 125);
    // 1000 over 125 segments is 8 per segment, although the record asks for a step of 1.
    EXPECT_EQ(tacho.segmentStep(), 8.0);
    const auto litSegments = [&] {
        int n = 0;
        for (int i = 0; i < tacho.segmentCount(); ++i) {
            const int mid = (tacho.segX()[std::size_t(i)] + tacho.segX()[std::size_t(i) + 1]) / 2;
            n += pixel(mid, 200) == kFill;
        }
        return n;
    };
    // 500 / 8 = 62.5, so 62 whole segments are lit.
    push(0, 500);
    EXPECT_EQ(litSegments(), 62);
    push(0, 1000);
    EXPECT_EQ(litSegments(), 125) << "the top of the scale fills the last drawn segment and no further";
    // 996 / 8 = 124.5: the last segment goes dark again once the value no longer covers it
    // entirely.
    push(0, 996);
    EXPECT_EQ(litSegments(), 124);
    push(0, 0);
    EXPECT_EQ(litSegments(), 0);
}

TEST_F(BarTest, ATachoFlashesAboveItsFlashStart)
{
    bootGauges(
        [](std::uint32_t) {
            // Tags 6039 and 12006 switch the flashing on and set its start at 6000. No warning
            // zone is switched on, so the warning colour seen below comes from the flashing alone.
            return std::vector { gauge(5,
                barAt(50, 100, 700, 200, 0, 8000, 250).u8(6049, 1).u16(1036, 0).u16(1061, kWarn).u8(6039, 1).f64(12006, 6000),
                { { 0 } }) };
        },
        1, kScreen);
    const auto& tacho = gaugeAt<BarTacho>(0);
    const auto segment = [&](int i) {
        return pixel((tacho.segX()[std::size_t(i)] + tacho.segX()[std::size_t(i) + 1]) / 2, 200);
    };
    // 6500 / 250 = 26 lit segments, 0 to 25, and all of them take the warning colour. The third
    // argument is the time in milliseconds, and time 0 opens the first period.
    pushAt(0, 6500, 0);
    EXPECT_EQ(segment(0), kWarn) << "shown in the warning colour";
    EXPECT_EQ(segment(25), kWarn);
    EXPECT_EQ(segment(26), kBack);
    pushAt(0, 6500, 500);
    EXPECT_EQ(segment(0), kWarn) << "shown for the first 500 ms";
    // The bound is inclusive on the shown side: 500 ms after the start is still shown, 501 is
    // blank.
    pushAt(0, 6500, 501);
    EXPECT_EQ(segment(0), kBack) << "blanked in the second half of the period";
    pushAt(0, 6500, 1000);
    EXPECT_EQ(segment(0), kBack) << "blanked up to the end of the period";
    // At 1000 the old period still holds; 1001 is the first time past it and becomes the start of
    // a new one.
    pushAt(0, 6500, 1001);
    EXPECT_EQ(segment(0), kWarn) << "a new period starts shown";
    // Counted from 1001, 1501 is 500 ms into the period and shown, and 1502 is blank. A period
    // fixed to multiples of 1000 would already be blank at 1501.
    pushAt(0, 6500, 1501);
    EXPECT_EQ(segment(0), kWarn) << "the new period counts from its first value";
    pushAt(0, 6500, 1502);
    EXPECT_EQ(segment(0), kBack);
    // 3000 / 250 = 12 segments in the fill colour. The flashing state must not outlast the value
    // that caused it.
    pushAt(0, 3000, 1200);
    EXPECT_EQ(segment(0), kFill) << "below the flash start the normal colour";
    EXPECT_EQ(segment(11), kFill);
    EXPECT_EQ(segment(12), kBack);
}

// A tacho asked to flashes below its lower limit (down to nothing) or above its upper limit (down
// to the limit) in the second half of each period; unasked it stays.
TEST_F(BarTest, ATachoFlashesBelowItsLowerOrAboveItsUpperLimitWhenAsked)
{
    // Each row gives the colours in both halves of a period. At 15 and at 20 the lower limit
    // applies, so the limit itself counts as below. At 95 nine segments are lit, and the blank
    // half keeps the seven up to the upper limit of 70.
    const struct
    {
        const char* name;
        std::uint16_t tag;
        std::uint8_t on;
        double value;
        const char* firstHalf;
        const char* secondHalf;
    } rows[] = {
        { "below the lower limit, flashing", 6037, 1, 15, "L.........", ".........." },
        { "below the lower limit, steady", 6037, 0, 15, "L.........", "L........." },
        { "at the lower limit, flashing", 6037, 1, 20, "LL........", ".........." },
        { "above the upper limit, flashing", 6038, 1, 95, "LLFFFFFWW.", "LLFFFFF..." },
        { "above the upper limit, steady", 6038, 0, 95, "LLFFFFFWW.", "LLFFFFFWW." },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bootGauges(
            [&row](std::uint32_t) {
                // The flash tag goes after the zones, so the row's switch is the last tag read.
                return std::vector { gauge(5, zonedTacho().u8(row.tag, row.on), { { 0 } }) };
            },
            1, kScreen);
        const auto& tacho = gaugeAt<BarTacho>(0);
        const auto colours = [&] { return segmentColours(tacho); };
        pushAt(0, row.value, 0);
        EXPECT_EQ(colours(), row.firstHalf);
        // 600 ms after the first value lies in the second half of the period, which runs from 501
        // to 1000.
        pushAt(0, row.value, 600);
        EXPECT_EQ(colours(), row.secondHalf);
        TearDown();
        SetUp();
    }
}

// A segment's colour depends on its own place on the scale and not on the value: at 95 segments 0
// and 1 stay low-coloured while 7 and 8 show the warning. The values go up and down so that
// recoloured leftovers would be seen.
TEST_F(BarTest, TachoZonesColourTheSegments)
{
    bootGauges(
        [](std::uint32_t) {
            return std::vector { gauge(5, zonedTacho(), { { 0 } }) };
        },
        1, kScreen);
    const auto& tacho = gaugeAt<BarTacho>(0);
    const auto colours = [&] { return segmentColours(tacho); };
    push(0, 50);
    EXPECT_EQ(colours(), "LLFFF.....");
    push(0, 95);
    EXPECT_EQ(colours(), "LLFFFFFWW.");
    push(0, 15);
    EXPECT_EQ(colours(), "L.........");
    push(0, 100);
    EXPECT_EQ(colours(), "LLFFFFFWWW");
}

TEST_F(BarTest, TheOutlineOfATachoWithoutSeparatorsSurvivesItsEndSegments)
{
    bootGauges(
        [](std::uint32_t) {
            // Tag 6088 at 0 leaves the separators out, so nothing but the outline itself marks the
            // sides at x = 50 and x = 750.
            return std::vector { gauge(
                5, barAt(50, 100, 700, 200, 0, 100, 10).u8(6049, 1).u16(1036, 0).u8(6088, 0), { { 0 } }) };
        },
        1, kScreen);
    const auto& tacho = gaugeAt<BarTacho>(0);
    ASSERT_EQ(tacho.segmentCount(), 10);
    ASSERT_EQ(tacho.segX().back(), 750);
    const struct
    {
        double value;
        std::uint16_t inside;
    } rows[] = { { 100, kFill }, { 0, kBack } };
    // Filling to 100 paints the last segment up to the right side, and emptying to 0 clears the
    // first from the left side. The fill must start and stop one pixel inside, as the reads at 51
    // and 749 check.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        push(0, row.value);
        EXPECT_EQ(pixel(51, 200), row.inside);
        EXPECT_EQ(pixel(749, 200), row.inside);
        EXPECT_EQ(pixel(50, 200), kLine) << "left side";
        EXPECT_EQ(pixel(750, 200), kLine) << "right side";
    }
}

// Without separators, smoothing or a square start the tacho's outline steps with its segments: the
// bottom edge of each segment at its own bottom (the first one's on the gauge's last row), the top
// edge at the next segment's top.
TEST_F(BarTest, AStepOutlineFollowsTheSegmentsEdges)
{
    bootGauges(
        [](std::uint32_t) {
            const TagList tags = barAt(50, 100, 700, 200, 0, 100, 10).u16(1036, 0).u8(6088, 0);
            return std::vector { gauge(5, tags, { { 0 } }) };
        },
        1, kScreen);
    push(0, 0);
    const auto& tacho = gaugeAt<BarTacho>(0);
    const int n = tacho.segmentCount();
    ASSERT_EQ(n, 10);
    const auto X = [&](int j) { return int(tacho.segX()[std::size_t(j)]); };
    const auto B = [&](int j) { return int(tacho.segBottom()[std::size_t(j)]); };
    // Top edge of segment j: rows grow downwards, so the height is taken off the bottom. T(i + 1)
    // is asked for the last segment too, so the bottom and height tables need n + 1 entries, as
    // segX does.
    const auto T = [&](int j) { return B(j) - tacho.segHeight()[std::size_t(j)]; };
    // With equal tops the rise checks below would be passed over and prove nothing.
    ASSERT_NE(T(0), T(n - 1)) << "a rising outline";
    // The first segment's bottom edge is drawn on the gauge's last row, 299, and not at B(0), so
    // the loop leaves it out.
    EXPECT_EQ(pixel((X(0) + X(1)) / 2, 100 + 200 - 1), kLine);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const int middle = (X(i) + X(i + 1)) / 2;
        if (i > 0) {
            EXPECT_EQ(pixel(middle, B(i)), kLine) << "bottom edge";
        }
        EXPECT_EQ(pixel(middle, T(i + 1)), kLine) << "top edge";
        // A vertical piece exists where the next top is at least two rows higher; with less there
        // is no row between the two edges to read.
        if (T(i + 1) + 1 < T(i)) {
            EXPECT_EQ(pixel(X(i) - 1, (T(i) + T(i + 1)) / 2), kLine) << "rise to the next top";
        }
    }
}

// Without a font the tacho's labels are in the built-in 8 x 14 font, centred under their tick.
TEST_F(BarTest, LabelsWithoutAFontAreCentredUnderTheirTick)
{
    const BarTacho& tacho = bootLabelledTacho(0, 100);
    for (const int i : { 5, 10 }) { // "50" and "100"
        SCOPED_TRACE(i);
        const int xi = tacho.segX()[std::size_t(i)];
        // Half the label's width in 8-pixel letters: "100" is 24 wide and "50" is 16.
        const int half = i == 10 ? 12 : 8;
        const auto [left, right] = labelInk(tacho, i);
        ASSERT_GE(right, 0) << "a label";
        EXPECT_GE(left, xi - half);
        EXPECT_LT(right, xi + half);
        // Ink on both sides of the tick shows the label is centred and not merely within its box.
        EXPECT_LT(left, xi);
        EXPECT_GE(right, xi);
    }
}

// The labels count from the scale's minimum: 1000, 1500 and 2000 are four digits each.
TEST_F(BarTest, LabelsCountFromTheMinimum)
{
    // Counted from 0, the same ticks would read 0, 500 and 1000, and the first two would fail the
    // width check.
    const BarTacho& tacho = bootLabelledTacho(1000, 2000);
    for (const int i : { 0, 5, 10 }) {
        SCOPED_TRACE(i);
        const auto [left, right] = labelInk(tacho, i);
        ASSERT_GE(right, 0) << "a label";
        // More than three letters of 8 pixels and at most four: the ink is a little narrower than
        // the cells, so the width has a range and not one value.
        EXPECT_GT(right - left + 1, 3 * 8) << "four digits";
        EXPECT_LE(right - left + 1, 4 * 8);
    }
}

TEST_F(BarTest, GoldenBars)
{
    // Twelve bars share one frame, each style with and without its option. Input 0 feeds those on
    // 0 to 100, input 1 the two centre bars on -50 to 50.
    bootGauges(
        [](std::uint32_t) {
            return std::vector {
                gauge(1, barAt(40, 60, 120, 160, 0, 100, 10), { { 0 } }),
                gauge(1, barAt(200, 60, 120, 160, 0, 100, 10).u8(6088, 0), { { 0 } }),
                gauge(2, barAt(360, 60, 180, 120, 0, 100, 10), { { 0 } }),
                gauge(2, barAt(580, 60, 180, 120, 0, 100, 10).u8(6088, 0), { { 0 } }),
                gauge(3, barAt(40, 260, 50, 180, 0, 100, 10), { { 0 } }),
                gauge(3, barAt(120, 260, 50, 180, 0, 100, 10).u8(6088, 0).u8(6049, 1), { { 0 } }),
                gauge(3, barAt(200, 260, 50, 180, 0, 100, 10).u8(6012, 1), { { 0 } }),
                gauge(3, barAt(280, 260, 50, 180, -50, 50, 10).u8(6013, 1), { { 1 } }),
                gauge(4, barAt(360, 240, 400, 40, 0, 100, 10), { { 0 } }),
                gauge(4, barAt(360, 300, 400, 40, 0, 100, 10).u8(6088, 0), { { 0 } }),
                gauge(4, barAt(360, 360, 400, 40, -50, 50, 10).u8(6013, 1), { { 1 } }),
                gauge(4, barAt(360, 420, 400, 40, 0, 100, 10).u8(6012, 1), { { 0 } }),
            };
        },
        2, kScreen);
    // Neither 64 nor -27 is a multiple of the step of 10, so the frame also fixes how a part of a
    // step is drawn.
    push(0, 64);
    push(1, -27);
    EXPECT_EQ(dstest::compareWithGolden(settle(), "gauges_bars"), "");
}

// Without a font of its own a bar tacho labels its graticule in the built-in 8 x 14 letters,
// centred under each labelled tick.
TEST_F(BarTest, GoldenBarTachoWithBuiltInLabels)
{
    bootGauges(
        [](std::uint32_t) {
            // No font tag is given, which selects the built-in letters. A label at every fourth
            // tick of 250 stands at each 1000.
            return std::vector { gauge(5,
                barAt(40, 60, 720, 120, 0, 8000, 250).u8(6013, 1).f64(1045, 6500).u16(1036, 4).u32(1075, 1000)
                    .u16(1043, kLine),
                { { 0 } }) };
        },
        1, kScreen);
    push(0, 5100);
    EXPECT_EQ(dstest::compareWithGolden(settle(), "gauges_bar_tacho_builtin_labels"), "");
}

TEST_F(BarTest, GoldenBarTachos)
{
    bootGauges(
        [](std::uint32_t font) {
            // The three tachos differ in position, height and the options appended below;
            // everything else comes from here. The font handed to the builder is captured by copy.
            const auto tacho = [font](int y, int h) {
                return barAt(40, y, 720, h, 0, 8000, 250)
                    .u16(1061, kWarn)
                    .u8(6013, 1)
                    .f64(1045, 6500)
                    .u8(6036, 1)
                    .f64(12004, 1500)
                    .u16(1060, kLow)
                    .u16(1036, 4)
                    .u32(1075, 1000)
                    .u16(1043, kLine)
                    .u32(10012, font);
            };
            return std::vector {
                gauge(5, tacho(20, 150), { { 0 } }),
                gauge(5, tacho(180, 150).u8(6087, 1).u8(6088, 0), { { 0 } }),
                gauge(5, tacho(365, 100).u8(6049, 1), { { 0 } }),
            };
        },
        1, kScreen);
    // 7100 / 250 = 28.4, so 28 segments are lit, two of them past the warning start at 6500, which
    // is segment 26. All three zone colours therefore appear.
    push(0, 7100);
    EXPECT_EQ(dstest::compareWithGolden(settle(), "gauges_bar_tachos"), "");
}

} // namespace
