// DataMgr: the firmware's table of raw inputs and logged values (analogue and digital inputs, 256
// logged channel values and 256 raw 8-byte blocks). It is also the gauge behind type code 21: channels
// bound to it with roles 0x0300-0x03FF fill the logged table.
#pragma once

#include "displaysim/gauge.h"

#include <array>
#include <cstdint>

namespace displaysim {

/// A gauge that logs what it is given; never created by itself.
class LoggerGauge : public Gauge
{
public:
    using Gauge::Gauge;
};

struct AnalogueInputs
{
    std::array<std::uint16_t, 9> values {};
    std::uint32_t time = 0;
    std::array<std::uint32_t, 4> working {};
};

struct DigitalInputs
{
    std::array<std::uint32_t, 5> words {};
    std::uint32_t time = 0;
};

class DataMgr final : public LoggerGauge
{
public:
    DataMgr();
    /// Role 0x03nn stores the value (truncated, low 16 bits) in logged entry nn.
    void setValue(double value, std::uint32_t timeMs, std::int16_t role) override;
    void setTime(const TimeValue*, std::uint32_t, std::int16_t) override { }

    AnalogueInputs analogue;
    DigitalInputs digital;
    std::array<std::uint16_t, 256> logged {};
    std::array<std::array<std::uint8_t, 8>, 256> blocks {};
    std::uint32_t inputsInverted = 0;
    bool newData = false;
};

/// The low 16 bits of a value truncated toward zero (0 for NaN and infinities).
std::uint16_t truncatedLow16(double value);

} // namespace displaysim
