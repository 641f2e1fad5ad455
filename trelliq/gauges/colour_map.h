// Colour maps: the stored value ColourMap (a preset spread over a start and an end value) and the
// gradient of the twelve presets that evaluates it.
#pragma once

#include <cstdint>
#include <vector>

#include "trelliq/gauges/gauge_geometry.h"
#include "vork/base/string.h"

struct ColourMap
{
    std::int32_t preset = 0; ///< 1 to 12; 0: no colour map
    double start = 0.0;
    double end = 100.0;

    /// The colour of a value: t = (v - start) / (end - start) clamped to [0, 1] through the preset's
    /// gradient; a preset outside 1 to 12 gives opaque black.
    GaugeColour colourOf(double value) const;

    friend bool operator==(const ColourMap&, const ColourMap&) = default;
};

/// The translated name of a preset number as lists show it: 0 "{None}", 1 to 12 the presets, 13
/// "Custom" (never offered for choice); empty for any other number.
vork::String colourMapPresetName(int number);

class ColourMapGradient
{
public:
    struct Stop
    {
        GaugeColour colour;
        double position = 0.0;
    };

    /// Number of presets (1 to presetCount).
    static constexpr int presetCount = 12;
    /// The name the colour map picker lists; empty outside 1 to 12.
    static vork::String presetName(int preset);

    /// Empties the stops and loads preset n (1 to 12); any other n leaves preset 0 and no stops.
    void loadPreset(int n);
    /// Preset 0, start equal to end, or no stops.
    bool isEmpty() const;
    /// Opaque black when empty; else the colour at t = (x - start) / (end - start), each byte
    /// interpolated in doubles and truncated. Beyond the last stop: its colour; before the first:
    /// the first's (a NaN t too).
    GaugeColour colourAt(double x) const;

    int preset() const { return preset_; }
    const std::vector<Stop>& stops() const { return stops_; }
    double start = 0.0;
    double end = 1.0;

private:
    int preset_ = 0;
    std::vector<Stop> stops_;
};
