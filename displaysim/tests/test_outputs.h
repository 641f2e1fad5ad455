// Outputs and gauges of the tests' own, to watch what the firmware's registry and clock do with them.
#pragma once

#include "displaysim/gauge.h"
#include "displaysim/output.h"

#include <string>
#include <vector>

namespace dstest {

/// Records the calls it gets; publishes `next` when it is set.
class RecordingOutput : public displaysim::Output
{
public:
    using Output::Output;
    bool loadValue(std::uint16_t id, const void*) override
    {
        loaded.push_back(id);
        return false;
    }
    bool update() override
    {
        ++updates;
        if (!hasNext)
            return false;
        hasNext = false;
        return publishValue(next, 1);
    }
    void onInputInteger(std::int32_t value, std::uint32_t stamp, std::uint16_t role) override
    {
        ticks.push_back({ static_cast<double>(value), stamp, role });
    }
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override
    {
        values.push_back({ value, stamp, role });
    }
    bool start() override
    {
        ++starts;
        return true;
    }
    void publish(double value)
    {
        next = value;
        hasNext = true;
    }
    using Output::takeMainInput;

    struct Call
    {
        double value;
        std::uint32_t stamp;
        std::uint16_t role;
    };
    std::vector<Call> ticks;
    std::vector<Call> values;
    std::vector<std::uint16_t> loaded;
    int updates = 0;
    int starts = 0;
    double next = 0;
    bool hasNext = false;
};

/// A gauge that records the values it is given.
class RecordingGauge : public displaysim::Gauge
{
public:
    using Gauge::Gauge;
    void setValue(double value, std::uint32_t, std::int16_t inputId) override { values.push_back({ value, inputId }); }
    std::vector<std::pair<double, std::int16_t>> values;
};

} // namespace dstest
