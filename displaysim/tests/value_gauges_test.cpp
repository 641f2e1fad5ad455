// Value, text and ECU text gauges: numbers and warning thresholds, times, the frame rate, flashing,
// texts cut to their buffers, styled texts, and a golden frame of a screen of them.
#include "gauge_fixture.h"

#include "displaysim/graphics.h"
#include "displaysim/value_gauges.h"

#include <cmath>
#include <cstring>

namespace {

using namespace displaysim;
using dstest::gauge;
using dstest::GaugeTest;
using dstest::Input;
using dstest::TagList;

// These are 16-bit colours with 5 bits of red, 6 of green and 5 of blue, as they are read back
// from the screen. The drawing calls take 24-bit 0xRRGGBB values instead, so a mark drawn as
// 0x00FF00 has to be compared through rgb888To565.
constexpr std::uint16_t kWhite = 0xFFFF;
constexpr std::uint16_t kRed = 0xF800;
constexpr std::uint16_t kNavy = 0x0010;
constexpr std::uint16_t kYellow = 0xFFE0;
constexpr std::uint16_t kCyan = 0x07FF;

// A value gauge at (x, y) in white with a red warning colour, left-aligned.
TagList valueAt(int x, int y, std::uint32_t font, const char* format = "#")
{
    // The font comes in as an argument because it is handed to the builder at boot. Callers append
    // further tags to the result: 1045 adds the warning threshold and 6039 with 1 makes the
    // warning flash. Tag 1107 is the alignment: 0 left, 1 centred, 2 right.
    return TagList()
        .u16(1022, static_cast<std::uint16_t>(x))
        .u16(1023, static_cast<std::uint16_t>(y))
        .u16(1043, kWhite)
        .u16(1061, kRed)
        .u8(1107, 0)
        .text(1016, format)
        .u32(10012, font);
}

// Gauge type 6 is read back as a ValueGauge, 7 as a TextGauge and 13 as an ECUTextGauge, and
// gaugeAt must be asked for the type that was booted at that index. The helpers judge drawing by
// counting pixels of one exact colour, so a text colour must differ from the background and from
// the marks.
class ValueGaugeTest : public GaugeTest
{
protected:
    // Pixels of a colour in the text row of a gauge at (x, y).
    int inRow(int x, int y, std::uint16_t colour) const { return countPixels(x, y, x + 200, y + 16, colour); }
    // A white ECU text at (10, 10) in one font: booted, the gauge.
    ECUTextGauge& bootEcuText()
    {
        bootGauges(
            [](std::uint32_t font) {
                // The inner braces are one input of the gauge: its number, here 0. A second member
                // of 2, as in { 1, 2 }, makes that input switch the warning instead of carrying
                // the content.
                return std::vector { gauge(13, TagList().u16(1022, 10).u16(1023, 10).u16(1043, kWhite).u32(10012, font),
                    { { 0 } }) };
            },
            1);
        return gaugeAt<ECUTextGauge>(0);
    }
    // Pixels of a colour where the ECU text of showFlashingOilText stands.
    int inOilText(std::uint16_t colour) const { return countPixels(10, 10, 10 + 4 * 9, 26, colour); }
    // Boots one ECU text gauge at (10, 10) whose warning (red) flashes, shows "OIL" in its warning and
    // answers its red pixels.
    int showFlashingOilText()
    {
        bootGauges(
            [](std::uint32_t font) {
                const TagList placed = TagList().u16(1022, 10).u16(1023, 10).u16(1043, kWhite);
                const TagList flashing = TagList(placed).u32(10012, font).u16(1061, kRed).u8(6039, 1);
                // Input 0 brings the text and input 1 the warning, hence the count of 2 inputs
                // given to bootGauges below.
                return std::vector { gauge(13, flashing, { { 0 }, { 1, 2 } }) };
            },
            2);
        // The text goes in first and turns red when the warning is set. The count returned is that
        // of the fully shown text, so callers can compare later counts with it to tell complete,
        // hidden and partly drawn apart.
        pushData(0, "OIL");
        push(1, 1);
        return inOilText(kRed);
    }
};

TEST_F(ValueGaugeTest, AThresholdTurnsTheTextToTheWarningColourOnceAndBack)
{
    bootGauges([](std::uint32_t font) { return std::vector { gauge(6, valueAt(10, 10, font).f64(1045, 100.0), { { 0 } }) }; },
        1);
    auto& value = gaugeAt<ValueGauge>(0);
    push(0, 90);
    EXPECT_STREQ(value.text(), "90");
    EXPECT_FALSE(value.inWarning());
    EXPECT_GT(inRow(10, 10, kWhite), 0);
    EXPECT_EQ(inRow(10, 10, kRed), 0);

    push(0, 110);
    EXPECT_STREQ(value.text(), "110");
    EXPECT_TRUE(value.inWarning());
    EXPECT_EQ(inRow(10, 10, kWhite), 0) << "the whole text is drawn again in the warning colour";
    const int red = inRow(10, 10, kRed);
    EXPECT_GT(red, 0);

    // Unchanged value: nothing is drawn (a mark put into the text row stays).
    gfxPutPixel(12, 12, 0x00FF00);
    push(0, 110);
    EXPECT_EQ(pixel(12, 12), rgb888To565(0x00FF00));
    EXPECT_TRUE(value.inWarning());

    push(0, 95);
    EXPECT_STREQ(value.text(), "95");
    EXPECT_FALSE(value.inWarning());
    EXPECT_EQ(inRow(10, 10, kRed), 0);
    EXPECT_GT(inRow(10, 10, kWhite), 0);
}

// The threshold itself belongs to the warning: 100 against 100.0 is already red, while 99 is not.
// There is no dead band either, as one step below the threshold leaves the warning at once.
TEST_F(ValueGaugeTest, AFirstValueAtTheThresholdStartsInTheWarningColour)
{
    bootGauges([](std::uint32_t font) { return std::vector { gauge(6, valueAt(10, 10, font).f64(1045, 100.0), { { 0 } }) }; },
        1);
    push(0, 100);
    EXPECT_TRUE(gaugeAt<ValueGauge>(0).inWarning());
    EXPECT_EQ(inRow(10, 10, kWhite), 0);
    EXPECT_GT(inRow(10, 10, kRed), 0);
    // Below the threshold again it is back in its own colour.
    push(0, 99);
    EXPECT_FALSE(gaugeAt<ValueGauge>(0).inWarning());
    EXPECT_EQ(inRow(10, 10, kRed), 0);
    EXPECT_GT(inRow(10, 10, kWhite), 0);
}

// One row of the parameterised test: the format, the text expected before any value, the value
// then pushed and the text expected after it.
struct FirstTextCase
{
    const char* format;
    const char* first;
    double value;
    const char* then;
};

// The parameter comes from WithParamInterface and not from TestWithParam, because the fixture
// already has a testing::Test base and a second one would make the class ambiguous to GoogleTest.
class ValueGaugeFirstText : public ValueGaugeTest, public ::testing::WithParamInterface<FirstTextCase>
{
};

// A gauge whose input has sent nothing yet still shows its number or time, as the design shows it;
// the first value then changes that text and leaves nothing of the first one.
TEST_P(ValueGaugeFirstText, ANumberOrATimeIsShownBeforeTheFirstValue)
{
    const FirstTextCase& c = GetParam();
    bootGauges([&](std::uint32_t font) { return std::vector { gauge(6, valueAt(10, 10, font, c.format), { { 0 } }) }; },
        1, 0x0010);
    settle();
    auto& value = gaugeAt<ValueGauge>(0);
    EXPECT_TRUE(value.hasText());
    EXPECT_STREQ(value.text(), c.first);
    EXPECT_GT(inRow(10, 10, kWhite), 0) << "drawn before any value";
    push(0, c.value);
    EXPECT_STREQ(value.text(), c.then);
    // Only the number of white pixels is kept for the comparison below, since booting again
    // replaces the screen and the gauge that value refers to.
    const int now = inRow(10, 10, kWhite);
    // the same text drawn alone on a fresh screen has as many pixels: nothing of the first is left
    bootGauges([&](std::uint32_t font) { return std::vector { gauge(6, valueAt(10, 10, font, c.format), { { 0 } }) }; },
        1, 0x0010);
    push(0, c.value);
    EXPECT_EQ(now, inRow(10, 10, kWhite));
}

// The value 3.25 is exact in binary, so "3.3" shows that a half is rounded up; rounding to even
// would give 3.2. 61.5 seconds become one minute and 1.5 seconds. The cases are named by index
// because test names may not hold characters such as # or a colon.
INSTANTIATE_TEST_SUITE_P(Formats, ValueGaugeFirstText,
    ::testing::Values(FirstTextCase { "#", "0", 42, "42" }, FirstTextCase { "##9.#1", "0.0", 3.25, "3.3" },
        FirstTextCase { "HH:MM:SS.FF", "00:00:00.00", 61.5, "00:01:01.50" }),
    [](const ::testing::TestParamInfo<FirstTextCase>& info) { return std::to_string(info.index); });

TEST_F(ValueGaugeTest, ANegativeTimeShowsHoursMinutesSecondsAndHundredthsWithTheSign)
{
    // 3725.5 is 1 * 3600 + 2 * 60 + 5.5, so the parts are 1, 2, 5 and 50. The sign sits in the
    // hours alone, which gives 1 + 128 = 129; code that reads the hours must mask bit 7 first, and
    // the other parts stay positive.
    const TimeValue time = ValueGauge::timeOfSeconds(-3725.5);
    EXPECT_EQ(time.hours, 1 + 128) << "bit 7 of the hours is the minus sign";
    EXPECT_EQ(time.minutes, 2);
    EXPECT_EQ(time.seconds, 5);
    EXPECT_EQ(time.hundredths, 50);
    EXPECT_EQ(time.thousandths, 0);

    bootGauges([](std::uint32_t font) { return std::vector { gauge(6, valueAt(10, 10, font, "HH:MM:SS.FF"), { { 0 } }) }; },
        1);
    push(0, -3725.5);
    EXPECT_STREQ(gaugeAt<ValueGauge>(0).text(), "-01:02:05.50");
    // A positive time after a negative one must lose the minus sign as well: 7384.25 is 2 * 3600 +
    // 3 * 60 + 4.25.
    push(0, 7384.25);
    EXPECT_STREQ(gaugeAt<ValueGauge>(0).text(), "02:03:04.25");
}

TEST_F(ValueGaugeTest, TimesOfSeconds)
{
    // The rows agree with rounding to whole milliseconds first and splitting afterwards: 61.2396
    // is 61240 ms, so the hundredths become 24 and the thousandths 0, while 61.237 keeps 23 and 7.
    // The thousandths are a single digit, the one after the hundredths. Times over a day stop at
    // 24:00:00, and a value that is not a number gives zero in every part.
    const struct {
        const char* name;
        double seconds;
        int hours, minutes, secs, hundredths, thousandths;
    } rows[] = {
        { "zero", 0, 0, 0, 0, 0, 0 },
        { "a day at most", 90000, 24, 0, 0, 0, 0 },
        { "hundredths truncated", 61.237, 0, 1, 1, 23, 7 },
        { "a twentieth of a hundredth rounds up", 61.2396, 0, 1, 1, 24, 0 },
        { "the last hundredth of a second", 61.995, 0, 1, 1, 99, 5 },
        { "two seconds before the hour", 3598, 0, 59, 58, 0, 0 },
        { "the last second of a day", 86399, 23, 59, 59, 0, 0 },
        { "two seconds before a day is over", 86398, 23, 59, 58, 0, 0 },
        { "not a number", std::nan(""), 0, 0, 0, 0, 0 },
        { "the milliseconds past the hundredths", 1.236, 0, 0, 1, 23, 6 },
        { "milliseconds rounded to the nearest", 1.004496, 0, 0, 1, 0, 4 },
        { "milliseconds rounded up from a half", 1.0045001, 0, 0, 1, 0, 5 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const TimeValue t = ValueGauge::timeOfSeconds(row.seconds);
        EXPECT_EQ(t.hours, row.hours);
        EXPECT_EQ(t.minutes, row.minutes);
        EXPECT_EQ(t.seconds, row.secs);
        EXPECT_EQ(t.hundredths, row.hundredths);
        EXPECT_EQ(t.thousandths, row.thousandths);
    }
}

TEST_F(ValueGaugeTest, TheFrameRateCountsTicksPerSecond)
{
    // This gauge has no input and the input count is 0: its text comes from tick() alone.
    bootGauges([](std::uint32_t font) { return std::vector { gauge(6, valueAt(10, 10, font, "VA")) }; }, 0);
    auto& value = gaugeAt<ValueGauge>(0);
    // The loop makes 49 ticks, at 20 to 980 ms, and the one at 1002 is the 50th. 50 * 1000 / 1002
    // is 49.9, which is cut to 49 and not rounded.
    for (std::uint32_t t = 20; t <= 980; t += 20)
        value.tick(t);
    EXPECT_FALSE(value.hasText()) << "no rate before a second has passed";
    value.tick(1002);
    EXPECT_STREQ(value.text(), "fps:49") << "50 ticks in 1002 ms";
    EXPECT_GT(inRow(10, 10, kWhite), 0);
    // Counting starts again at 1002. The tick at 2002 is exactly 1000 ms later and leaves the text
    // alone; the one at 2003 closes the period with 2 ticks in 1001 ms, which is 1.998 and is cut
    // to 1.
    value.tick(2002);
    EXPECT_STREQ(value.text(), "fps:49") << "a second exactly is not yet more than a second";
    value.tick(2003);
    EXPECT_STREQ(value.text(), "fps:1");
}

// A time is drawn again when any of its parts changed, and not at all when none did.
TEST_F(ValueGaugeTest, ATimeIsDrawnAgainOnlyWhenOneOfItsPartsChanged)
{
    bootGauges([](std::uint32_t font) { return std::vector { gauge(6, valueAt(10, 10, font, "HH:MM:SS.FFF"), { { 0 } }) }; },
        1);
    auto& value = gaugeAt<ValueGauge>(0);
    // The parts are set by name, so the test does not depend on the order of the fields in
    // TimeValue. Hundredths 45 and thousandths 6 together make the "456" of the FFF format.
    const TimeValue first = [] {
        TimeValue t {};
        t.hours = 1;
        t.minutes = 2;
        t.seconds = 3;
        t.hundredths = 45;
        t.thousandths = 6;
        return t;
    }();
    TimeValue time = first;
    // The same object is passed on every call and changed in between. The gauge therefore has to
    // compare with its own copy of the last time shown; a kept pointer would always find the two
    // equal and nothing would be drawn again.
    value.setTime(&time, 0, 0);
    EXPECT_STREQ(value.text(), "01:02:03.456");
    const struct
    {
        const char* name;
        // A pointer to the member that the row changes, which lets one loop go through the five
        // parts.
        std::uint8_t TimeValue::*part;
        std::uint8_t to;
        const char* shown;
    } rows[] = {
        { "seconds", &TimeValue::seconds, 4, "01:02:04.456" },
        { "hundredths", &TimeValue::hundredths, 47, "01:02:04.476" },
        { "thousandths", &TimeValue::thousandths, 8, "01:02:04.478" },
        { "minutes", &TimeValue::minutes, 9, "01:09:04.478" },
        { "hours", &TimeValue::hours, 3, "03:09:04.478" },
    };
    // The changes add up, because time is not reset between rows: the seconds set to 4 by the
    // first row are still there in "01:02:04.476" of the second. Each step thus differs from the
    // text before it in a single part.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        time.*row.part = row.to;
        value.setTime(&time, 0, 0);
        EXPECT_STREQ(value.text(), row.shown);
    }
    // The same time again: nothing is drawn (a mark put into the text row stays).
    gfxPutPixel(12, 12, 0x00FF00);
    value.setTime(&time, 0, 0);
    EXPECT_EQ(pixel(12, 12), rgb888To565(0x00FF00));
    // Back to the first time: compared with the last one shown, not the first.
    time = first;
    value.setTime(&time, 0, 0);
    EXPECT_STREQ(value.text(), "01:02:03.456");
}

TEST_F(ValueGaugeTest, AFlashingWarningShowsTheFirstHalfOfEachSecond)
{
    bootGauges(
        [](std::uint32_t font) {
            return std::vector { gauge(6, valueAt(10, 10, font).f64(1045, 100.0).u8(6039, 1), { { 0 } }) };
        },
        1);
    auto& value = gaugeAt<ValueGauge>(0);
    push(0, 150);
    ASSERT_TRUE(value.inWarning());
    // Starts the checks at the beginning of a shown half. The text is visible from 1001 to 1500,
    // hidden from 1501 to 2000 and visible again from 2001, so the rows sit on both sides of each
    // switch.
    value.tick(1001);
    const struct {
        std::uint32_t t;
        bool hidden;
    } rows[] = { { 1200, false }, { 1500, false }, { 1501, true }, { 1800, true }, { 2000, true }, { 2001, false },
        { 2400, false }, { 2501, true } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.t);
        value.tick(row.t);
        EXPECT_EQ(value.hidden(), row.hidden);
        EXPECT_EQ(inRow(10, 10, kRed) > 0, !row.hidden);
    }
    // A value that arrives while hidden is shown when the text comes back.
    value.setValue(160, 2600, 1);
    // 2600 lies in the hidden half from 2501 to 3000, so the new value is taken over but not
    // drawn. As 160 is still above the threshold of 100, it appears in red at 3001.
    EXPECT_EQ(inRow(10, 10, kRed), 0);
    value.tick(3001);
    EXPECT_STREQ(value.text(), "160");
    EXPECT_GT(inRow(10, 10, kRed), 0);
}

TEST_F(ValueGaugeTest, TheWarningInputSwitchesTheColour)
{
    // No threshold is set here, so the colour depends on input 1 alone. The count of 2 covers the
    // value input and the warning input.
    bootGauges([](std::uint32_t font) { return std::vector { gauge(6, valueAt(10, 10, font), { { 0 }, { 1, 2 } }) }; }, 2);
    auto& value = gaugeAt<ValueGauge>(0);
    push(0, 42);
    push(1, 0);
    EXPECT_FALSE(value.inWarning()) << "a warning value of 0 out of warning changes nothing";
    EXPECT_GT(inRow(10, 10, kWhite), 0);
    EXPECT_EQ(inRow(10, 10, kRed), 0);
    push(1, 1);
    EXPECT_TRUE(value.inWarning());
    EXPECT_STREQ(value.text(), "42") << "the warning input carries no value";
    EXPECT_GT(inRow(10, 10, kRed), 0);
    EXPECT_EQ(inRow(10, 10, kWhite), 0);
    push(1, 0);
    EXPECT_FALSE(value.inWarning());
    EXPECT_EQ(inRow(10, 10, kRed), 0);
    // A second 0 changes no state, and the text must still stand there in white afterwards.
    push(1, 0);
    EXPECT_FALSE(value.inWarning());
    EXPECT_GT(inRow(10, 10, kWhite), 0);
}

TEST_F(ValueGaugeTest, ASystemLabelIsDrawnAtOnceAndIgnoresValues)
{
    // With this format the gauge draws a fixed label at boot. The label is not kept as value text,
    // so hasText() stays false although pixels are on the screen, and a pushed value changes
    // neither.
    bootGauges([](std::uint32_t font) { return std::vector { gauge(6, valueAt(10, 10, font, "VD"), { { 0 } }) }; }, 1);
    const int drawn = inRow(10, 10, kWhite);
    EXPECT_GT(drawn, 0) << "Integrated CAN";
    push(0, 5);
    EXPECT_EQ(inRow(10, 10, kWhite), drawn);
    EXPECT_FALSE(gaugeAt<ValueGauge>(0).hasText());
}

TEST_F(ValueGaugeTest, AnEcuTextIsDrawnOnceAndCutTo47Characters)
{
    auto& text = bootEcuText();
    pushData(0, "ENGINE OK");
    EXPECT_STREQ(text.text(), "ENGINE OK");
    gfxPutPixel(12, 14, 0x00FF00);
    pushData(0, "ENGINE OK");
    EXPECT_EQ(pixel(12, 14), rgb888To565(0x00FF00)) << "the same text is not drawn again";

    // The limit follows from a buffer of 48 bytes, the last of which ends the string, so 60
    // characters come down to 47.
    const std::string sixty(60, 'W');
    pushData(0, sixty.c_str());
    EXPECT_EQ(std::strlen(text.text()), 47u);
    // 47 glyphs of 9 pixels: the 48th cell stays empty.
    EXPECT_GT(countPixels(10 + 46 * 9, 10, 10 + 47 * 9 - 1, 26, kWhite), 0);
    // The 47th cell covers x = 424 to 432. Anything white from 433 on would mean that the text was
    // cut in the buffer but drawn at its full length.
    EXPECT_EQ(countPixels(10 + 47 * 9, 10, 10 + 49 * 9, 26, kWhite), 0);
}

// An area repaints an ECU text only when it holds the text's anchor across and down: an area
// beside it or below it does not.
TEST_F(ValueGaugeTest, AnAreaRepaintsAnEcuTextOnlyWhenItHoldsItsAnchorBothWays)
{
    auto& text = bootEcuText();
    pushData(0, "ENGINE OK");
    const int drawn = countPixels(0, 0, 300, 40, kWhite);
    ASSERT_GT(drawn, 0);
    struct Row
    {
        const char* name;
        std::int16_t left, top, right, bottom;
        bool redrawn;
    };
    // The first two areas hold the anchor in one direction only, so a check that forgets either
    // the columns or the rows fails on one of them.
    const Row rows[] = {
        { "below it, as wide as the screen", 0, 200, 799, 300, false },
        { "beside it, as high as the screen", 600, 0, 700, 479, false },
        { "the whole screen", 0, 0, 799, 479, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Wipes the text without the gauge knowing, so any white found afterwards can only come
        // from redrawArea.
        gfxRect(0, 0, 300, 40, 0, 1, 0);
        ASSERT_EQ(countPixels(0, 0, 300, 40, kWhite), 0);
        text.redrawArea(row.left, row.top, row.right, row.bottom, 0);
        EXPECT_EQ(countPixels(0, 0, 300, 40, kWhite), row.redrawn ? drawn : 0);
    }
}

TEST_F(ValueGaugeTest, AStaticTextKeepsAtMostSixtyThreeCharacters)
{
    // Two lengths that fit, 62 and 63, and two that are cut, 64 and 70, so that an error of one at
    // the limit shows.
    const std::size_t lengths[] = { 62, 63, 64, 70 };
    bootGauges(
        [&](std::uint32_t font) {
            std::vector<std::string> gauges;
            for (std::size_t i = 0; i < std::size(lengths); ++i) {
                const std::string text(lengths[i], 'W');
                gauges.push_back(gauge(7,
                    TagList().u16(1022, 0).u16(1023, static_cast<std::uint16_t>(20 * i)).u16(1043, kWhite).text(1007, text.c_str()).u32(10012, font)));
            }
            return gauges;
        },
        0);
    for (std::size_t i = 0; i < std::size(lengths); ++i) {
        SCOPED_TRACE(lengths[i]);
        // The type of min is spelled out because the length is a size_t and 63 an int, from which
        // the template could not deduce one type.
        EXPECT_EQ(std::strlen(gaugeAt<TextGauge>(i).text()), std::min<std::size_t>(lengths[i], 63));
    }
}

// A position on the display's far edge is kept: the text lies off the display and nothing shows.
TEST_F(ValueGaugeTest, AnEcuTextOnTheDisplaysEdgeShowsNothing)
{
    bootGauges(
        [](std::uint32_t font) {
            const auto at = [font](std::uint16_t x, std::uint16_t y) {
                return gauge(13, TagList().u16(1022, x).u16(1023, y).u16(1043, kWhite).u32(10012, font), { { 0 } });
            };
            // Positions run from 0 to the width or height less one, so these are the first ones
            // off the display, one to the right and one at the bottom. Both gauges read input 0,
            // and one pushData feeds them both.
            return std::vector { at(kDisplayWidth, 10), at(10, kDisplayHeight) };
        },
        1);
    pushData(0, "ENGINE OK");
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(gaugeAt<ECUTextGauge>(i).text(), "ENGINE OK");
    }
    // The whole display is searched, not just the edge, so a text that wraps round to the next row
    // or is moved back inside is found too.
    EXPECT_EQ(countPixels(0, 0, kDisplayWidth - 1, kDisplayHeight - 1, kWhite), 0);
}

TEST_F(ValueGaugeTest, AShorterEcuTextErasesAllOfTheLongestOnes)
{
    bootGauges(
        [](std::uint32_t font) {
            return std::vector { gauge(
                13, TagList().u16(1022, 10).u16(1023, 10).u16(1043, kWhite).u32(10012, font), { { 0 } }) };
        },
        1);
    auto& text = gaugeAt<ECUTextGauge>(0);
    // Texts that fill the buffer to its last byte or one short of it; glyph cells are 9 pixels.
    for (std::size_t length : { 45u, 46u, 47u }) {
        SCOPED_TRACE(length);
        const std::string longText(length, 'W');
        pushData(0, longText.c_str());
        ASSERT_STREQ(text.text(), longText.c_str());
        ASSERT_GT(countPixels(10 + int(length - 1) * 9, 10, 10 + int(length) * 9 - 1, 26, kWhite), 0);
        // The mark sits 4 pixels beyond the end of the old text. With 47 characters the text ends
        // at x = 432 and the mark is at 437, so an erasure that goes one cell too far wipes it.
        const int marker = 10 + int(length) * 9 + 4;
        gfxPutPixel(marker, 14, 0x00FF00);
        pushData(0, "OK");
        EXPECT_STREQ(text.text(), "OK");
        // The window begins at the third cell, x = 28, just after the two glyphs of "OK". The mark
        // lies inside it but is green, so it is not counted.
        EXPECT_EQ(countPixels(10 + 2 * 9, 10, 10 + 48 * 9, 26, kWhite), 0)
            << "a glyph of the old text is left";
        EXPECT_EQ(pixel(marker, 14), rgb888To565(0x00FF00)) << "erased past the old text";
        // Takes the mark away before the next, longer text: the one set for 45 characters, at x =
        // 419, lies inside the 46th cell.
        gfxPutPixel(marker, 14, 0);
    }
}

// The warning input of an ECU text turns the text into the warning colour and back.
TEST_F(ValueGaugeTest, AnEcuTextTakesTheWarningColourWhileItsWarningInputIsSet)
{
    constexpr std::uint16_t kRed = 0xF800;
    bootGauges(
        [](std::uint32_t font) {
            return std::vector { gauge(13,
                TagList().u16(1022, 10).u16(1023, 10).u16(1043, kWhite).u32(10012, font).u16(1061, kRed),
                { { 0 }, { 1, 2 } }) };
        },
        2);
    const auto count = [&](std::uint16_t colour) { return countPixels(10, 10, 10 + 3 * 9, 26, colour); };
    // The warning is set before there is a text. Nothing may be drawn yet, but the state has to be
    // kept so that "OIL" arrives in red straight away.
    push(1, 1);
    EXPECT_EQ(count(kRed), 0) << "no text yet";
    pushData(0, "OIL");
    const int drawn = count(kRed);
    EXPECT_GT(drawn, 0) << "a text that arrives in a warning";
    EXPECT_EQ(count(kWhite), 0);
    push(1, 0);
    // The same glyphs in another colour have exactly as many pixels, so equal counts with none of
    // the other colour left show that the whole text was drawn again.
    EXPECT_EQ(count(kWhite), drawn);
    EXPECT_EQ(count(kRed), 0);
    // Any value other than 0 sets the warning, not just 1; going from 5 to 7 is no change of
    // state.
    push(1, 5);
    EXPECT_EQ(count(kRed), drawn);
    EXPECT_EQ(count(kWhite), 0);
    push(1, 7);
    EXPECT_EQ(count(kRed), drawn) << "still in the warning";
    push(1, 0);
    EXPECT_EQ(count(kWhite), drawn);
}

// A redrawn area over a flashing ECU text in its hidden half leaves the text hidden: nothing is drawn.
TEST_F(ValueGaugeTest, ARedrawnAreaLeavesAHiddenEcuTextHidden)
{
    const int drawn = showFlashingOilText();
    ASSERT_GT(drawn, 0);
    auto& text = gaugeAt<ECUTextGauge>(0);
    text.tick(1001);
    // 1501 is the first moment of the hidden half, so the text is erased here while the gauge
    // still holds it and stays in its warning.
    text.tick(1501);
    ASSERT_EQ(inOilText(kRed), 0);
    // The area is painted anew in another colour before the gauges are asked to redraw.
    gfxFillScreen(0x00FF00);
    const std::uint16_t green = rgb888To565(0x00FF00);
    // Counts the green before the redraw: a glyph drawn over it would lower the number. The text
    // must then come back complete at 2001, when the next shown half begins.
    const int area = inOilText(green);
    text.redrawArea(0, 0, 799, 479, 0x00FF00);
    EXPECT_EQ(inOilText(green), area) << "nothing drawn over the new background";
    text.tick(2001);
    EXPECT_EQ(inOilText(kRed), drawn);
}

// An ECU text whose flag asks for it flashes in its warning like a value: shown in the first half
// of each second; a text that arrives while hidden comes with the next half.
TEST_F(ValueGaugeTest, AFlashingEcuTextWarningShowsTheFirstHalfOfEachSecond)
{
    const int drawn = showFlashingOilText();
    ASSERT_GT(drawn, 0);
    auto& text = gaugeAt<ECUTextGauge>(0);
    text.tick(1001);
    const struct
    {
        std::uint32_t t;
        bool hidden;
    } rows[] = { { 1200, false }, { 1500, false }, { 1501, true }, { 2000, true }, { 2001, false }, { 2501, true } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.t);
        text.tick(row.t);
        EXPECT_EQ(inOilText(kRed), row.hidden ? 0 : drawn);
        EXPECT_EQ(inOilText(kWhite), 0);
    }
    // 2600 is in the hidden half, so the text is stored at once but not drawn until 3001.
    text.setData("FUEL", 2600);
    EXPECT_EQ(inOilText(kRed), 0) << "hidden";
    text.tick(3001);
    EXPECT_STREQ(text.text(), "FUEL");
    EXPECT_GT(inOilText(kRed), 0);
    push(1, 0);
    // 3600 would fall in the hidden half if the text were still flashing, so white pixels here
    // show that leaving the warning ends the flashing and not only the colour.
    text.tick(3600);
    EXPECT_GT(inOilText(kWhite), 0) << "out of the warning nothing flashes";
    EXPECT_EQ(inOilText(kRed), 0);
}

TEST_F(ValueGaugeTest, AVerticalTextRunsUpwards)
{
    bootGauges(
        [](std::uint32_t font) {
            return std::vector { gauge(7, TagList().u16(1022, 100).u16(1023, 50).u16(1043, kWhite).text(1007, "AB").u8(1141, 2).u32(10012, font)) };
        },
        0);
    // Each glyph centred on x = 100 (left edge 96), "B" on the first line, "A" one line below.
    const auto matches = [this](char c, int top) {
        // A glyph has one byte per row with the leftmost pixel in bit 0x80. Its 14 rows start one
        // pixel below the top of a 16-pixel line, and both set and unset pixels are compared, so
        // stray pixels inside the glyph fail too.
        const std::uint8_t* glyph = builtinGlyph(static_cast<unsigned char>(c));
        for (int r = 0; r < 14; ++r)
            for (int b = 0; b < 8; ++b)
                if (((glyph[r] & (0x80 >> b)) != 0) != (pixel(96 + b, top + 1 + r) == kWhite))
                    return false;
        return true;
    };
    EXPECT_TRUE(matches('B', 50));
    EXPECT_TRUE(matches('A', 66));
}

TEST_F(ValueGaugeTest, AFlashingStyledTextIsErasedWhereItWasDrawn)
{
    bootGauges(
        [](std::uint32_t font) {
            // Style 3 of tag 1141 sets the letters one below the other. The only input has role 2,
            // so it switches the warning and the text itself stays as designed.
            return std::vector { gauge(7,
                TagList().u16(1022, 100).u16(1023, 50).u16(1043, kWhite).u16(1061, kRed).text(1007, "WARN").u8(1141, 3).u8(6039, 1).u32(10012, font),
                { { 0, 2 } }) };
        },
        1);
    auto& text = gaugeAt<TextGauge>(0);
    push(0, 1);
    ASSERT_TRUE(text.inWarning());
    EXPECT_GT(countPixels(90, 50, 110, 50 + 4 * 16, kRed), 0);
    text.tick(1001);
    text.tick(1600);
    EXPECT_TRUE(text.hidden());
    // The window covers a column of four lines of 16 pixels. Erasing a horizontal line, as for a
    // plain text, would leave letters standing below the first line.
    EXPECT_EQ(countPixels(90, 50, 110, 50 + 4 * 16, kRed), 0);
    EXPECT_EQ(countPixels(90, 50, 110, 50 + 4 * 16, kWhite), 0);
    text.tick(2001);
    EXPECT_GT(countPixels(90, 50, 110, 50 + 4 * 16, kRed), 0);
    // Shown in its warning, an area redrawn over it draws it again.
    gfxRect(80, 40, 200, 130, 0, 1, 0);
    ASSERT_EQ(countPixels(90, 50, 110, 50 + 4 * 16, kRed), 0);
    text.redrawArea(80, 40, 200, 130, 0);
    EXPECT_GT(countPixels(90, 50, 110, 50 + 4 * 16, kRed), 0);
}

TEST_F(ValueGaugeTest, ARedrawnAreaPaintsAgainTheGaugesWhoseTextItHolds)
{
    // Three gauges at x = 400: left-aligned text runs right of x, right-aligned text left of it.
    bootGauges(
        [](std::uint32_t font) {
            std::vector<std::string> gauges;
            // Each gauge gets its own alignment, its own input of the same number and a line of
            // its own at y = 100, 200 or 300, so a redraw of one does not touch the others'
            // pixels.
            for (std::uint8_t justify = 0; justify < 3; ++justify)
                gauges.push_back(gauge(6,
                    TagList()
                        .u16(1022, 400)
                        .u16(1023, static_cast<std::uint16_t>(100 + 100 * justify))
                        .u16(1043, kWhite)
                        .u16(1061, kRed)
                        .u8(1107, justify)
                        .text(1016, "#")
                        .u32(10012, font),
                    { { justify } }));
            return gauges;
        },
        3);
    for (std::uint16_t i = 0; i < 3; ++i)
        push(i, 88);
    struct Row
    {
        const char* name;
        int justify;
        std::int16_t left, right;
        bool redrawn;
    };
    // The anchors are x = 404, 400 and 396 for left, centred and right. An area holds one only
    // when it lies strictly between the edges: from 403 it is inside, from 404 it is not. The
    // centred gauge's area from 400 fails for the same reason.
    const Row rows[] = {
        { "left-aligned, area right of x", 0, 400, 460, true },
        { "left-aligned, area left of x", 0, 340, 400, false },
        { "centred, area around x", 1, 395, 405, true },
        { "centred, area right of x", 1, 400, 460, false },
        { "right-aligned, area left of x", 2, 340, 400, true },
        { "right-aligned, area right of x", 2, 400, 460, false },
        // The anchor lies half a digit's width (4 pixels in the test font) inside the text's edge.
        { "left-aligned, area from just before the anchor", 0, 403, 460, true },
        { "left-aligned, area from the anchor", 0, 404, 460, false },
        { "right-aligned, area to just past the anchor", 2, 340, 397, true },
        { "right-aligned, area to the anchor", 2, 340, 396, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int top = 100 + 100 * row.justify;
        ASSERT_GT(countPixels(300, top, 500, top + 16, kWhite), 0);
        gfxRect(300, top - 10, 500, top + 30, 0, 1, 0);
        ASSERT_EQ(countPixels(300, top, 500, top + 16, kWhite), 0);
        gaugeAt<ValueGauge>(row.justify).redrawArea(row.left, static_cast<std::int16_t>(top - 10), row.right,
            static_cast<std::int16_t>(top + 30), 0);
        EXPECT_EQ(countPixels(300, top, 500, top + 16, kWhite) > 0, row.redrawn);
        // Several rows use the same gauge, and each begins by asserting that its text is there. A
        // row that left it blank therefore brings it back with an area wide enough to hold any of
        // the three anchors.
        if (!row.redrawn)
            gaugeAt<ValueGauge>(row.justify).redrawArea(300, static_cast<std::int16_t>(top - 10), 500,
                static_cast<std::int16_t>(top + 30), 0);
    }
}

// A text's anchor for repainting is half a line below its top: an area repaints it only when the
// anchor lies strictly inside.
TEST_F(ValueGaugeTest, AnAreaRepaintsAStaticTextWhenItHoldsTheMiddleOfItsLine)
{
    bootGauges(
        [](std::uint32_t font) {
            return std::vector { gauge(7, TagList().u16(1022, 100).u16(1023, 50).u16(1043, kWhite).text(1007, "AB").u32(10012, font)) };
        },
        0);
    struct Row
    {
        std::int16_t top, bottom;
        bool redrawn; // the anchor is at y = 58
    };
    for (const Row& row : { Row { 40, 80, true }, Row { 56, 90, true }, Row { 50, 58, false }, Row { 58, 90, false },
             Row { 57, 59, true } }) {
        SCOPED_TRACE(testing::Message() << row.top << " to " << row.bottom);
        ASSERT_GT(countPixels(90, 50, 130, 66, kWhite), 0);
        gfxRect(80, 40, 200, 90, 0, 1, 0);
        ASSERT_EQ(countPixels(90, 50, 130, 66, kWhite), 0);
        gaugeAt<TextGauge>(0).redrawArea(90, row.top, 200, row.bottom, 0);
        EXPECT_EQ(countPixels(90, 50, 130, 66, kWhite) > 0, row.redrawn);
        // Brings the text back for the next row, whose first assertion needs it; 40 to 80 holds
        // the anchor.
        gaugeAt<TextGauge>(0).redrawArea(90, 40, 200, 80, 0);
    }
}

// A right-aligned value that changes looks as the new value drawn afresh beside it: what changed,
// counted from the end, is erased and drawn again.
TEST_F(ValueGaugeTest, AChangedRightAlignedValueLooksAsTheNewValueDrawnAfresh)
{
    // The pairs cover every digit changing, a text getting shorter, one getting longer and a
    // single digit in the middle: 1208 and 1218 differ only in the second character from the end.
    const struct
    {
        double before, after;
    } rows[] = { { 88, 17 }, { 1234, 56 }, { 7, 1234 }, { 1208, 1218 } };
    constexpr int kRows = 4;
    bootGauges(
        [](std::uint32_t font) {
            std::vector<std::string> gauges;
            // Gauges come in pairs on one line: the even one at x = 400 gets both values, the odd
            // one at x = 700 only the second. Lines are 60 pixels apart, more than the 40 rows
            // compared below.
            for (std::uint16_t i = 0; i < 2 * kRows; ++i)
                gauges.push_back(gauge(6,
                    TagList()
                        .u16(1022, static_cast<std::uint16_t>(i % 2 ? 700 : 400))
                        .u16(1023, static_cast<std::uint16_t>(40 + 60 * (i / 2)))
                        .u16(1043, kWhite)
                        .u16(1061, kRed)
                        .u8(1107, 2)
                        .text(1016, "####")
                        .u32(10012, font),
                    { { static_cast<std::uint8_t>(i) } }));
            return gauges;
        },
        2 * kRows);
    for (int r = 0; r < kRows; ++r) {
        const auto& row = rows[r];
        SCOPED_TRACE(testing::Message() << row.before << " to " << row.after);
        const auto changed = static_cast<std::uint16_t>(2 * r), fresh = static_cast<std::uint16_t>(2 * r + 1);
        push(changed, row.before);
        push(changed, row.after);
        push(fresh, row.after);
        const int top = 40 + 60 * r - 10;
        // Without this check two empty areas would count as equal and the comparison would prove
        // nothing.
        ASSERT_GT(countPixels(300, top, 420, top + 40, kWhite), 0);
        int differing = 0;
        // The pixels are compared one by one with those 300 columns to the right, the distance
        // between the two gauges. The area starts 10 rows above the text, so leftovers above and
        // below it count as well.
        for (int y = top; y < top + 40; ++y)
            for (int x = 300; x < 420; ++x)
                differing += pixel(x, y) != pixel(x + 300, y) ? 1 : 0;
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(ValueGaugeTest, GoldenTextGauges)
{
    bootGauges(
        [](std::uint32_t font) {
            // Builds the tags of a value gauge with its own alignment and colour; the warning
            // colour is red throughout, but only the third gauge has a threshold.
            const auto at = [font](int x, int y, std::uint8_t justify, const char* format, std::uint16_t colour) {
                return TagList()
                    .u16(1022, static_cast<std::uint16_t>(x))
                    .u16(1023, static_cast<std::uint16_t>(y))
                    .u16(1043, colour)
                    .u16(1061, kRed)
                    .u8(1107, justify)
                    .text(1016, format)
                    .u32(10012, font);
            };
            return std::vector {
                gauge(6, at(40, 40, 0, "###.##", kWhite), { { 0 } }),
                gauge(6, at(400, 40, 1, "-9999", kYellow), { { 1 } }),
                gauge(6, at(760, 40, 2, "#.#", kCyan).f64(1045, 50.0), { { 2 } }),
                gauge(6, at(40, 80, 0, "HH:MM:SS.FF", kWhite), { { 3 } }),
                gauge(6, at(400, 80, 1, "X", kYellow), { { 4 } }),
                gauge(6, at(760, 80, 2, "VD", kCyan)),
                gauge(7, TagList().u16(1022, 40).u16(1023, 140).u16(1043, kWhite).text(1007, "Plain text").u32(10012, font)),
                gauge(7, TagList().u16(1022, 300).u16(1023, 140).u16(1043, kYellow).text(1007, "Reversed").u8(1141, 1).u32(10012, font)),
                gauge(7, TagList().u16(1022, 600).u16(1023, 140).u16(1043, kCyan).text(1007, "UP").u8(1141, 2).u32(10012, font)),
                gauge(7, TagList().u16(1022, 700).u16(1023, 140).u16(1043, kCyan).text(1007, "DOWN").u8(1141, 3).u32(10012, font)),
                gauge(13, TagList().u16(1022, 40).u16(1023, 300).u16(1043, kWhite).u16(1033, kNavy).u32(10012, font), { { 5 } }),
                gauge(13, TagList().u16(1022, 400).u16(1023, 340).u16(1043, kYellow).u8(1107, 1).u32(10012, font), { { 6 } }),
            };
        },
        7, kNavy);
    // The values are picked to fill the formats: 77.7 is above the threshold of 50, so that gauge
    // is drawn in its warning colour and not in cyan, 3725.5 seconds are 01:02:05.50, and 48879 is
    // BEEF in hexadecimal.
    push(0, 123.456);
    push(1, -42);
    push(2, 77.7);
    push(3, 3725.5);
    push(4, 48879);
    pushData(5, "ECU TEXT: OIL PRESSURE LOW");
    pushData(6, "Centred ECU text");
    // The comparison answers with an empty string when the frame matches; otherwise the string it
    // returns is printed with the failure. Inputs 0 to 6 must have been pushed before, since the
    // frame is compared as a whole.
    EXPECT_EQ(dstest::compareWithGolden(settle(), "gauges_text"), "");
}

} // namespace
