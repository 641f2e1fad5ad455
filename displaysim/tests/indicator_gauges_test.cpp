// Warning boxes, limiter lamps, bit boxes, the LED gauge, the light gauge and the key event gauge,
// with a golden frame.
#include "gauge_fixture.h"
#include "sample_setup.h"

#include "displaysim/event_mgr.h"
#include "displaysim/graphics.h"
#include "displaysim/indicator_gauges.h"
#include "displaysim/leds.h"
#include "displaysim/screen_mgr.h"
#include "displaysim/singletons.h"
#include "displaysim/value_gauges.h"

#include <cmath>

namespace {

using namespace displaysim;
using dstest::gauge;
using dstest::GaugeTest;
using dstest::TagList;

// The five colours differ from one another, so a pixel's colour alone tells which part of a gauge
// painted it, and counting pixels of one colour measures that part.
constexpr std::uint16_t kBorder = 0xFFFF;
constexpr std::uint16_t kOff = 0x0010;
constexpr std::uint16_t kOn = 0xF800;
constexpr std::uint16_t kText = 0xFFE0;
constexpr std::uint16_t kScreen = 0x0000;

// Returned by value, so a test can chain further tags onto it, as the boxes that take their colour
// from the value do with 6013.
TagList box(int x, int y, int w, int h)
{
    return TagList()
        .u16(1022, static_cast<std::uint16_t>(x))
        .u16(1023, static_cast<std::uint16_t>(y))
        .u16(1020, static_cast<std::uint16_t>(w))
        .u16(1021, static_cast<std::uint16_t>(h))
        .u16(1032, kBorder)
        .u16(1033, kOff)
        .u16(1034, kOn);
}

// Lamp i lights from 5000 + 500 * i, so four lamps switch at 5000, 5500, 6000 and 6500. Neighbours
// stand size + 3 pixels apart, 33 for a size of 30. Tag 6013 chooses the round form here, while on
// a warning box it has another meaning.
TagList lamps(int x, int y, int size, int count, bool round)
{
    return TagList()
        .u16(1022, static_cast<std::uint16_t>(x))
        .u16(1023, static_cast<std::uint16_t>(y))
        .u16(1044, static_cast<std::uint16_t>(size))
        .u16(1041, static_cast<std::uint16_t>(count))
        .f64(1045, 5000)
        .f64(1046, 500)
        .u16(1032, kBorder)
        .u16(1033, kOff)
        .u16(1034, kOn)
        .u8(6013, round ? 1 : 0);
}

// Boxes of 20 x 12 with a gap of 4 repeat every 24 pixels across or every 16 down. The count 1041
// has to stand before the masks, since a mask read ahead of it is dropped.
TagList bits(int x, int y, std::uint8_t direction, const std::vector<std::uint32_t>& masks)
{
    TagList t;
    t.u16(1022, static_cast<std::uint16_t>(x))
        .u16(1023, static_cast<std::uint16_t>(y))
        .u16(1020, 20)
        .u16(1021, 12)
        .u16(1044, 4)
        .u8(1141, direction)
        .u16(1033, kOff)
        .u16(1034, kOn)
        .u16(1041, static_cast<std::uint16_t>(masks.size()));
    for (std::uint32_t m : masks)
        t.u32(10016, m);
    return t;
}

class IndicatorTest : public GaugeTest
{
protected:
    // Copies the whole layer, so that a later comparison finds a change anywhere on the screen and
    // not just at sampled pixels.
    std::vector<std::uint16_t> layer() const { return { gfxLayer(0), gfxLayer(0) + kDisplayWidth * kDisplayHeight }; }
    /// A screen of one round lamp of the given size at (x, y), booted.
    LimiterGauge& bootRoundLamp(int x, int y, int size)
    {
        // The returned reference belongs to the booted screen, so a test must finish with it
        // before it calls TearDown.
        bootGauges(
            [=](std::uint32_t) {
                return std::vector { gauge(8, lamps(x, y, size, 1, true), { { 0 } }) };
            },
            1, kScreen);
        return gaugeAt<LimiterGauge>(0);
    }
};

TEST_F(IndicatorTest, AWarningBoxChangesOnceAndTheTextOnItRepaints)
{
    // Both texts show input 1 and differ only in x. The one at 110 stands on the box, which spans
    // 100 to 219, and the one at 300 stands clear of it and serves as the comparison.
    bootGauges(
        [](std::uint32_t font) {
            return std::vector {
                gauge(12, box(100, 100, 120, 40), { { 0 } }),
                gauge(6, TagList().u16(1022, 110).u16(1023, 112).u16(1043, kText).u8(1107, 0).u32(10012, font), { { 1 } }),
                gauge(6, TagList().u16(1022, 300).u16(1023, 112).u16(1043, kText).u8(1107, 0).u32(10012, font), { { 1 } }),
            };
        },
        2, kScreen);
    EXPECT_EQ(pixel(100, 100), kBorder);
    EXPECT_EQ(pixel(160, 105), kOff);
    push(1, 88);
    // The number of text pixels while the box is off is the measure for the repaint below.
    const int text = countPixels(110, 112, 140, 128, kText);
    ASSERT_GT(text, 0);
    const auto before = layer();
    // Pushed twice, to cover both the first value after the draw and a plain repeat.
    push(0, 0);
    push(0, 0);
    EXPECT_EQ(layer(), before) << "0 is the box's value after its draw";
    // Filling the box in the new colour wipes the digits on it, so the text count can only match
    // again if the text was painted after the fill.
    push(0, 1);
    EXPECT_EQ(pixel(160, 105), kOn);
    EXPECT_EQ(pixel(100, 100), kBorder);
    EXPECT_EQ(countPixels(110, 112, 140, 128, kText), text) << "the text on the box was drawn again";
    // The box is the text's background now: a shorter text leaves the box colour where digits were.
    push(1, 7);
    // Going from 88 to 7 clears the place of a digit. Pixels in the off colour there would mean
    // that the text still erased with the background it had at boot.
    EXPECT_EQ(countPixels(110, 112, 140, 128, kOff), 0);
    EXPECT_GT(countPixels(110, 112, 140, 128, kOn), 0);
    // Both windows are equally large and begin at their text's own position, so the same digits
    // must give the same count.
    EXPECT_EQ(countPixels(300, 112, 330, 128, kText), countPixels(110, 112, 140, 128, kText))
        << "the text outside the box is untouched";
}

// A text repaints on the box when its anchor (its x, half a line below its y) lies strictly inside
// the box less its outline: for the box at 100, 100 of 60 x 40, x from 102 to 157, y from 102 to 137.
TEST_F(IndicatorTest, OnlyTextsAnchoredWellInsideTheBoxRepaintOnIt)
{
    struct Row
    {
        int x, anchorY;
        bool repaints;
    };
    // The rows come in pairs on either side of one limit: left, right, top and bottom. The other
    // coordinate stays at 120, well inside, so that a single limit decides the outcome.
    constexpr Row kRows[] = {
        { 101, 120, false },
        { 102, 120, true },
        { 157, 120, true },
        { 158, 120, false },
        { 120, 101, false },
        { 120, 102, true },
        { 120, 137, true },
        { 120, 138, false },
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(testing::Message() << "text at x " << row.x << ", anchor y " << row.anchorY);
        bootGauges(
            [&row](std::uint32_t font) {
                return std::vector {
                    gauge(12, box(100, 100, 60, 40), { { 0 } }),
                    gauge(7, TagList().u16(1022, static_cast<std::uint16_t>(row.x))
                                 .u16(1023, static_cast<std::uint16_t>(row.anchorY - 8))
                                 .u16(1043, kText).text(1007, "MMMM").u32(10012, font)),
                };
            },
            1, kScreen);
        // The text must be visible before the push; otherwise a count of zero afterwards would
        // prove nothing.
        ASSERT_GT(countPixels(101, 101, 159, 139, kText), 0);
        push(0, 1);
        ASSERT_EQ(pixel(105, 105), kOn);
        // The fill covers the part of the text that lies in the box, so text pixels found here
        // were painted after it. For a text starting at x 101 or 158 the fill stays on top and the
        // count is zero.
        const int onBox = countPixels(101, 101, 159, 139, kText);
        if (row.repaints)
            EXPECT_GT(onBox, 0);
        else
            EXPECT_EQ(onBox, 0);
        // Each row needs a newly booted screen. SetUp follows at once because the test framework
        // calls TearDown once more when the test ends.
        TearDown();
        SetUp();
    }
}

TEST_F(IndicatorTest, AWarningBoxTakesItsColourFromTheValue)
{
    bootGauges([](std::uint32_t) { return std::vector { gauge(12, box(100, 100, 50, 30).u8(6013, 1), { { 0 } }) }; }, 1,
        kScreen);
    EXPECT_EQ(pixel(120, 110), kScreen) << "nothing is drawn before a value";
    // The value is a 24-bit RGB number, here 0xFF0000, which becomes 0xF800 in RGB565. In the same
    // way 0x00FF00 below becomes 0x07E0, with six bits for green.
    push(0, 16711680);
    EXPECT_EQ(pixel(120, 110), 0xF800);
    EXPECT_EQ(pixel(100, 100), 0xF800) << "the outline takes the colour too";
    push(0, 0x00FF00);
    EXPECT_EQ(pixel(120, 110), 0x07E0);
}

TEST_F(IndicatorTest, LimiterLampsLightAndGoOutInSteps)
{
    // Both forms go through the same values, since they must light alike and differ just in how
    // they are painted.
    for (const bool round : { false, true }) {
        SCOPED_TRACE(round ? "round" : "square");
        bootGauges([round](std::uint32_t) { return std::vector { gauge(8, lamps(100, 100, 30, 4, round), { { 0 } }) }; }, 1,
            kScreen);
        auto& limiter = gaugeAt<LimiterGauge>(0);
        // Compares the gauge's own record with the screen: '#' and '.' mean that both agree, '?'
        // is a lamp held as lit but not painted so, and '!' one held as unlit whose pixel is not
        // in the off colour. A '+' at the end reports paint beyond the last lamp.
        const auto state = [&] {
            std::string s;
            for (int i = 0; i < 4; ++i) {
                // The middle of lamp i is at 100 + 33 * i + 15. A round lamp is drawn 3 pixels
                // higher than a square one, so its middle row is 112 instead of 115.
                const std::uint16_t middle = pixel(100 + i * 33 + 15, round ? 112 : 115);
                s += limiter.lit(i) ? (middle == kOn ? '#' : '?') : (middle == kOff ? '.' : '!');
            }
            // Nothing is painted where a fifth and sixth lamp would stand.
            const int beyond = 100 + 4 * 33;
            // Both ends of the window count, which makes it 66 columns by 51 rows.
            if (countPixels(beyond, 90, beyond + 65, 140, kScreen) != 66 * 51)
                s += '+';
            return s;
        };
        EXPECT_EQ(state(), "....");
        // The pushes build on one another: each starts from the lamps the previous one left, so
        // their order decides which rises and falls are covered. 5600 passes 5000 and 5500 and
        // lights two.
        push(0, 5600);
        EXPECT_EQ(state(), "##..");
        // 7000 is 6500 plus one step of 500, the value at which a fifth lamp would light if there
        // were one.
        push(0, 7000);
        EXPECT_EQ(state(), "####");
        push(0, 5200);
        EXPECT_EQ(state(), "#...") << "falling from the value one step above the last lamp";
        push(0, 7600);
        EXPECT_EQ(state(), "####");
        push(0, 5200);
        EXPECT_EQ(state(), "#...") << "falling from above the last lamp's step";
        push(0, 4000);
        EXPECT_EQ(state(), "....");
        push(0, 6200);
        EXPECT_EQ(state(), "###.");
        push(0, 5000);
        EXPECT_EQ(state(), "#...") << "the start value lights the first lamp";
        // Goes straight from 5000 to 4999, so the first lamp must go out on the smallest whole
        // step down.
        push(0, 4999);
        EXPECT_EQ(state(), "....") << "below the start from exactly the start";
        push(0, 5000);
        EXPECT_EQ(state(), "#...") << "rising onto the start";
        push(0, 5500);
        EXPECT_EQ(state(), "##..") << "rising onto the second lamp's value";
        // Pushed while two lamps are lit, so that clearing them would show.
        push(0, std::nan(""));
        EXPECT_EQ(state(), "##..") << "no value leaves the lamps as they are";
        TearDown();
        SetUp();
    }
}

TEST_F(IndicatorTest, RoundLampMasksAreBuiltAnewAtEachDraw)
{
    bootGauges([](std::uint32_t) { return std::vector { gauge(8, lamps(100, 100, 30, 3, true), { { 0 } }) }; }, 1, kScreen);
    auto& limiter = gaugeAt<LimiterGauge>(0);
    EXPECT_EQ(limiter.masksBuilt(), 1);
    EXPECT_EQ(limiter.maskWidth(), 32);
    // A circle of radius 12 about (15, 15): the outline crosses row 15 at columns 3 and 27, the inside
    // lies between them.
    EXPECT_TRUE(limiter.maskBit(0, 15, 3));
    EXPECT_TRUE(limiter.maskBit(0, 15, 27));
    // The inside leaves out the outline's own columns, so it runs from 4 to 26 in this row.
    EXPECT_FALSE(limiter.maskBit(1, 15, 3));
    EXPECT_TRUE(limiter.maskBit(1, 15, 4));
    EXPECT_TRUE(limiter.maskBit(1, 15, 26));
    EXPECT_FALSE(limiter.maskBit(1, 15, 27));
    // Row 3 is 15 - 12, where the circle is nothing but outline, so the inside mask stays empty
    // even in the centre column.
    EXPECT_FALSE(limiter.maskBit(1, 3, 15)) << "the top row of the circle has one run only";
    const auto drawn = layer();
    // Redraws with no new value in between, so the second set of masks comes from the draw itself.
    fw().screenMgr->redrawScreen();
    EXPECT_EQ(limiter.masksBuilt(), 2);
    EXPECT_EQ(layer(), drawn) << "a redraw paints the lamps whole, outlines included";
    // The leftmost outline pixel: mask column 3 and mask row 15, moved up by the 3 pixels of a
    // round lamp.
    EXPECT_EQ(pixel(100 + 3, 100 - 3 + 15), kBorder);
}

// A round lamp's masks are as wide as its size rounded up to 16, so a large lamp is drawn out to
// its right edge.
TEST_F(IndicatorTest, RoundLampMasksAreTheSizeRoundedUpToSixteen)
{
    // 32 is already a multiple of 16 and stays, 33 goes up to 48, and 200 goes up to 13 * 16 =
    // 208.
    const struct
    {
        int size;
        int maskWidth;
    } rows[] = { { 30, 32 }, { 32, 32 }, { 33, 48 }, { 200, 208 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size);
        auto& limiter = bootRoundLamp(100, 100, row.size);
        EXPECT_EQ(limiter.maskWidth(), row.maskWidth);
        // For a size of 200 the centre is 100 and the radius 97, so the right edge is in mask
        // column 197. A mask rounded down to 192 would cut it off.
        const int c = row.size / 2, r = row.size / 2 - 3;
        EXPECT_EQ(pixel(100 + c + r, 100 - 3 + c), kBorder) << "the right edge";
        EXPECT_EQ(pixel(100 + c - r, 100 - 3 + c), kBorder) << "the left edge";
        TearDown();
        SetUp();
    }
}

// Round lamps up to 800 pixels get their masks; a larger one gets none and is not drawn.
TEST_F(IndicatorTest, RoundLampsOfAtMost800PixelsGetMasks)
{
    // The two sizes stand on either side of the limit. The lamp starts at the screen's corner, so
    // that part of the large circle's outline falls on the screen.
    const struct
    {
        int size;
        int built;
    } rows[] = { { 800, 1 }, { 801, 0 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size);
        auto& limiter = bootRoundLamp(0, 0, row.size);
        EXPECT_EQ(limiter.masksBuilt(), row.built);
        // Ties the two facts together: there are outline pixels on the screen exactly when the
        // masks were built.
        EXPECT_EQ(countPixels(0, 0, 800, 480, kBorder) > 0, row.built == 1);
        TearDown();
        SetUp();
    }
}

TEST_F(IndicatorTest, ARoundLampNoWiderThanItsInsetIsADotOrNothing)
{
    // The circle's radius is half the size less the inset of 3: zero leaves the centre pixel alone.
    const struct
    {
        // The halves are whole numbers: 5 / 2 - 3 is -1 and gives no circle, while 6 and 7 both
        // give 3 - 3 = 0, a single dot.
        int size;
        int outlinePixels;
    } rows[] = { { 5, 0 }, { 6, 1 }, { 7, 1 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size);
        bootGauges(
            [&row](std::uint32_t) {
                return std::vector { gauge(8, lamps(100, 100, row.size, 1, true), { { 0 } }) };
            },
            1, kScreen);
        auto& limiter = gaugeAt<LimiterGauge>(0);
        const int c = row.size / 2;
        // The mask and the screen are checked separately, so a dot that is in the mask but is not
        // painted, or the reverse, is noticed.
        EXPECT_EQ(limiter.maskBit(0, c, c), row.outlinePixels == 1);
        // The window reaches beyond the lamp on all four sides, so a stray outline pixel next to
        // the dot would raise the count.
        EXPECT_EQ(countPixels(90, 80, 120, 120, kBorder), row.outlinePixels);
        if (row.outlinePixels == 1) {
            EXPECT_EQ(pixel(100 + c, 100 - 3 + c), kBorder);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(IndicatorTest, BitBoxesShowTheMaskedBits)
{
    const struct {
        const char* name;
        std::uint8_t direction;
        const char* shown;
        int dx, dy;
    } rows[] = {
        { "across", 0, ".##", 24, 0 },
        { "across reversed", 1, "##.", 24, 0 },
        { "down", 2, ".##", 0, 16 },
        { "down reversed", 3, "##.", 0, 16 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bootGauges(
            [&row](std::uint32_t) { return std::vector { gauge(39, bits(100, 100, row.direction, { 1, 2, 4 }), { { 0 } }) }; },
            1, kScreen);
        EXPECT_EQ(pixel(110, 106), kScreen) << "no boxes before the first value";
        push(0, 6);
        std::string shown;
        for (int i = 0; i < 3; ++i) {
            // Samples the middle of each 20 x 12 box. The row's dx and dy are the distance between
            // boxes, 20 + 4 across or 12 + 4 down, and the direction not in use is 0.
            const std::uint16_t p = pixel(100 + i * row.dx + 10, 100 + i * row.dy + 6);
            shown += p == kOn ? '#' : p == kOff ? '.' : '?';
        }
        EXPECT_EQ(shown, row.shown);
        // (119, 111) is the last pixel of the first box and must match its middle; (120, 112) is
        // already outside.
        EXPECT_EQ(pixel(100 + 19, 100 + 11), pixel(110, 106)) << "a box is 20 x 12";
        EXPECT_EQ(pixel(100 + 20, 100 + 12), kScreen);
        TearDown();
        SetUp();
    }
}

// Every new value repaints the boxes, also one after the first and a repeat in between.
TEST_F(IndicatorTest, BitBoxesFollowEachNewValue)
{
    bootGauges([](std::uint32_t) { return std::vector { gauge(39, bits(100, 100, 0, { 1, 2, 4 }), { { 0 } }) }; }, 1,
        kScreen);
    const auto shown = [this] {
        std::string s;
        for (int i = 0; i < 3; ++i) {
            const std::uint16_t p = pixel(100 + i * 24 + 10, 106);
            s += p == kOn ? '#' : p == kOff ? '.' : '?';
        }
        return s;
    };
    const struct
    {
        double value;
        const char* shown;
    } steps[] = {
        { 6, ".##" }, { 1, "#.." }, { 1, "#.." }, { 7, "###" }, { 0, "..." }, { 4, "..#" },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.value);
        push(0, step.value);
        EXPECT_EQ(shown(), step.shown);
    }
}

// A gauge record's first value gives its type, one byte or two wide; a type of two bytes is taken
// whole, so one above 255 is no gauge even when its low byte would be one.
TEST_F(IndicatorTest, TheFirstValueOfAGaugeRecordGivesItsType)
{
    const struct
    {
        const char* name;
        std::string record;
        bool led;
    } rows[] = {
        { "one byte", record(TagList().u8(1014, 33).u16(1022, 5)), true },
        { "two bytes", record(TagList().u16(1019, 33).u16(1022, 5)), true },
        { "two bytes above 255", record(TagList().u16(1019, 0x100 + 33).u16(1022, 5)), false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bootGauges([&row](std::uint32_t) { return std::vector { row.record }; }, 0);
        const GaugeList& list = fw().screenMgr->gauges();
        // The count is tested first, so at(0) is not called on a list without gauges.
        EXPECT_EQ(list.count() == 1 && dynamic_cast<MonochromeLEDGauge*>(list.at(0)) != nullptr, row.led);
        TearDown();
        SetUp();
    }
}

TEST_F(IndicatorTest, BitMasksNeedTheirCountFirst)
{
    bootGauges(
        [](std::uint32_t) {
            // The mask 8 comes before the count and is dropped. The count of 2 then takes 1 and 2,
            // and 4 is one too many.
            return std::vector { gauge(39, TagList().u32(10016, 8).u16(1041, 2).u32(10016, 1).u32(10016, 2).u32(10016, 4)) };
        },
        0);
    EXPECT_EQ(gaugeAt<BitGauge>(0).masks(), (std::vector<std::uint32_t> { 1, 2 }));
}

TEST_F(IndicatorTest, TheLedGaugeFlashesTheShiftLightsAndRemembersTheirStates)
{
    bootGauges([](std::uint32_t) { return std::vector { gauge(33, {}) }; }, 0);
    auto& led = gaugeAt<MonochromeLEDGauge>(0);
    EXPECT_TRUE(led.wantsTick());
    LedBank& bank = *fw().leds;
    // Reads the bank's nine LEDs, with LED 0 on the left. Inputs 1 to 7 are shown on LEDs 0 to 6
    // and input 10 on LED 8.
    const auto shift = [&] {
        std::string s;
        for (int i = 0; i < 9; ++i)
            s += bank.isOn(i) ? '#' : '.';
        return s;
    };
    // The arguments are value, time in milliseconds and input. Input 2 lights LED 1.
    led.setValue(1, 1000, 2);
    led.setValue(1, 1000, 10);
    EXPECT_EQ(shift(), ".#......#");
    // Input 8 starts the flash with the seven shift lights on, whatever their inputs say. LEDs 7
    // and 8 keep their states.
    led.setValue(1, 1000, 8);
    EXPECT_EQ(shift(), "#######.#");
    led.tick(1080);
    EXPECT_EQ(shift(), "#######.#") << "80 ms is not yet a flash";
    // The lights change over once more than 80 ms have passed since the last change, so 1081 is
    // the first time that does it after a start at 1000.
    led.tick(1081);
    EXPECT_EQ(shift(), "........#") << "the warning lamp of input 10 is not flashed";
    // Shift light inputs arriving while the lights flash wait for the flash to end.
    led.setValue(1, 1100, 5);
    led.setValue(0, 1100, 2);
    EXPECT_EQ(shift().substr(0, 7), ".......");
    // Each change starts the interval anew: 1081 + 81 = 1162, then 1162 + 81 = 1243.
    led.tick(1162);
    EXPECT_EQ(shift().substr(0, 7), "#######");
    led.tick(1243);
    EXPECT_EQ(shift().substr(0, 7), ".......");
    // Of the remembered inputs 5 is on and 2 is off by now, so LED 4 alone is lit and not LED 1,
    // which was lit before the flash.
    led.setValue(0, 1300, 8);
    EXPECT_EQ(shift().substr(0, 7), "....#..") << "the remembered inputs 1 to 7 show again";
}

// The flash input starts a flash only when it turns on: a 0 while no flash runs lights nothing, and a
// further 1 during a flash keeps its timing.
TEST_F(IndicatorTest, TheLedGaugesFlashStartsOnlyWhenItsInputTurnsOn)
{
    bootGauges([](std::uint32_t) { return std::vector { gauge(33, {}) }; }, 0);
    auto& led = gaugeAt<MonochromeLEDGauge>(0);
    LedBank& bank = *fw().leds;
    const auto shift = [&] {
        std::string s;
        for (int i = 0; i < 7; ++i)
            s += bank.isOn(i) ? '#' : '.';
        return s;
    };
    led.setValue(1, 1000, 2);
    led.setValue(0, 1000, 8);
    EXPECT_EQ(shift(), ".#.....") << "no flash started";
    // 200 ms later there is still no change, so the 0 did not start a flash that begins dark
    // either.
    led.tick(1200);
    EXPECT_EQ(shift(), ".#.....");
    led.setValue(1, 2000, 8);
    EXPECT_EQ(shift(), "#######");
    // If this repeat restarted the interval, only 31 ms would have passed at 2081 and the lights
    // would still be on.
    led.setValue(1, 2050, 8);
    led.tick(2081);
    EXPECT_EQ(shift(), ".......") << "81 ms after the flash began, not after the repeated value";
}

TEST_F(IndicatorTest, AnEventGaugeQueuesAKeyOnEachPress)
{
    // The key event gauge is the second record, so it is found at index 1. It needs the event
    // manager record, whose queue takes the keys.
    bootGauges(
        [](std::uint32_t) { return std::vector { gauge(10, {}, { { 1 } }), gauge(16, TagList().u8(1139, 9)) }; }, 1,
        kScreen, { dstest::eventManagerRecord(0) });
    ASSERT_NE(fw().eventMgr, nullptr);
    auto& events = *fw().eventMgr;
    // Counted from here, so the test does not depend on whether the boot has queued something
    // itself.
    const int before = events.queueCount();
    auto& key = gaugeAt<EventGauge>(1);
    // A press is a change from zero to another value. The first 1 queues a key, the second does
    // not, 0 releases, 2 queues again, and 3 is still the same press: two keys in all.
    for (double v : { 1.0, 1.0, 0.0, 2.0, 3.0 })
        key.setValue(v, 0, 1);
    ASSERT_EQ(events.queueCount(), before + 2);
    EXPECT_EQ(events.queued(before), std::make_pair(std::uint16_t(9), EventGauge::kKeyKind));
    EXPECT_EQ(events.queued(before + 1), std::make_pair(std::uint16_t(9), EventGauge::kKeyKind));
}

TEST_F(IndicatorTest, AnEventGaugeWithoutAKeyQueuesNothing)
{
    // The same setup as in the test before but without tag 1139, so the press has no key to send.
    bootGauges([](std::uint32_t) { return std::vector { gauge(10, {}, { { 1 } }), gauge(16, {}) }; }, 1, kScreen,
        { dstest::eventManagerRecord(0) });
    const int before = fw().eventMgr->queueCount();
    gaugeAt<EventGauge>(1).setValue(1, 0, 1);
    EXPECT_EQ(fw().eventMgr->queueCount(), before);
}

TEST_F(IndicatorTest, ALightGaugeSetsTheHostsLightLevel)
{
    bootGauges([](std::uint32_t) { return std::vector { gauge(26, TagList().u16(1029, 12), { { 0 } }) }; }, 1);
    // Drops the calls made while booting, so that exactly one call belongs to the push.
    host.ledLevelCalls.clear();
    push(0, 0.75);
    ASSERT_EQ(host.ledLevelCalls.size(), 1u);
    // Tag 1029 gives the number of the light, and the value is passed on unscaled.
    EXPECT_EQ(host.ledLevelCalls[0], std::make_pair(std::uint32_t(12), 0.75));
}

TEST_F(IndicatorTest, GoldenIndicators)
{
    bootGauges(
        [](std::uint32_t font) {
            // The labels come after their boxes in the list, so that they are painted on top of
            // them. The font is captured because it is known only once the screen is being booted.
            const auto label = [font](int x, int y, const char* text) {
                return gauge(7, TagList().u16(1022, static_cast<std::uint16_t>(x)).u16(1023, static_cast<std::uint16_t>(y))
                                    .u16(1043, kText).text(1007, text).u32(10012, font));
            };
            return std::vector {
                gauge(12, box(40, 40, 160, 50), { { 0 } }),
                label(60, 57, "OIL PRESS"),
                gauge(12, box(240, 40, 160, 50), { { 1 } }),
                label(260, 57, "WATER TEMP"),
                gauge(12, box(440, 40, 160, 50).u8(6106, 1), { { 1 } }),
                gauge(12, box(640, 40, 120, 50).u8(6013, 1), { { 2 } }),
                gauge(8, lamps(40, 160, 40, 7, false), { { 3 } }),
                gauge(8, lamps(420, 160, 40, 7, true), { { 3 } }),
                gauge(39, bits(40, 280, 0, { 1, 2, 4, 8, 16, 32, 64, 128 }), { { 4 } }),
                gauge(39, bits(300, 280, 2, { 1, 2, 4, 8 }), { { 4 } }),
            };
        },
        5, kScreen);
    // Input 0 keeps its box off while input 1 lights two others, so one frame holds both states,
    // and 0x00A0FF colours the fourth box.
    push(0, 0);
    push(1, 1);
    push(2, 0x00A0FF);
    // 6700 lies above the steps at 5000, 5500, 6000 and 6500 and below 7000, so four of the seven
    // lamps are lit in both rows.
    push(3, 6700);
    // 0xA5 is 10100101 in binary. The row across lights the boxes for 1, 4, 32 and 128, and the
    // column, with masks up to 8, those for 1 and 4.
    push(4, 0xA5);
    EXPECT_EQ(dstest::compareWithGolden(settle(), "gauges_indicators"), "");
}

} // namespace
