// Colour gradients and the colour gradient output.
#include "displaysim/colour_gradient.h"

#include "displaysim/gauge.h"
#include "displaysim/internal/gauge_util.h"

#include "setupvocab/vocabulary.h"

#include <algorithm>
#include <cmath>

namespace displaysim {

namespace {

// The stops of the presets, each preset's stops in order.
struct PresetStop
{
    std::int32_t preset;
    std::uint8_t red, green, blue;
    double position;
};

constexpr PresetStop kPresetStops[] = {
    // 1 "5 Colour"
    { 1, 0, 0, 255, 0 }, { 1, 0, 255, 255, 0.25 }, { 1, 0, 255, 0, 0.5 }, { 1, 255, 255, 0, 0.75 },
    { 1, 255, 0, 0, 1 },
    // 2 "7 Colour"
    { 2, 0, 0, 0, 0 }, { 2, 0, 0, 255, 1.0 / 6 }, { 2, 0, 255, 255, 1.0 / 3 }, { 2, 0, 255, 0, 0.5 },
    { 2, 255, 255, 0, 2.0 / 3 }, { 2, 255, 0, 0, 5.0 / 6 }, { 2, 255, 255, 255, 1 },
    // 3 "Monochrome"
    { 3, 0, 0, 0, 0 }, { 3, 255, 255, 255, 1 },
    // 4 "Blue - Red"
    { 4, 0, 0, 255, 0 }, { 4, 255, 0, 0, 1 },
    // 5 "Black - Cyan - White"
    { 5, 0, 0, 0, 0 }, { 5, 0, 255, 255, 0.5 }, { 5, 255, 255, 255, 1 },
    // 6 "Deep Sea"
    { 6, 0, 0, 0, 0 }, { 6, 24, 53, 103, 0.6 }, { 6, 46, 100, 158, 0.75 }, { 6, 23, 173, 203, 0.9 },
    { 6, 0, 250, 250, 1 },
    // 7 "Colour Spectrum"
    { 7, 0, 0, 89, 0 }, { 7, 0, 0, 255, 0.25 }, { 7, 0, 255, 0, 0.5 }, { 7, 255, 242, 0, 0.75 },
    { 7, 255, 0, 0, 1 },
    // 8 "Incandescent"
    { 8, 0, 0, 0, 0 }, { 8, 145, 23, 0, 0.33 }, { 8, 255, 242, 0, 0.66 }, { 8, 255, 255, 255, 1 },
    // 9 "Heated Metal"
    { 9, 0, 0, 0, 0 }, { 9, 103, 4, 103, 0.4 }, { 9, 255, 0, 0, 0.6 }, { 9, 255, 242, 0, 0.8 },
    { 9, 255, 255, 255, 1 },
    // 10 "Sunrise"
    { 10, 255, 0, 0, 0 }, { 10, 255, 242, 0, 0.66 }, { 10, 255, 255, 255, 1 },
    // 11 "Stepped Colours": four flat bands
    { 11, 0, 0, 89, 0 }, { 11, 0, 0, 89, 0.25 }, { 11, 0, 255, 0, 0.251 }, { 11, 0, 255, 0, 0.5 },
    { 11, 255, 242, 0, 0.51 }, { 11, 255, 242, 0, 0.75 }, { 11, 255, 0, 0, 0.76 }, { 11, 255, 0, 0, 1 },
    // 12 "Visible Spectrum"
    { 12, 255, 0, 255, 0 }, { 12, 0, 0, 255, 0.25 }, { 12, 0, 255, 0, 0.5 }, { 12, 255, 255, 0, 0.75 },
    { 12, 255, 0, 0, 1 },
};

std::uint32_t packed(const ColourStop& stop)
{
    return std::uint32_t(stop.red & 0xFF) << 16 | std::uint32_t(stop.green & 0xFF) << 8 | std::uint32_t(stop.blue & 0xFF);
}

} // namespace

void ColourGradient::init()
{
    stops_.clear();
    preset_ = kNoPreset;
    minimum = 0.0;
    maximum = 1.0;
}

void ColourGradient::setPreset(std::int32_t id)
{
    stops_.clear();
    preset_ = id;
    if (id < 1 || id > kLastPreset) {
        preset_ = kNoPreset;
        return;
    }
    for (const PresetStop& s : kPresetStops)
        if (s.preset == id)
            stops_.push_back({ s.red, s.green, s.blue, s.position });
}

void ColourGradient::clear()
{
    stops_.clear();
    preset_ = kNoPreset;
}

void ColourGradient::addStop(std::uint32_t colour, double position)
{
    preset_ = kCustom;
    const ColourStop stop { static_cast<std::int32_t>((colour >> 16) & 0xFF),
        static_cast<std::int32_t>((colour >> 8) & 0xFF), static_cast<std::int32_t>(colour & 0xFF), position };
    const auto at = std::find_if(stops_.begin(), stops_.end(), [position](const ColourStop& s) { return s.position > position; });
    stops_.insert(at, stop);
}

std::uint32_t ColourGradient::colourAt(double value)
{
    if (preset_ == kNoPreset)
        setPreset(1);
    if (minimum == maximum)
        return 0;
    const double t = (value - minimum) / (maximum - minimum);
    const auto next = std::find_if(stops_.begin(), stops_.end(), [t](const ColourStop& s) { return s.position > t; });
    if (next == stops_.end())
        return stops_.empty() ? 0 : packed(stops_.back());
    const std::size_t i = std::size_t(next - stops_.begin());
    const ColourStop& upper = stops_[i];
    const ColourStop& lower = stops_[i == 0 ? 0 : i - 1];
    const double d = lower.position - upper.position;
    const double f = d == 0 ? 0.0 : (t - upper.position) / d;
    const auto channel = [f](std::int32_t from, std::int32_t to) {
        return gauge_util::toInt((from - to) * f + to);
    };
    ColourStop result;
    result.red = channel(lower.red, upper.red);
    result.green = channel(lower.green, upper.green);
    result.blue = channel(lower.blue, upper.blue);
    return packed(result);
}

ColourGradientOutput::ColourGradientOutput(const char* name, std::uint16_t referenceIndex)
    : Output(name, referenceIndex)
{
}

bool ColourGradientOutput::loadValue(std::uint16_t id, const void* value)
{
    switch (id) {
    case VID_MIN:
        minimum_ = gauge_util::f64(value);
        return true;
    case VID_MAX:
        maximum_ = gauge_util::f64(value);
        return true;
    case VID_COLOUR_GRADIENT:
        gradientId_ = gauge_util::i32(value);
        return true;
    default:
        return false;
    }
}

bool ColourGradientOutput::start()
{
    for (InputSlot& slot : inputs_)
        slot.have = false;
    gradient_.setPreset(gradientId_);
    gradient_.minimum = minimum_;
    gradient_.maximum = maximum_;
    valid_ = false;
    ready_ = true;
    return true;
}

void ColourGradientOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    if (role == 1 && !inputs_.empty()) {
        InputSlot& slot = inputs_.front();
        if (!slot.have || slot.value != value) {
            slot.previous = slot.value;
            slot.value = value;
            slot.stamp = stamp;
            slot.have = true;
        }
        stamp_ = stamp;
    }
    valid_ = false;
}

bool ColourGradientOutput::compute()
{
    if (!ready_)
        return false;
    if (valid_)
        return true;
    if (inputs_.empty() || !inputs_.front().have)
        return false;
    colour_ = static_cast<double>(gradient_.colourAt(inputs_.front().value));
    valid_ = true;
    return true;
}

bool ColourGradientOutput::update()
{
    if (!compute())
        return false;
    return publishValue(colour_, stamp_);
}

} // namespace displaysim
