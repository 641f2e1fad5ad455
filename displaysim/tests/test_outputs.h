// Outputs and gauges of the tests' own, to watch what the firmware's registry and clock do with them.
#pragma once

#include "displaysim/gauge.h"
#include "displaysim/output.h"

#include <algorithm>
#include <array>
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
    void onInputBytes(const std::uint8_t* data, std::uint32_t stamp, std::uint16_t role) override
    {
        std::array<std::uint8_t, 8> copy {};
        std::copy(data, data + 8, copy.begin());
        frames.push_back(copy);
        frameCalls.push_back({ 0.0, stamp, role });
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
    /// As a computed result would: the output stands valid until an input changes it.
    void markValid() { valid_ = true; }

    struct Call
    {
        double value;
        std::uint32_t stamp;
        std::uint16_t role;
    };
    std::vector<std::array<std::uint8_t, 8>> frames;
    std::vector<Call> frameCalls;
    std::vector<Call> ticks;
    std::vector<Call> values;
    std::vector<std::uint16_t> loaded;
    int updates = 0;
    int starts = 0;
    double next = 0;
    bool hasNext = false;
};

/// A gauge that records the values, texts and times it is given.
class RecordingGauge : public displaysim::Gauge
{
public:
    using Gauge::Gauge;
    void setValue(double value, std::uint32_t timeMs, std::int16_t inputId) override
    {
        values.push_back({ value, inputId });
        valueTimes.push_back(timeMs);
    }
    void setData(const void* data, std::uint32_t timeMs) override
    {
        texts.emplace_back(dataIsText && data ? static_cast<const char*>(data) : "");
        pointers.push_back(data);
        dataTimes.push_back(timeMs);
    }
    void setTime(const displaysim::TimeValue* time, std::uint32_t timeMs, std::int16_t inputId) override
    {
        times.push_back(*time);
        timeIds.push_back(inputId);
        valueTimes.push_back(timeMs);
    }
    double last() const { return values.empty() ? -1e300 : values.back().first; }
    /// False for readers of pictures: their data is not read as text.
    bool dataIsText = true;
    std::vector<std::pair<double, std::int16_t>> values;
    std::vector<std::uint32_t> valueTimes;
    std::vector<std::string> texts;
    std::vector<const void*> pointers;
    std::vector<std::uint32_t> dataTimes;
    std::vector<displaysim::TimeValue> times;
    std::vector<std::int16_t> timeIds;
};

} // namespace dstest
