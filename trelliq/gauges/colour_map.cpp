// The twelve colour map presets and the evaluation of a colour map.
#include "trelliq/gauges/colour_map.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "vork/base/format.h"

namespace {

// The result is opaque. A component outside 0 to 255 would wrap in the cast, as 256 does to 0.
constexpr GaugeColour rgb(int r, int g, int b)
{
    return { static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255 };
}

constexpr GaugeColour black = rgb(0, 0, 0);
constexpr GaugeColour white = rgb(255, 255, 255);
constexpr GaugeColour red = rgb(255, 0, 0);
constexpr GaugeColour green = rgb(0, 255, 0);
constexpr GaugeColour blue = rgb(0, 0, 255);
constexpr GaugeColour cyan = rgb(0, 255, 255);
constexpr GaugeColour yellow = rgb(255, 255, 0);
constexpr GaugeColour magenta = rgb(255, 0, 255);
constexpr GaugeColour navy = rgb(0, 0, 89);
constexpr GaugeColour sun = rgb(255, 242, 0);

using Stops = std::vector<ColourMapGradient::Stop>;

// The name is the untranslated text; colourMapPresetName translates it.
struct Preset
{
    const char* name;
    Stops stops;
};

// Entry i is preset i + 1, and ColourMap keeps that number, so reordering entries would change the
// colours of existing maps. The table must hold exactly presetCount entries, and each entry's
// positions must rise from 0 to 1, because colourAt finds its stop with a binary search.
const std::vector<Preset>& presets()
{
    static const std::vector<Preset> table = {
        { "5 Colour", { { blue, 0.0 }, { cyan, 0.25 }, { green, 0.5 }, { yellow, 0.75 }, { red, 1.0 } } },
        { "7 Colour",
            { { black, 0.0 }, { blue, 1.0 / 6.0 }, { cyan, 1.0 / 3.0 }, { green, 0.5 }, { yellow, 2.0 / 3.0 },
                { red, 5.0 / 6.0 }, { white, 1.0 } } },
        { "Monochrome", { { black, 0.0 }, { white, 1.0 } } },
        { "Blue - Red", { { blue, 0.0 }, { red, 1.0 } } },
        { "Black - Cyan - White", { { black, 0.0 }, { cyan, 0.5 }, { white, 1.0 } } },
        { "Deep Sea",
            { { black, 0.0 }, { rgb(24, 53, 103), 0.6 }, { rgb(46, 100, 158), 0.75 }, { rgb(23, 173, 203), 0.9 },
                { rgb(0, 250, 250), 1.0 } } },
        { "Colour Spectrum", { { navy, 0.0 }, { blue, 0.25 }, { green, 0.5 }, { sun, 0.75 }, { red, 1.0 } } },
        { "Incandescent", { { black, 0.0 }, { rgb(145, 23, 0), 0.33 }, { sun, 0.66 }, { white, 1.0 } } },
        { "Heated Metal",
            { { black, 0.0 }, { rgb(103, 4, 103), 0.4 }, { red, 0.6 }, { sun, 0.8 }, { white, 1.0 } } },
        { "Sunrise", { { red, 0.0 }, { sun, 0.66 }, { white, 1.0 } } },
        { "Stepped Colours",
            { { navy, 0.0 }, { navy, 0.25 }, { green, 0.251 }, { green, 0.5 }, { sun, 0.51 }, { sun, 0.75 },
                { red, 0.76 }, { red, 1.0 } } },
        { "Visible Spectrum", { { magenta, 0.0 }, { blue, 0.25 }, { green, 0.5 }, { yellow, 0.75 }, { red, 1.0 } } },
    };
    return table;
}

// With f from 0 to 1 the result stays between the two bytes. The fraction is cut off, not rounded:
// mix(0, 255, 0.5) is 127.5 and gives 127.
std::uint8_t mix(std::uint8_t lower, std::uint8_t upper, double f)
{
    return static_cast<std::uint8_t>(static_cast<int>(lower + (double(upper) - double(lower)) * f));
}

} // namespace

vork::String colourMapPresetName(int number)
{
    // Built and translated once, at the first call. The index in the list is the preset number: 0
    // for none, 1 to 12 for the presets, 13 for the custom entry.
    static const std::vector<vork::String> names = [] {
        std::vector<vork::String> list { vork::translate("{None}") };
        for (int n = 1; n <= ColourMapGradient::presetCount; ++n)
            list.push_back(vork::translate(ColourMapGradient::presetName(n)));
        list.push_back(vork::translate("Custom"));
        return list;
    }();
    // The negative test must come before the cast, which would turn -1 into a huge index.
    if (number < 0 || std::size_t(number) >= names.size())
        return vork::String();
    return names[std::size_t(number)];
}

vork::String ColourMapGradient::presetName(int preset)
{
    if (preset < 1 || preset > presetCount)
        return vork::String();
    return vork::String(presets()[static_cast<std::size_t>(preset - 1)].name);
}

void ColourMapGradient::loadPreset(int n)
{
    // Cleared first so that a number out of range leaves nothing of the previous preset. The start
    // and end values are not touched.
    stops_.clear();
    if (n < 1 || n > presetCount) {
        preset_ = 0;
        return;
    }
    preset_ = n;
    stops_ = presets()[static_cast<std::size_t>(n - 1)].stops;
}

bool ColourMapGradient::isEmpty() const
{
    // The exact comparison of start and end keeps colourAt from dividing by zero.
    return preset_ == 0 || start == end || stops_.empty();
}

GaugeColour ColourMapGradient::colourAt(double x) const
{
    if (isEmpty())
        return black;
    // A reversed range works too: with start 100 and end 0, x = 25 gives t = 0.75.
    const double t = (x - start) / (end - start);
    // the first stop whose position is at or above t; a NaN t finds none of them below, so the
    // comparison (not >= t) puts it at the first stop
    auto upper = std::partition_point(
        stops_.begin(), stops_.end(), [t](const Stop& s) { return !(s.position >= t); });
    // Each comparison with a NaN is false, so the search above runs past the last stop; without
    // this reset a NaN would get the last colour.
    if (std::isnan(t))
        upper = stops_.begin();
    if (upper == stops_.end())
        return stops_.back().colour;
    // At or before the first stop both iterators name the same stop, so the span is 0 and f
    // becomes 0, which yields the first colour unmixed.
    const auto lower = upper == stops_.begin() ? upper : upper - 1;
    const double span = upper->position - lower->position;
    // For "5 Colour" at t = 0.625 the neighbours are green at 0.5 and yellow at 0.75, so f = 0.125
    // / 0.25 = 0.5 and the colour is (127, 255, 0).
    const double f = span == 0.0 ? 0.0 : (t - lower->position) / span;
    const GaugeColour& a = lower->colour;
    const GaugeColour& b = upper->colour;
    return { mix(a.red, b.red, f), mix(a.green, b.green, f), mix(a.blue, b.blue, f), mix(a.alpha, b.alpha, f) };
}

GaugeColour ColourMap::colourOf(double value) const
{
    ColourMapGradient gradient;
    gradient.loadPreset(preset);
    // With 0 to 100 a value of 150 gives 1.5, clamped to 1. When start equals end the division
    // gives an infinity, which is clamped, or for a value equal to both a NaN, which passes both
    // tests and gets the first stop's colour.
    double t = (value - start) / (end - start);
    if (t < 0.0)
        t = 0.0;
    else if (t > 1.0)
        t = 1.0;
    // The gradient keeps its own range of 0 to 1, so colourAt takes t as it is.
    return gradient.colourAt(t);
}
