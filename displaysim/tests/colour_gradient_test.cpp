// Colour gradients: presets, custom stops, interpolation, and the output that publishes colours.
#include "gauge_fixture.h"
#include "test_outputs.h"

#include "displaysim/colour_gradient.h"
#include "displaysim/graphics.h"
#include "displaysim/output_mgr.h"
#include "displaysim/singletons.h"

#include <cmath>
#include <vector>

namespace {

using namespace displaysim;
using dstest::gauge;
using dstest::GaugeTest;
using dstest::TagList;

// Each call builds a new gradient, so no row inherits stops or a range from the row before it.
// Colours are packed as 0xRRGGBB.
std::uint32_t colourOf(std::int32_t preset, double minimum, double maximum, double value)
{
    ColourGradient g;
    g.setPreset(preset);
    g.minimum = minimum;
    g.maximum = maximum;
    return g.colourAt(value);
}

TEST(ColourGradientTest, ColoursBetweenTheStops)
{
    // A value becomes a position, (value - minimum) / (maximum - minimum), and each channel is
    // then interpolated and truncated: 50 in 0 to 100 gives 0.5, and 255 * 0.5 = 127.5 becomes
    // 0x7F. A reversed range works by the same sum: with 100 to 0, the value 100 lands on position
    // 0 and shows the first stop. Equal limits leave nothing to divide by and give black, although
    // preset 4 has no black stop.
    const struct {
        const char* name;
        std::int32_t preset;
        double minimum, maximum, value;
        std::uint32_t colour;
    } rows[] = {
        { "Blue - Red halfway: both channels truncate", 4, 0, 100, 50, 0x7F007F },
        { "5 Colour at a stop", 1, 0, 100, 25, 0x00FFFF },
        { "5 Colour at the top", 1, 0, 100, 100, 0xFF0000 },
        { "5 Colour above the top", 1, 0, 100, 250, 0xFF0000 },
        { "5 Colour below the bottom", 1, 0, 100, -10, 0x0000FF },
        { "5 Colour between stops", 1, 0, 100, 12.5, 0x007FFF },
        { "7 Colour at a sixth", 2, 0, 6, 1, 0x0000FF },
        { "Monochrome a quarter", 3, 0, 1, 0.25, 0x3F3F3F },
        { "Stepped Colours hold a band", 11, 0, 1, 0.3, 0x00FF00 },
        { "Stepped Colours next band", 11, 0, 1, 0.6, 0xFFF200 },
        { "Sunrise at the start", 10, 0, 1, 0, 0xFF0000 },
        { "a range given the other way round", 4, 100, 0, 100, 0x0000FF },
        { "the other way round at its end", 4, 100, 0, 0, 0xFF0000 },
        { "a range away from zero, halfway", 4, 100, 200, 150, 0x7F007F },
        { "equal minimum and maximum", 4, 50, 50, 50, 0x000000 },
        { "not a number takes the last stop", 4, 0, 100, std::nan(""), 0xFF0000 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(colourOf(row.preset, row.minimum, row.maximum, row.value), row.colour);
    }
}

TEST(ColourGradientTest, PresetsHaveTheirStops)
{
    // Preset ids start at 1, so the count for an id sits at index id - 1.
    const std::size_t counts[12] = { 5, 7, 2, 2, 3, 5, 5, 4, 5, 3, 8, 5 };
    ColourGradient g;
    for (int id = 1; id <= 12; ++id) {
        SCOPED_TRACE(id);
        g.setPreset(id);
        EXPECT_EQ(g.preset(), id);
        // This has to stop the test on failure, because front() and back() below need at least one
        // stop.
        ASSERT_EQ(g.stops().size(), counts[id - 1]);
        EXPECT_EQ(g.stops().front().position, 0.0);
        EXPECT_EQ(g.stops().back().position, 1.0);
        // Neighbours may share a position but must never go backwards.
        for (std::size_t i = 1; i < g.stops().size(); ++i)
            EXPECT_LE(g.stops()[i - 1].position, g.stops()[i].position);
    }
    // The comparisons are exact, so the sixths and thirds must be held as full doubles; a rounded
    // 0.1667 would fail.
    g.setPreset(2);
    EXPECT_EQ(g.stops()[1].position, 1.0 / 6);
    EXPECT_EQ(g.stops()[4].position, 2.0 / 3);
}

// Each preset shows the colours of its stops at their positions (a range of 0 to 1).
TEST(ColourGradientTest, PresetsShowTheirColoursAtTheirStops)
{
    // Positions and colours pair up by index. At a stop the colour must come out exact: since
    // channels truncate, a result a hair under the stop would lose one from a channel. Preset 11
    // gets its hard bands from pairs of close stops, such as 0.25 and 0.251, with the same colour
    // held from 0.251 to 0.5.
    const struct
    {
        std::int32_t preset;
        std::vector<double> positions;
        std::vector<std::uint32_t> colours;
    } rows[] = {
        { 1, { 0, 0.25, 0.5, 0.75, 1 }, { 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000 } },
        { 2, { 0, 1.0 / 6, 1.0 / 3, 0.5, 2.0 / 3, 5.0 / 6, 1 },
            { 0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFFFFFF } },
        { 3, { 0, 1 }, { 0x000000, 0xFFFFFF } },
        { 4, { 0, 1 }, { 0x0000FF, 0xFF0000 } },
        { 5, { 0, 0.5, 1 }, { 0x000000, 0x00FFFF, 0xFFFFFF } },
        { 6, { 0, 0.6, 0.75, 0.9, 1 }, { 0x000000, 0x183567, 0x2E649E, 0x17ADCB, 0x00FAFA } },
        { 7, { 0, 0.25, 0.5, 0.75, 1 }, { 0x000059, 0x0000FF, 0x00FF00, 0xFFF200, 0xFF0000 } },
        { 8, { 0, 0.33, 0.66, 1 }, { 0x000000, 0x911700, 0xFFF200, 0xFFFFFF } },
        { 9, { 0, 0.4, 0.6, 0.8, 1 }, { 0x000000, 0x670467, 0xFF0000, 0xFFF200, 0xFFFFFF } },
        { 10, { 0, 0.66, 1 }, { 0xFF0000, 0xFFF200, 0xFFFFFF } },
        { 11, { 0, 0.25, 0.251, 0.5, 0.51, 0.75, 0.76, 1 },
            { 0x000059, 0x000059, 0x00FF00, 0x00FF00, 0xFFF200, 0xFFF200, 0xFF0000, 0xFF0000 } },
        { 12, { 0, 0.25, 0.5, 0.75, 1 }, { 0xFF00FF, 0x0000FF, 0x00FF00, 0xFFFF00, 0xFF0000 } },
    };
    for (const auto& row : rows) {
        // Guards the indexing of colours by a position's index in the loop below.
        ASSERT_EQ(row.positions.size(), row.colours.size());
        for (std::size_t i = 0; i < row.positions.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "preset " << row.preset << " at " << row.positions[i]);
            EXPECT_EQ(colourOf(row.preset, 0, 1, row.positions[i]), row.colours[i]);
        }
    }
}

TEST(ColourGradientTest, WithoutStopsTheFirstPresetIsBuilt)
{
    // Ids outside 1 to 12 select nothing. The order of the checks matters: colourAt() itself
    // builds preset 1 when there are no stops, so preset() reads 0 before the call and 1 after it.
    for (const std::int32_t id : { 0, 13, 99, -1 }) {
        SCOPED_TRACE(id);
        ColourGradient g;
        g.setPreset(id);
        EXPECT_EQ(g.preset(), 0);
        EXPECT_TRUE(g.stops().empty());
        EXPECT_EQ(g.colourAt(0.25), 0x00FFFFu);
        EXPECT_EQ(g.preset(), 1);
    }
    // Presets 4 and 1 both end in red, so the colour alone would not show that the stops were
    // replaced; the preset id does.
    ColourGradient cleared;
    cleared.setPreset(4);
    cleared.clear();
    EXPECT_EQ(cleared.colourAt(1.0), 0xFF0000u);
    EXPECT_EQ(cleared.preset(), 1);
}

TEST(ColourGradientTest, StopsAtOnePositionKeepTheirOrder)
{
    ColourGradient g;
    g.addStop(0xFF0000, 0.0);
    g.addStop(0xFFFFFF, 1.0);
    // Added after the stop at 1.0 but expected before it, so stops are ordered by position and not
    // by arrival.
    g.addStop(0x0000FF, 0.5);
    g.addStop(0xAB00FF00, 0.5);
    EXPECT_EQ(g.preset(), ColourGradient::kCustom);
    ASSERT_EQ(g.stops().size(), 4u);
    EXPECT_EQ(g.stops()[1].blue, 255);
    EXPECT_EQ(g.stops()[2].green, 255);
    EXPECT_EQ(g.stops()[2].red, 0) << "bits above 23 are ignored";
    EXPECT_EQ(g.colourAt(0.5), 0x00FF00u) << "the last of the stops at 0.5";
    // Below 0.5 the ramp runs from red to the first stop there, blue: halfway, 255 * 0.5 truncates
    // to 0x7F in both channels. The green stop counts only from 0.5 onwards.
    EXPECT_EQ(g.colourAt(0.25), 0x7F007Fu);
}

TEST(ColourGradientTest, TheOutputPublishesOnlyAfterItsStart)
{
    dstest::RecordingOutput input("in", 1);
    dstest::RecordingGauge reader(0, 10);
    ColourGradientOutput output("colour", 2);
    double value;
    value = 0;
    output.loadValue(1005, &value);
    value = 100;
    output.loadValue(1006, &value);
    const std::int32_t preset = 4;
    EXPECT_TRUE(output.loadValue(10045, &preset));
    EXPECT_FALSE(output.loadValue(1016, "x"));
    output.addInput(&input, 1);
    output.addReader(&reader, 3, 7);
    // This value arrives before start(), which discards it, so the same value has to be sent again
    // afterwards.
    output.onInputValue(50, 10, 1);
    EXPECT_FALSE(output.update()) << "not started";
    EXPECT_TRUE(output.start());
    EXPECT_FALSE(output.update()) << "the start forgets the value";
    output.onInputValue(50, 20, 1);
    EXPECT_TRUE(output.update());
    EXPECT_TRUE(output.update()) << "handed out on every pass";
    // Two passes without new input in between must give the reader two entries.
    ASSERT_EQ(reader.values.size(), 2u);
    // The colour travels as a double: 0x7F007F is 127 * 65536 + 127 = 8323199. The 7 is the one
    // given to addReader().
    EXPECT_EQ(reader.values[0], std::make_pair(8323199.0, std::int16_t(7)));
    output.onInputValue(100, 30, 1);
    output.update();
    EXPECT_EQ(reader.values.back().first, double(0xFF0000));
}

// Only values of role 1 are coloured; an output without an input takes none.
TEST(ColourGradientTest, TheOutputTakesOnlyTheValuesOfRoleOne)
{
    dstest::RecordingOutput input("in", 1);
    dstest::RecordingGauge reader(0, 10);
    ColourGradientOutput output("colour", 2);
    const double minimum = 0, maximum = 100;
    const std::int32_t preset = 4;
    output.loadValue(1005, &minimum);
    output.loadValue(1006, &maximum);
    output.loadValue(10045, &preset);
    output.addInput(&input, 1);
    output.addReader(&reader, 3, 7);
    ASSERT_TRUE(output.start());
    output.onInputValue(50, 10, 1);
    // If role 2 were taken, this later value would turn the colour to red, 0xFF0000.
    output.onInputValue(100, 20, 2);
    ASSERT_TRUE(output.update());
    EXPECT_EQ(output.colour(), double(0x7F007F));

    // It starts without an input, yet even a value of role 1 leaves it nothing to publish.
    ColourGradientOutput alone("alone", 3);
    alone.loadValue(10045, &preset);
    ASSERT_TRUE(alone.start());
    alone.onInputValue(50, 10, 1);
    EXPECT_FALSE(alone.update());
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class ColourGradientOutputTest : public GaugeTest
{
};

TEST_F(ColourGradientOutputTest, AWarningBoxShowsTheGradientsColour)
{
    // Carries the same tags that the tests above pass to loadValue(): range 0 to 100 and preset 4.
    const std::string gradient = dstest::record(TagList()
                                                    .u16(1040, 242)
                                                    .f64(1005, 0)
                                                    .f64(1006, 100)
                                                    .u32(10045, 4)
                                                    .outputInput("Feed 0", 0, 1));
    bootGauges(
        [](std::uint32_t) {
            return std::vector { dstest::record(TagList()
                                                    .u16(1019, 12)
                                                    .u16(1022, 100)
                                                    .u16(1023, 100)
                                                    .u16(1020, 50)
                                                    .u16(1021, 30)
                                                    .u8(6013, 1)
                                                    .gaugeInput("Colour", 1, 1, 3)) };
        },
        1, 0x0000, { gradient });
    // The cast yields null both for a missing output and for one of another type, so this covers
    // either case.
    EXPECT_NE(dynamic_cast<ColourGradientOutput*>(fw().outputMgr->find(1)), nullptr);
    push(0, 50);
    // The screen holds 16-bit pixels, so the expected colour goes through the same reduction. Low
    // bits are lost, and close shades can compare equal here.
    EXPECT_EQ(pixel(120, 110), rgb888To565(0x7F007F));
    // A second value at the same pixel shows that the box follows the gradient and does not keep
    // its first colour.
    push(0, 0);
    EXPECT_EQ(pixel(120, 110), rgb888To565(0x0000FF));
}

} // namespace
