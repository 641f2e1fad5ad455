// Colour gradients: a number turned into a 24-bit colour by linear interpolation between colour
// stops, from twelve presets or from stops given one by one; and the output that publishes the
// colour of its input's value (type code 242).
#pragma once

#include "displaysim/output.h"

#include <cstdint>
#include <vector>

namespace displaysim {

struct ColourStop
{
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    double position = 0.0;
};

class ColourGradient
{
public:
    static constexpr std::int32_t kNoPreset = 0;
    static constexpr std::int32_t kLastPreset = 12;
    static constexpr std::int32_t kCustom = 13;

    ColourGradient() { init(); }

    /// No stops, preset 0, range 0..1.
    void init();
    /// The stops of presets 1 to 12; any other id leaves no stops and preset 0.
    void setPreset(std::int32_t id);
    void clear();
    /// Inserts a stop (0x00RRGGBB) after the stops at or below position; the gradient becomes custom.
    void addStop(std::uint32_t colour, double position);
    /// The colour (0x00RRGGBB) of a value between minimum and maximum; preset 1 when no stops were
    /// built; 0 when minimum equals maximum.
    std::uint32_t colourAt(double value);

    std::int32_t preset() const { return preset_; }
    const std::vector<ColourStop>& stops() const { return stops_; }

    double minimum = 0.0;
    double maximum = 1.0;

private:
    std::int32_t preset_ = kNoPreset;
    std::vector<ColourStop> stops_;
};

class ColourGradientOutput final : public Output
{
public:
    ColourGradientOutput(const char* name, std::uint16_t referenceIndex);

    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;
    bool compute() override;
    /// Hands the colour to dependents and readers on every pass in which there is one.
    bool update() override;

    double colour() const { return colour_; }
    std::int32_t gradientId() const { return gradientId_; }
    const ColourGradient& gradient() const { return gradient_; }

private:
    double minimum_ = 0.0;
    double maximum_ = 100.0;
    std::int32_t gradientId_ = 0;
    ColourGradient gradient_;
    double colour_ = 0.0;
    bool ready_ = false;
};

} // namespace displaysim
