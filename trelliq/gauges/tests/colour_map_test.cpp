// Colour map presets and their evaluation.
#include "trelliq/gauges/colour_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// What both the gradient and the map give when there is no preset to evaluate: opaque black, not a
// transparent colour.
constexpr GaugeColour black { 0, 0, 0, 255 };

// Start and end stay at their defaults here, under which the value passed to colourAt is the
// position between 0 and 1 itself.
TEST(ColourMapGradient, Evaluation)
{
    struct Case
    {
        const char* name;
        int preset;
        double t;
        GaugeColour expected;
    };
    // Preset 4 runs from blue to red, so halfway each channel is 127.5 and is cut to 127, not
    // rounded to 128. Outside the stops the nearest end colour holds. A NaN compares false with
    // everything, so its result, the first stop, has to be settled explicitly.
    const Case cases[] = {
        { "preset 4 halfway, bytes truncated", 4, 0.5, { 127, 0, 127, 255 } },
        { "preset 4 start", 4, 0.0, { 0, 0, 255, 255 } },
        { "preset 1 at a stop", 1, 0.25, { 0, 255, 255, 255 } },
        { "preset 11 halfway between its two close stops", 11, 0.2505, { 0, 127, 44, 255 } },
        { "preset 11 flat band", 11, 0.3, { 0, 255, 0, 255 } },
        { "preset 2 at 1/6", 2, 1.0 / 6.0, { 0, 0, 255, 255 } },
        { "above the last stop", 7, 1.2, { 255, 0, 0, 255 } },
        { "below the first stop", 7, -0.5, { 0, 0, 89, 255 } },
        { "a NaN gives the first stop", 12, std::nan(""), { 255, 0, 255, 255 } },
        { "preset 13 is empty", 13, 0.5, black },
        { "preset 0 is empty", 0, 0.5, black },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColourMapGradient g;
        g.loadPreset(c.preset);
        EXPECT_EQ(g.colourAt(c.t), c.expected);
    }
}

TEST(ColourMapGradient, StartAndEndSpreadThePresetOverX)
{
    struct Case
    {
        const char* name;
        double start;
        double end;
        double x;
        GaugeColour expected;
    };
    // The position is (x - start) / (end - start). For 12.5 in 10 to 20 that is 0.25, so red is
    // 63.75, cut to 63, and blue 191.25, cut to 191. The falling range gives the same: (17.5 - 20)
    // / (10 - 20) = 0.25.
    const Case cases[] = {
        { "halfway", 10, 20, 15, { 127, 0, 127, 255 } },
        { "a quarter", 10, 20, 12.5, { 63, 0, 191, 255 } },
        { "at the end", 10, 20, 20, { 255, 0, 0, 255 } },
        { "at the start", 10, 20, 10, { 0, 0, 255, 255 } },
        { "falling, a quarter from the start", 20, 10, 17.5, { 63, 0, 191, 255 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColourMapGradient g;
        g.loadPreset(4);
        g.start = c.start;
        g.end = c.end;
        EXPECT_EQ(g.colourAt(c.x), c.expected);
    }
}

TEST(ColourMapGradient, EachPresetShowsItsColoursAtItsStops)
{
    struct Case
    {
        int preset;
        double t;
        GaugeColour expected;
    };
    // Exactly at a stop nothing is mixed, so these are the preset's own bytes and a changed table
    // entry shows up directly.
    const Case cases[] = {
        { 1, 0.75, { 255, 255, 0, 255 } }, // yellow
        { 1, 0.5, { 0, 255, 0, 255 } }, // green
        { 1, 1.0, { 255, 0, 0, 255 } }, // red
        { 3, 1.0, { 255, 255, 255, 255 } }, // white
        { 6, 0.6, { 24, 53, 103, 255 } },
        { 6, 0.75, { 46, 100, 158, 255 } },
        { 6, 0.9, { 23, 173, 203, 255 } },
        { 6, 1.0, { 0, 250, 250, 255 } },
        { 7, 0.0, { 0, 0, 89, 255 } }, // navy
        { 7, 0.75, { 255, 242, 0, 255 } }, // sun
        { 8, 0.33, { 145, 23, 0, 255 } },
        { 9, 0.4, { 103, 4, 103, 255 } },
        { 12, 0.0, { 255, 0, 255, 255 } }, // magenta
        { 12, 0.25, { 0, 0, 255, 255 } }, // blue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "preset " << c.preset << " at " << c.t);
        ColourMapGradient g;
        g.loadPreset(c.preset);
        EXPECT_EQ(g.colourAt(c.t), c.expected);
    }
}

TEST(ColourMapGradient, PresetNamesForAChoiceListRunFromNoneToCustom)
{
    EXPECT_EQ(vork::toUtf8(colourMapPresetName(0)), "{None}");
    // The list's names for 1 to presetCount must match the gradient's own; only "{None}" before
    // them and "Custom" after them are added.
    for (int n = 1; n <= ColourMapGradient::presetCount; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(colourMapPresetName(n), ColourMapGradient::presetName(n));
    }
    EXPECT_EQ(vork::toUtf8(colourMapPresetName(12)), "Visible Spectrum");
    EXPECT_EQ(vork::toUtf8(colourMapPresetName(ColourMapGradient::presetCount + 1)), "Custom");
    EXPECT_TRUE(colourMapPresetName(ColourMapGradient::presetCount + 2).IsEmpty());
    EXPECT_TRUE(colourMapPresetName(-1).IsEmpty());
}

TEST(ColourMapGradient, PresetTable)
{
    // Rules each preset table keeps: it starts at 0.0, ends at 1.0, and its positions do not fall.
    // Two stops may share a position.
    for (int n = 1; n <= 12; ++n) {
        ColourMapGradient g;
        g.loadPreset(n);
        EXPECT_EQ(g.preset(), n);
        // Stops the test here on failure, as front() and back() of an empty list are undefined.
        ASSERT_FALSE(g.stops().empty());
        EXPECT_EQ(g.stops().front().position, 0.0) << n;
        EXPECT_EQ(g.stops().back().position, 1.0) << n;
        for (std::size_t i = 1; i < g.stops().size(); ++i)
            EXPECT_LE(g.stops()[i - 1].position, g.stops()[i].position) << n;
        EXPECT_FALSE(ColourMapGradient::presetName(n).empty());
    }
    EXPECT_EQ(ColourMapGradient::presetName(4), vork::String("Blue - Red"));
    EXPECT_EQ(ColourMapGradient::presetName(12), vork::String("Visible Spectrum"));
    EXPECT_TRUE(ColourMapGradient::presetName(13).empty());
    ColourMapGradient g;
    g.loadPreset(13);
    // An unknown number is not kept: the gradient reports 0, the same as having no preset.
    EXPECT_EQ(g.preset(), 0);
    EXPECT_TRUE(g.isEmpty());
    g.loadPreset(3);
    // Preset 3 has stops, but with no distance between start and end there is nothing to spread
    // them over, so the gradient counts as empty.
    g.end = g.start;
    EXPECT_TRUE(g.isEmpty());
}

TEST(ColourMap, ValuesAreClampedToTheRange)
{
    struct Case
    {
        const char* name;
        ColourMap map;
        double value;
        GaugeColour expected;
    };
    // In the falling range, 25 is at (25 - 100) / (0 - 100) = 0.75, and 0.75 * 255 is cut to 191.
    // With start equal to end the division is by zero: 11 gives plus infinity and so the last
    // colour, 9 gives minus infinity and so the first, and 10 gives 0 / 0, a NaN, which also takes
    // the first.
    const Case cases[] = {
        { "middle", { 4, 0, 100 }, 50, { 127, 0, 127, 255 } },
        { "below the start", { 4, 0, 100 }, -50, { 0, 0, 255, 255 } },
        { "above the end", { 4, 0, 100 }, 500, { 255, 0, 0, 255 } },
        { "falling range", { 3, 100, 0 }, 25, { 191, 191, 191, 255 } },
        { "start equals end, above", { 4, 10, 10 }, 11, { 255, 0, 0, 255 } },
        { "start equals end, below", { 4, 10, 10 }, 9, { 0, 0, 255, 255 } },
        { "start equals end, at it (NaN)", { 4, 10, 10 }, 10, { 0, 0, 255, 255 } },
        { "no preset", { 0, 0, 100 }, 50, black },
        { "preset out of range", { 99, 0, 100 }, 50, black },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.map.colourOf(c.value), c.expected);
    }
    EXPECT_EQ((ColourMap { 1, 0, 100 }), (ColourMap { 1, 0, 100 }));
    // The maps differ in the end value alone, so comparing just the preset would not be enough.
    EXPECT_NE((ColourMap { 1, 0, 100 }), (ColourMap { 1, 0, 99 }));
}

} // namespace
